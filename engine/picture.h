// Pictures are data: a list of shapes in the owner's local coordinates.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Point {
  double x = 0, y = 0;
};

// 0xRRGGBBAA; alpha 0 means "none".
using Color = std::uint32_t;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(double px, double py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
  Rect united(const Rect& o) const;
  // The part both boxes cover; empty when they do not overlap.
  Rect intersection(const Rect& o) const;
  // Positive width and height of the intersection.
  bool overlaps(const Rect& o) const { return !intersection(o).empty(); }
};

enum class ShapeType { Rect, Ellipse, Polygon, Line, Text, Image };
enum class Align { Left, Center, Right };

struct Shape {
  ShapeType type = ShapeType::Rect;
  // Rect, Ellipse, Text and Image use the box; Polygon and Line use points.
  double x = 0, y = 0, w = 0, h = 0;
  double radius = 0;  // rounded corners of a rect
  std::vector<Point> points;
  Color fill = 0;
  Color stroke = 0;
  double stroke_width = 1;
  std::string text;  // Text: the words
  std::string file;  // Image: the PNG file, relative to the program's folder
  double font_size = 18;
  bool bold = false;
  Align align = Align::Center;
  Color color = 0x000000FF;  // text colour
  // Frames of the owner's timeline on which the shape shows (0 = all).
  int from_frame = 0, to_frame = 0;
  int line = 0;  // where the module file writes it; 0 for a shape made in code

  bool shows_on(int frame) const {
    return (from_frame == 0 || frame >= from_frame) && (to_frame == 0 || frame <= to_frame);
  }
  Rect bounds() const;
};

using Picture = std::vector<Shape>;

Rect picture_bounds(const Picture& p, int frame);
bool picture_contains(const Picture& p, int frame, double x, double y);

}  // namespace engine

#include "engine/shape_reader.h"

namespace engine {

namespace {

constexpr double kLargestLineWidth = 1000, kLargestTextSize = 1000;

double coordinate(const yaml::Node& n, const std::string& what) {
  return number_of(n, what, -kLargestCoordinate, kLargestCoordinate);
}

Shape read_shape(const yaml::Node& n, NodeBudget& budget) {
  budget.spend();
  check_keys(n, {"rect", "ellipse", "polygon", "line", "text", "image", "box", "fill", "stroke", "width", "radius",
           "size", "bold", "align", "color", "frames"},
       "a shape");
  Shape s;
  s.line = line_of(n);
  auto box = [&](const yaml::Node& b) {
    if (!b || !b.IsSequence() || b.size() != 4) throw ReadError(line_of(n), "a box is [x, y, width, height]");
    s.x = coordinate(b[0], "x"), s.y = coordinate(b[1], "y");
    s.w = coordinate(b[2], "width"), s.h = coordinate(b[3], "height");
  };
  auto points = [&](const yaml::Node& list) {
    if (!list.IsSequence() || list.size() < 2) throw ReadError(line_of(list), "points are a list of [x, y]");
    for (auto pt : list) {
      budget.spend();
      if (!pt.IsSequence() || pt.size() != 2) throw ReadError(line_of(pt), "a point is [x, y]");
      s.points.push_back({coordinate(pt[0], "x"), coordinate(pt[1], "y")});
    }
  };
  int kinds = 0;
  if (n["rect"]) s.type = ShapeType::Rect, box(n["rect"]), ++kinds;
  if (n["ellipse"]) s.type = ShapeType::Ellipse, box(n["ellipse"]), ++kinds;
  if (n["polygon"]) s.type = ShapeType::Polygon, points(n["polygon"]), ++kinds;
  if (n["line"]) s.type = ShapeType::Line, points(n["line"]), ++kinds;
  if (n["text"]) s.type = ShapeType::Text, s.text = text_of(n["text"], "text"), box(n["box"]), ++kinds;
  if (n["image"]) s.type = ShapeType::Image, s.text = text_of(n["image"], "image"), box(n["box"]), ++kinds;
  if (kinds != 1) throw ReadError(line_of(n), "a shape is one of rect, ellipse, polygon, line, text, image");
  if (n["box"] && s.type != ShapeType::Text && s.type != ShapeType::Image) throw ReadError(line_of(n["box"]), "only text and images have a box");
  // Keys that the shape's type does not use are errors, not silently ignored.
  auto only_for = [&](const char* key, bool allowed, const char* what) {
    if (n[key] && !allowed) throw ReadError(line_of(n[key]), std::string(key) + " is only for " + what);
  };
  bool is_text = s.type == ShapeType::Text;
  only_for("color", is_text, "text (lines and outlines take stroke)");
  only_for("size", is_text, "text");
  only_for("bold", is_text, "text");
  only_for("align", is_text, "text");
  only_for("radius", s.type == ShapeType::Rect, "rect");
  only_for("fill", s.type != ShapeType::Line && s.type != ShapeType::Image, "rect, ellipse, polygon and text");
  if (n["fill"]) s.fill = colour_of(n["fill"]);
  if (n["stroke"]) s.stroke = colour_of(n["stroke"]);
  if (s.type == ShapeType::Line && !n["stroke"]) s.stroke = 0x000000FF;
  if (n["width"]) s.stroke_width = number_of(n["width"], "width", 0, kLargestLineWidth);
  if (n["radius"]) s.radius = number_of(n["radius"], "radius", 0, kLargestCoordinate);
  if (n["size"]) s.font_size = number_of(n["size"], "size", 1, kLargestTextSize);
  if (n["bold"]) s.bold = flag_of(n["bold"], "bold");
  if (n["color"]) s.color = colour_of(n["color"]);
  if (n["align"]) {
    std::string a = text_of(n["align"], "align");
    if (a == "left") s.align = Align::Left;
    else if (a == "center") s.align = Align::Center;
    else if (a == "right") s.align = Align::Right;
    else throw ReadError(line_of(n["align"]), "align is left, center or right");
  }
  if (yaml::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) s.from_frame = whole_of(f[0], "frame"), s.to_frame = whole_of(f[1], "frame");
    else s.from_frame = s.to_frame = whole_of(f, "frame");
  }
  return s;
}

}  // namespace

Picture read_picture(const yaml::Node& node, NodeBudget& budget) {
  if (!node.IsSequence()) throw ReadError(line_of(node), "a picture must be a list of shapes");
  Picture p;
  for (auto s : node) p.push_back(read_shape(s, budget));
  return p;
}

}  // namespace engine

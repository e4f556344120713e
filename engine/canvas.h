// What the engine draws on. Coordinates are stage coordinates after the
// translations pushed so far; the canvas maps the 800x600 stage to pixels.
#pragma once
#include "engine/picture.h"

namespace engine {

// The stage all code sees; the canvas scales it into the window.
inline constexpr double kStageWidth = 800, kStageHeight = 600;

class DrawingLayer;

struct Stroke {
  double x1, y1, x2, y2;
  double width;
  Color color;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void push_translate(double dx, double dy) = 0;
  virtual void pop() = 0;
  virtual void draw_shape(const Shape& shape) = 0;
  // A drawing-layer line: round caps and joins.
  virtual void draw_stroke(const Stroke& stroke) = 0;
  // A clip's drawing layer, in the coordinates pushed. By default its kept
  // segments one by one; a canvas that keeps pixels between frames paints
  // only what is new, and draws the flattened pixels too.
  virtual void draw_layer(const DrawingLayer& layer);
};

}  // namespace engine

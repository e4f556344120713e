/*
 * Box arithmetic for shapes: picture bounds and hit tests both rest on each shape's bounding box,
 * so a point outside an ellipse's curve but inside its box still hits.
 */
#include "engine/picture.h"

#include <algorithm>

namespace engine {

Rect Rect::united(const Rect& o) const {
  // An empty box is skipped, or its origin would stretch the union.
  if (empty()) return o;
  if (o.empty()) return *this;
  double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  double x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
  double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  double x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Boxes that merely touch give x1 == x0 and count as not overlapping.
  if (!(x1 > x0 && y1 > y0)) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Shape::bounds() const {
  if (type == ShapeType::Polygon || type == ShapeType::Line) {
    if (points.empty()) return {};
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (auto& p : points) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Half the stroke lies on each side: a line from (0, 10) to (50, 10) of width 4 gives {-2, 8,
    // 54, 4}.
    double pad = type == ShapeType::Line ? stroke_width / 2 : 0;
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
  }
  return {x, y, w, h};
}

Rect picture_bounds(const Picture& p, int frame) {
  Rect r;
  for (auto& s : p)
    if (s.shows_on(frame)) r = r.united(s.bounds());
  return r;
}

bool picture_contains(const Picture& p, int frame, double px, double py) {
  for (auto& s : p)
    if (s.shows_on(frame) && s.bounds().contains(px, py)) return true;
  return false;
}

}  // namespace engine

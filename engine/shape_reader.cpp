#include "engine/shape_reader.h"

namespace engine {

namespace {

Shape read_shape(const YAML::Node& n, NodeBudget& budget) {
  budget.spend();
  budget.keys(n, {"rect", "ellipse", "polygon", "line", "text", "image", "box", "fill", "stroke", "width", "radius",
           "size", "bold", "align", "color", "frames"},
       "a shape");
  Shape s;
  auto box = [&](const YAML::Node& b) {
    if (!b || !b.IsSequence() || b.size() != 4) throw ReadError(line_of(n), "a box is [x, y, width, height]");
    s.x = number(b[0], "x"), s.y = number(b[1], "y"), s.w = number(b[2], "width"), s.h = number(b[3], "height");
  };
  auto points = [&](const YAML::Node& list) {
    if (!list.IsSequence() || list.size() < 2) throw ReadError(line_of(list), "points are a list of [x, y]");
    for (auto pt : list) {
      budget.spend();
      if (!pt.IsSequence() || pt.size() != 2) throw ReadError(line_of(pt), "a point is [x, y]");
      s.points.push_back({number(pt[0], "x"), number(pt[1], "y")});
    }
  };
  int kinds = 0;
  if (n["rect"]) s.type = ShapeType::Rect, box(n["rect"]), ++kinds;
  if (n["ellipse"]) s.type = ShapeType::Ellipse, box(n["ellipse"]), ++kinds;
  if (n["polygon"]) s.type = ShapeType::Polygon, points(n["polygon"]), ++kinds;
  if (n["line"]) s.type = ShapeType::Line, points(n["line"]), ++kinds;
  if (n["text"]) s.type = ShapeType::Text, s.text = text(n["text"], "text"), box(n["box"]), ++kinds;
  if (n["image"]) s.type = ShapeType::Image, s.text = text(n["image"], "image"), box(n["box"]), ++kinds;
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
  if (n["fill"]) s.fill = color(n["fill"]);
  if (n["stroke"]) s.stroke = color(n["stroke"]);
  if (s.type == ShapeType::Line && !n["stroke"]) s.stroke = 0x000000FF;
  if (n["width"]) s.stroke_width = number(n["width"], "width");
  if (n["radius"]) s.radius = number(n["radius"], "radius");
  if (n["size"]) s.font_size = number(n["size"], "size");
  if (n["bold"]) s.bold = flag(n["bold"], "bold");
  if (n["color"]) s.color = color(n["color"]);
  if (n["align"]) {
    std::string a = text(n["align"], "align");
    if (a == "left") s.align = Align::Left;
    else if (a == "center") s.align = Align::Center;
    else if (a == "right") s.align = Align::Right;
    else throw ReadError(line_of(n["align"]), "align is left, center or right");
  }
  if (YAML::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) s.from_frame = whole(f[0], "frame"), s.to_frame = whole(f[1], "frame");
    else s.from_frame = s.to_frame = whole(f, "frame");
  }
  return s;
}

}  // namespace

Picture read_picture(const YAML::Node& node, NodeBudget& budget) {
  if (!node.IsSequence()) throw ReadError(line_of(node), "a picture must be a list of shapes");
  Picture p;
  for (auto s : node) p.push_back(read_shape(s, budget));
  return p;
}

}  // namespace engine

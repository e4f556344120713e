/*
 * Turns a YAML list into a Picture, one shape per entry in list order, and throws ReadError at the
 * first fault. Each shape is read in stages: its keys are fetched, the one key naming its type
 * fills in the geometry, keys foreign to that type are refused, and then the styling is read over
 * the defaults of Shape. The caller's NodeBudget is charged throughout, so it is shared by all
 * shapes of the picture.
 */
#include "engine/shape_reader.h"

#include "engine/entry_reader.h"

namespace engine {

namespace {

constexpr double kLargestLineWidth = 1000, kLargestTextSize = 1000;

Shape read_shape(const yaml::Node& n, NodeBudget& budget) {
  // Charged once per shape and once more per point, so a polygon of 5 points costs 6.
  budget.spend();
  EntryReader e(n, "a shape");
  EntryValue rect = e["rect"], ellipse = e["ellipse"], polygon = e["polygon"], line = e["line"], text = e["text"],
             image = e["image"], box_value = e["box"], fill = e["fill"], stroke = e["stroke"], width = e["width"],
             radius = e["radius"], size = e["size"], bold = e["bold"], align = e["align"], color = e["color"],
             frames = e["frames"];
  e.finish();
  Shape s;
  s.line = line_of(n);
  // Also called with the node of an absent box key, as for a text without one; that fails here
  // too, and the error gives the shape's line because the box may have none.
  auto box = [&](const yaml::Node& b) {
    if (!b || !b.IsSequence() || b.size() != 4) throw ReadError(line_of(n), "a box is [x, y, width, height]");
    s.x = coordinate_of(b[0], "x"), s.y = coordinate_of(b[1], "y");
    s.w = coordinate_of(b[2], "width"), s.h = coordinate_of(b[3], "height");
  };
  // Serves polygon and line alike, so both need at least two points.
  auto points = [&](const yaml::Node& list) {
    if (!list.IsSequence() || list.size() < 2) throw ReadError(line_of(list), "points are a list of [x, y]");
    for (auto pt : list) {
      budget.spend();
      if (!pt.IsSequence() || pt.size() != 2) throw ReadError(line_of(pt), "a point is [x, y]");
      s.points.push_back({coordinate_of(pt[0], "x"), coordinate_of(pt[1], "y")});
    }
  };
  // Counts the type keys present. A shape with both rect and ellipse reaches 2 and one with
  // neither may stay at 0; both are refused below, so s.type can be relied on after that check.
  int kinds = 0;
  if (rect) s.type = ShapeType::Rect, box(rect.node()), ++kinds;
  if (ellipse) s.type = ShapeType::Ellipse, box(ellipse.node()), ++kinds;
  if (polygon) s.type = ShapeType::Polygon, points(polygon.node()), ++kinds;
  if (line) s.type = ShapeType::Line, points(line.node()), ++kinds;
  if (text) s.type = ShapeType::Text, s.text = text.text(), box(box_value.node()), ++kinds;
  if (image) s.type = ShapeType::Image, s.file = image.text(), box(box_value.node()), ++kinds;
  if (kinds != 1) throw ReadError(line_of(n), "a shape is one of rect, ellipse, polygon, line, text, image");
  // A box given to a rect would otherwise be dropped, as a rect takes its numbers from its own
  // key.
  if (box_value && s.type != ShapeType::Text && s.type != ShapeType::Image)
    throw ReadError(line_of(box_value.node()), "only text and images have a box");
  // Keys that the shape's type does not use are errors, not silently ignored.
  auto only_for = [&](const EntryValue& v, bool allowed, const char* what) {
    if (v && !allowed) throw ReadError(line_of(v.node()), v.label() + " is only for " + what);
  };
  bool is_text = s.type == ShapeType::Text;
  only_for(color, is_text, "text (lines and outlines take stroke)");
  only_for(size, is_text, "text");
  only_for(bold, is_text, "text");
  only_for(align, is_text, "text");
  only_for(radius, s.type == ShapeType::Rect, "rect");
  only_for(fill, s.type != ShapeType::Line && s.type != ShapeType::Image, "rect, ellipse, polygon and text");
  s.fill = fill.colour_or(s.fill);
  // A line without a stroke gets a colour of its own here, while other types keep the default of
  // Shape.
  s.stroke = stroke.colour_or(s.type == ShapeType::Line ? 0x000000FF : s.stroke);
  // The current value of the field serves as the default, so an absent key changes nothing; the
  // last two arguments are the range.
  s.stroke_width = width.number_or(s.stroke_width, 0, kLargestLineWidth);
  s.radius = radius.number_or(s.radius, 0, kLargestCoordinate);
  s.font_size = size.number_or(s.font_size, 1, kLargestTextSize);
  s.bold = bold.flag_or(s.bold);
  s.color = color.colour_or(s.color);
  if (align) {
    std::string a = align.text();
    if (a == "left") s.align = Align::Left;
    else if (a == "center") s.align = Align::Center;
    else if (a == "right") s.align = Align::Right;
    else throw ReadError(line_of(align.node()), "align is left, center or right");
  }
  if (frames) {
    FrameRun run = frames.run();
    s.from_frame = run.from, s.to_frame = run.to;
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

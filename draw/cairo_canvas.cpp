/*
 * Draws shapes, strokes and drawing layers in stage units onto a cairo context, and measures the
 * boxes they paint without drawing them. letterbox fits the stage into the target,
 * paint_stage_background fills it in target pixels, and a CairoCanvas built from the same
 * transform then scales, clips and draws until its destructor hands the context back as it was.
 * The paint_bounds functions and laid_out_ink repeat the size, colour and placement rules of the
 * draw calls, so a change to one side needs the same change on the other.
 */
#include "draw/cairo_canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <utility>

#include "draw/text_box.h"

namespace draw {
namespace {

// Colours are packed red, green, blue, alpha from the top byte down: 0xFF000080 gives 1, 0, 0 and
// an alpha of 128/255, about 0.5.
double channel(engine::Color c, int shift) { return ((c >> shift) & 0xFF) / 255.0; }
bool is_none(engine::Color c) { return (c & 0xFF) == 0; }

void set_source(cairo_t* cr, engine::Color c) {
  cairo_set_source_rgba(cr, channel(c, 24), channel(c, 16), channel(c, 8), channel(c, 0));
}

// Strokes the current path, keeping it. Caps and joins are set on every call
// because rounded lines and sharp outlines share one context.
void stroke_preserve(cairo_t* cr, engine::Color color, double width, bool rounded) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, rounded ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, rounded ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  set_source(cr, color);
  cairo_stroke_preserve(cr);
}

bool strokes(engine::Color color, double width) { return !is_none(color) && width > 0; }

void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // A radius over half the shorter side would make the corner arcs overlap: a 100 by 20 box with
  // radius 50 gets 10, which makes round ends. Callers rule out empty sizes first, since a
  // negative upper bound is not valid for clamp.
  double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a fresh sub-path, cairo_arc would draw a line from any current point to the first
  // corner. The straight sides come from the same joining, between one arc's end and the next
  // one's start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

}  // namespace

// Undoes the letterbox: with scale 2 and offset_x 100, pixel 300 is stage x 100. Pixels on the
// bars give points outside the stage, and a zero scale gives the origin in place of a division by
// zero.
engine::Point StageTransform::to_stage(double px, double py) const {
  if (scale <= 0) return {};
  return {(px - offset_x) / scale, (py - offset_y) / scale};
}

StageTransform letterbox(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 0};
  // The smaller ratio fits the whole stage, and what is left over is split into two equal bars. A
  // target twice the stage's width and just its height gets scale 1 and a bar of half a stage
  // width on each side. Rounding the offsets down starts the stage on a whole pixel.
  double scale = std::min(w / kStageWidth, h / kStageHeight);
  return {scale, std::floor((w - kStageWidth * scale) / 2), std::floor((h - kStageHeight * scale) / 2)};
}

void paint_stage_background(cairo_t* cr, const StageTransform& t) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_rectangle(cr, t.offset_x, t.offset_y, kStageWidth * t.scale, kStageHeight * t.scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// --- What a shape paints ---

namespace {

engine::Rect grown(engine::Rect r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Reads the first point unasked, so the list must not be empty; both callers check for two points.
engine::Rect points_box(const std::vector<engine::Point>& points) {
  double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (auto& p : points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Cairo's default miter limit: a sharp corner reaches out at most this many
// half widths of its outline.
constexpr double kMiterLimit = 10;

}  // namespace

engine::Rect paint_bounds(cairo_t* cr, TextLayoutCache& texts, const engine::Shape& s) {
  double outline = strokes(s.stroke, s.stroke_width) ? s.stroke_width / 2 : 0;
  switch (s.type) {
    case engine::ShapeType::Rect:
      if (s.w <= 0 || s.h <= 0) return {};
      // A square corner's tip lies half the width times the root of two from the corner, measured
      // along the diagonal. An outline of width 4 grows the box by 2.83, a little more than the 2
      // it reaches sideways.
      return grown({s.x, s.y, s.w, s.h}, outline * std::numbers::sqrt2);
    case engine::ShapeType::Ellipse:
      if (s.w <= 0 || s.h <= 0) return {};
      return grown({s.x, s.y, s.w, s.h}, outline);
    case engine::ShapeType::Polygon:
      if (s.points.size() < 2) return {};
      return grown(points_box(s.points), outline * kMiterLimit);
    case engine::ShapeType::Line:
      // Round caps and joins reach exactly half the width past the points, so no allowance for
      // sharp corners is needed here.
      if (s.points.size() < 2 || !outline) return {};
      return grown(points_box(s.points), outline);
    case engine::ShapeType::Text:
      return laid_out_ink(cr, texts, s).intersection(text_clip_box(s));
    case engine::ShapeType::Image:
      if (s.w <= 0 || s.h <= 0 || s.file.empty()) return {};
      return {s.x, s.y, s.w, s.h};
  }
  return {};
}

engine::Rect laid_out_ink(cairo_t* cr, TextLayoutCache& texts, const engine::Shape& s) {
  if (s.type != engine::ShapeType::Text || s.text.empty() || s.font_size <= 0 || is_none(s.color)) return {};
  PangoLayout* layout = texts.get(cr, s);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  // The layout is centred on its logical height, not its ink: y 10, h 40 and a height of 20 put
  // the top at 20. A layout taller than its box starts above it, which is how ink comes to pass
  // the box's edge. draw_text computes the same top.
  double top = s.y + (s.h - pango_units_to_double(logical.height)) / 2;
  return {s.x + pango_units_to_double(ink.x), top + pango_units_to_double(ink.y), pango_units_to_double(ink.width),
          pango_units_to_double(ink.height)};
}

engine::Rect paint_bounds(const engine::Stroke& s) {
  if (!strokes(s.color, s.width)) return {};
  engine::Rect r{std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)};
  // A line of no length is a dot as wide as the line.
  return {r.x - s.width / 2, r.y - s.width / 2, r.w + s.width, r.h + s.width};
}

// --- CairoCanvas ---

CairoCanvas::CairoCanvas(cairo_t* cr, const StageTransform& transform, ImageCache& images, TextLayoutCache& texts,
                         LayerPixels* layers)
    : cr_(cr),
      images_(images),
      texts_(texts),
      layers_(layers),
      stage_{transform.offset_x, transform.offset_y, transform.offset_x + kStageWidth * transform.scale,
             transform.offset_y + kStageHeight * transform.scale},
      visible_(transform.scale > 0) {
  // Paired with the restore in the destructor, which gives the caller back its matrix, clip and
  // antialias setting.
  cairo_save(cr_);
  // Shapes are smoothed on a 4x4 grid in place of the default finer one:
  // at the sizes the stage is shown the edges look the same, and a busy
  // slide draws in about two thirds of the time. Text keeps its own setting.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
  // A zero scale would put the context into an error state, so it is never applied and the draw
  // calls return early instead.
  if (!visible_) return;
  cairo_translate(cr_, transform.offset_x, transform.offset_y);
  cairo_scale(cr_, transform.scale, transform.scale);
  cairo_rectangle(cr_, 0, 0, kStageWidth, kStageHeight);
  cairo_clip(cr_);
}

// Pushes left open are undone first; otherwise the last restore would undo one of them and not the
// constructor's save.
CairoCanvas::~CairoCanvas() {
  while (depth_ > 0) pop();
  cairo_restore(cr_);
}

void CairoCanvas::push_translate(double dx, double dy) {
  cairo_save(cr_);
  cairo_translate(cr_, dx, dy);
  ++depth_;
}

void CairoCanvas::pop() {
  // An extra pop is ignored, because it would undo the constructor's own save and lose the stage's
  // scale and clip.
  if (depth_ == 0) return;
  cairo_restore(cr_);
  --depth_;
}

void CairoCanvas::draw_shape(const engine::Shape& shape) {
  if (!visible_) return;
  switch (shape.type) {
    case engine::ShapeType::Rect: draw_rect(shape); break;
    case engine::ShapeType::Ellipse: draw_ellipse(shape); break;
    case engine::ShapeType::Polygon: draw_polygon(shape); break;
    case engine::ShapeType::Line: draw_line(shape); break;
    case engine::ShapeType::Text: draw_text(shape); break;
    case engine::ShapeType::Image: draw_image(shape); break;
  }
}

void CairoCanvas::draw_stroke(const engine::Stroke& s) {
  if (!visible_ || !strokes(s.color, s.width)) return;
  cairo_move_to(cr_, s.x1, s.y1);
  cairo_line_to(cr_, s.x2, s.y2);
  stroke_preserve(cr_, s.color, s.width, true);
  cairo_new_path(cr_);
}

void CairoCanvas::draw_layer(const engine::DrawingLayer& layer) {
  if (!visible_) return;
  if (!layers_) {
    // Made at the first layer drawn when the caller passed no store, then kept for the canvas's
    // life so that later layers share it.
    if (!own_layers_) own_layers_ = std::make_unique<LayerPixels>();
    layers_ = own_layers_.get();
  }
  layers_->draw(cr_, layer, stage_, layers_only_);
}

void CairoCanvas::draw_layer_at(const cairo_matrix_t& transform, const engine::DrawingLayer& layer) {
  cairo_save(cr_);
  // The matrix replaces the current one, pushed translations and stage scale included, so it must
  // map straight to the target. The stage clip still holds, as cairo keeps clips in device space.
  cairo_set_matrix(cr_, &transform);
  draw_layer(layer);
  cairo_restore(cr_);
}

void CairoCanvas::draw_shape_at(const cairo_matrix_t& transform, const engine::Shape& shape) {
  cairo_save(cr_);
  cairo_set_matrix(cr_, &transform);
  draw_shape(shape);
  cairo_restore(cr_);
}

void CairoCanvas::draw_stroke_at(const cairo_matrix_t& transform, const engine::Stroke& stroke) {
  cairo_save(cr_);
  cairo_set_matrix(cr_, &transform);
  draw_stroke(stroke);
  cairo_restore(cr_);
}

// Expects the shape's path to be current. The fill goes first so that the inner half of the
// outline lies over it, and the path is cleared at the end so that it cannot join the next
// shape's.
void CairoCanvas::fill_and_stroke(const engine::Shape& s) {
  if (!is_none(s.fill)) {
    set_source(cr_, s.fill);
    cairo_fill_preserve(cr_);
  }
  if (strokes(s.stroke, s.stroke_width)) stroke_preserve(cr_, s.stroke, s.stroke_width, false);
  cairo_new_path(cr_);
}

void CairoCanvas::draw_rect(const engine::Shape& s) {
  if (s.w <= 0 || s.h <= 0) return;
  rounded_rect_path(cr_, s.x, s.y, s.w, s.h, s.radius);
  fill_and_stroke(s);
}

void CairoCanvas::draw_ellipse(const engine::Shape& s) {
  // A zero scale would leave the context unusable for everything after.
  if (s.w <= 0 || s.h <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, s.x + s.w / 2, s.y + s.h / 2);
  cairo_scale(cr_, s.w / 2, s.h / 2);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr_);  // the path stays; the outline is not stretched
  fill_and_stroke(s);
}

void CairoCanvas::draw_polygon(const engine::Shape& s) {
  if (s.points.size() < 2) return;
  cairo_move_to(cr_, s.points[0].x, s.points[0].y);
  for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr_, s.points[i].x, s.points[i].y);
  cairo_close_path(cr_);
  fill_and_stroke(s);
}

void CairoCanvas::draw_line(const engine::Shape& s) {
  if (s.points.size() < 2 || !strokes(s.stroke, s.stroke_width)) return;
  cairo_move_to(cr_, s.points[0].x, s.points[0].y);
  for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr_, s.points[i].x, s.points[i].y);
  stroke_preserve(cr_, s.stroke, s.stroke_width, true);
  cairo_new_path(cr_);
}

void CairoCanvas::draw_text(const engine::Shape& s) {
  if (s.text.empty() || s.font_size <= 0 || is_none(s.color)) return;
  PangoLayout* layout = texts_.get(cr_, s);
  int height = 0;
  pango_layout_get_size(layout, nullptr, &height);
  double top = s.y + (s.h - pango_units_to_double(height)) / 2;
  cairo_save(cr_);
  // Set inside the save, so the text's clip ends with it and does not cut later shapes.
  clip_to_pixels_of(cr_, text_clip_box(s));
  set_source(cr_, s.color);
  cairo_move_to(cr_, s.x, top);
  pango_cairo_show_layout(cr_, layout);
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::draw_image(const engine::Shape& s) {
  if (s.w <= 0 || s.h <= 0 || s.file.empty()) return;
  // The picture is fetched at the pixels it covers on the target.
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // The lengths of the matrix's columns are the target pixels per unit along each axis, and hold
  // under rotation too: at scale 2 a picture 100 wide is asked for at 200.
  cairo_surface_t* image = images_.get(s.file, s.w * std::hypot(m.xx, m.yx), s.h * std::hypot(m.xy, m.yy));
  if (!image) return;
  int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  if (iw <= 0 || ih <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, s.x, s.y);
  // Scaling by the size actually received fills the shape's box whatever that size is: 200 pixels
  // across a width of 100 gives 0.5.
  cairo_scale(cr_, s.w / iw, s.h / ih);
  cairo_set_source_surface(cr_, image, 0, 0);
  // Padding keeps the image's edges sharp when it is scaled.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, iw, ih);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

}  // namespace draw

// Drawing the stage with Cairo and Pango.
//
// The 800x600 stage is scaled uniformly into a target of W x H pixels and
// centred, leaving black bars on the two sides that do not fit. Drawing is
// vector drawing at the target's own resolution, never an upscaled bitmap.
#pragma once
#include <cairo.h>

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/image_cache.h"
#include "draw/layer_pixels.h"
#include "draw/text_layout_cache.h"
#include "engine/canvas.h"

namespace draw {

using engine::kStageHeight;
using engine::kStageWidth;

// Maps stage coordinates to target pixels: pixel = offset + scale * stage.
struct StageTransform {
  double scale = 1, offset_x = 0, offset_y = 0;

  // The stage point under a target pixel, such as the mouse in a window.
  // A target too small to show anything (scale 0) maps everything to 0, 0.
  engine::Point to_stage(double px, double py) const;
};

// The letterbox of the stage in a w x h target. Offsets are whole pixels, so
// the edges of the stage fall on pixel boundaries.
StageTransform letterbox(int w, int h);

// Paints the whole target black and the stage white.
void paint_stage_background(cairo_t* cr, const StageTransform& t);

// The box, in the shape's own coordinates, outside which drawing it on cr
// (carrying the transform it is drawn with) leaves every pixel as it was,
// except for the smoothing of its edges; empty when it draws nothing.
engine::Rect paint_bounds(cairo_t* cr, TextLayoutCache& texts, const engine::Shape& shape);
engine::Rect paint_bounds(const engine::Stroke& stroke);
// A text shape's ink as laid out, before its box cuts it: what it would
// paint unclipped, in its own coordinates; empty when it paints nothing.
engine::Rect laid_out_ink(cairo_t* cr, TextLayoutCache& texts, const engine::Shape& text);

// An engine canvas on a cairo context. It leaves the context's state as it
// found it when destroyed, and clips all drawing to the stage and each text
// to its box.
class CairoCanvas : public engine::Canvas {
 public:
  // Texts are laid out through the given cache, which outlives the canvas
  // so that a text is laid out once and not on every frame; so are drawing
  // layers painted, when given pixels to keep them in (else in pixels of
  // the canvas's own, which give the same picture).
  CairoCanvas(cairo_t* cr, const StageTransform& transform, ImageCache& images, TextLayoutCache& texts,
              LayerPixels* layers = nullptr);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void push_translate(double dx, double dy) override;
  // A pop without a matching push does nothing.
  void pop() override;
  void draw_shape(const engine::Shape& shape) override;
  void draw_stroke(const engine::Stroke& stroke) override;
  void draw_layer(const engine::DrawingLayer& layer) override;

  // Draws with the transform a shape had when it was recorded (see
  // StageFrame): the same pixels as drawing it under the translations pushed.
  void draw_shape_at(const cairo_matrix_t& transform, const engine::Shape& shape);
  void draw_stroke_at(const cairo_matrix_t& transform, const engine::Stroke& stroke);
  void draw_layer_at(const cairo_matrix_t& transform, const engine::DrawingLayer& layer);
  // From here on drawing layers are laid only over these pixels (of the
  // target) with the rest left as it is; null for all.
  void lay_layers_only_over(const std::vector<LayerPixels::Box>* boxes) { layers_only_ = boxes; }

 private:
  void draw_rect(const engine::Shape& s);
  void draw_ellipse(const engine::Shape& s);
  void draw_polygon(const engine::Shape& s);
  void draw_line(const engine::Shape& s);
  void draw_text(const engine::Shape& s);
  void draw_image(const engine::Shape& s);
  // Fills and strokes the current path with the shape's colours, skipping
  // either when its alpha is 0; clears the path.
  void fill_and_stroke(const engine::Shape& s);

  cairo_t* cr_;
  ImageCache& images_;
  TextLayoutCache& texts_;
  LayerPixels* layers_;
  std::unique_ptr<LayerPixels> own_layers_;  // made when a layer is drawn with none given
  const std::vector<LayerPixels::Box>* layers_only_ = nullptr;
  double stage_[4];  // the stage in target pixels: x0, y0, x1, y1
  bool visible_;  // false when the target is too small to show the stage
  int depth_ = 0;
};

}  // namespace draw

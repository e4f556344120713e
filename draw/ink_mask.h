// Ink: the stage pixels a drawing paints, found by drawing it into an
// alpha-only surface with the same Cairo and Pango code as the window, at one
// device pixel per stage unit. It tells whether one drawing lies over the
// letters of another, where bounding boxes would only say that they are near.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "draw/cairo_canvas.h"

namespace draw {

// One shape or drawing-layer line, drawn with its owner's stage position.
struct InkItem {
  const engine::Shape* shape = nullptr;
  const engine::Stroke* stroke = nullptr;
  double x = 0, y = 0;
};

// A box of whole stage pixels.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// The whole pixels within the stage that a stage box touches, with one more
// on every side for the smoothing of edges.
PixelBox pixels_of(const engine::Rect& r);
PixelBox intersection(const PixelBox& a, const PixelBox& b);

class InkMasks {
 public:
  // A pixel is ink where a drawing covers at least this much of it (of 255).
  static constexpr int kInkCoverage = 64;

  // Images are read relative to `root_folder`.
  explicit InkMasks(const std::string& root_folder);
  ~InkMasks();
  InkMasks(const InkMasks&) = delete;
  InkMasks& operator=(const InkMasks&) = delete;

  // The stage box outside which the item paints nothing but the smoothing
  // of its edges; for a text, the box of its glyphs' ink. Empty when it
  // paints nothing.
  engine::Rect bounds(const InkItem& item);
  // The same, for a text before its box cuts it (see laid_out_ink).
  engine::Rect laid_out_bounds(const InkItem& item);
  // Ink pixels of `a` inside `box`.
  long ink(const std::vector<InkItem>& a, const PixelBox& box);
  // Pixels inside `box` that both `a` and `b` ink.
  long overlap(const std::vector<InkItem>& a, const std::vector<InkItem>& b, const PixelBox& box);

 private:
  // Draws the items into a fresh alpha surface over `box`; the caller
  // destroys it.
  cairo_surface_t* render(const std::vector<InkItem>& items, const PixelBox& box);

  ImageCache images_;
  TextLayoutCache texts_;
  cairo_surface_t* measure_surface_;  // the target the texts are measured for
  cairo_t* measure_;
};

}  // namespace draw

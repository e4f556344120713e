/*
 * Measures and counts the pixels that items ink. Bounds come from the canvas's measuring functions
 * on a 1 x 1 context and are moved to the item's stage position, while counts come from rendering
 * the items over a pixel box and testing each pixel's alpha. Both go through the same text cache,
 * so a text measured first need not be laid out anew for rendering.
 */
#include "draw/ink_mask.h"

#include <algorithm>
#include <cmath>

namespace draw {

// An x of 10.3 with a width of 5.2 spans 10.3 to 15.5: rounded outwards and widened by one it
// becomes 9 to 17, a box 8 wide. A box wholly off the stage comes out empty.
PixelBox pixels_of(const engine::Rect& r) {
  if (r.empty()) return {};
  int x0 = std::max(0, static_cast<int>(std::floor(r.x)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(r.y)) - 1);
  int x1 = std::min(static_cast<int>(kStageWidth), static_cast<int>(std::ceil(r.x + r.w)) + 1);
  int y1 = std::min(static_cast<int>(kStageHeight), static_cast<int>(std::ceil(r.y + r.h)) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that merely share an edge have no pixel in common and give an empty box.
PixelBox intersection(const PixelBox& a, const PixelBox& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

InkMasks::InkMasks(const std::string& root_folder)
    : images_(root_folder),
      measure_surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)),
      measure_(cairo_create(measure_surface_)) {}

InkMasks::~InkMasks() {
  cairo_destroy(measure_);
  cairo_surface_destroy(measure_surface_);
}

// An item without a shape must have a stroke, which is dereferenced unchecked. Emptiness is tested
// before the position is added, so an empty result carries no stray offset.
engine::Rect InkMasks::bounds(const InkItem& item) {
  engine::Rect r = item.shape ? paint_bounds(measure_, texts_, *item.shape) : paint_bounds(*item.stroke);
  if (r.empty()) return {};
  return {item.x + r.x, item.y + r.y, r.w, r.h};
}

engine::Rect InkMasks::laid_out_bounds(const InkItem& item) {
  if (!item.shape || item.shape->type != engine::ShapeType::Text) return bounds(item);
  engine::Rect r = laid_out_ink(measure_, texts_, *item.shape);
  if (r.empty()) return {};
  return {item.x + r.x, item.y + r.y, r.w, r.h};
}

cairo_surface_t* InkMasks::render(const std::vector<InkItem>& items, const PixelBox& box) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, box.w, box.h);
  cairo_t* cr = cairo_create(surface);
  {
    // The offset puts stage point (box.x, box.y) on pixel 0, 0. The inner scope ends the canvas,
    // whose destructor restores the context's state, before the context is destroyed.
    CairoCanvas canvas(cr, StageTransform{1, -static_cast<double>(box.x), -static_cast<double>(box.y)}, images_,
                       texts_);
    for (auto& item : items) {
      canvas.push_translate(item.x, item.y);
      if (item.shape) canvas.draw_shape(*item.shape);
      else canvas.draw_stroke(*item.stroke);
      canvas.pop();
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

namespace {

bool inked(const unsigned char* row, int x) { return row[x] >= InkMasks::kInkCoverage; }

}  // namespace

long InkMasks::ink(const std::vector<InkItem>& a, const PixelBox& box) {
  if (box.empty() || a.empty()) return 0;
  cairo_surface_t* s = render(a, box);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  long n = 0;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) n += inked(data + y * stride, x);
  cairo_surface_destroy(s);
  return n;
}

// Both surfaces have the same box and format, so one stride serves both and equal indices mean the
// same stage pixel. Each drawing must reach the threshold by itself: coverages of 63 and 255 do
// not count.
long InkMasks::overlap(const std::vector<InkItem>& a, const std::vector<InkItem>& b, const PixelBox& box) {
  if (box.empty() || a.empty() || b.empty()) return 0;
  cairo_surface_t* sa = render(a, box);
  cairo_surface_t* sb = render(b, box);
  const unsigned char* da = cairo_image_surface_get_data(sa);
  const unsigned char* db = cairo_image_surface_get_data(sb);
  int stride = cairo_image_surface_get_stride(sa);
  long n = 0;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) n += inked(da + y * stride, x) && inked(db + y * stride, x);
  cairo_surface_destroy(sa);
  cairo_surface_destroy(sb);
  return n;
}

}  // namespace draw

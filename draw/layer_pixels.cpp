/*
 * Keeps painted drawing layers between frames so that a draw paints only what was added. Each
 * entry holds a surface of flattened strokes, one surface for each batch of newer segments, and
 * their composite. draw() checks that the entry still fits the target, transform and clip, paints
 * new segments into their batches, lays the stale part of the composite again and copies it to the
 * target. Every change to a part must go through make_stale(), or the composite keeps showing the
 * old pixels.
 */
#include "draw/layer_pixels.h"

#include <algorithm>
#include <cmath>

namespace draw {
namespace {

// Pixels around a segment's box that the smoothing of its edges may touch.
constexpr int kEdge = 2;

// Exact on purpose: a shift of a fraction of a pixel already changes how edges are smoothed, so
// kept pixels would no longer match.
bool same_matrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// With a block of 32, -1 rounds down to -32 and 33 rounds up to 64.
int round_down(double v, int block) { return static_cast<int>(std::floor(v / block)) * block; }
int round_up(double v, int block) { return static_cast<int>(std::ceil(v / block)) * block; }

void set_source(cairo_t* cr, engine::Color c) {
  // Red is in the top byte and alpha in the lowest, so 0xFF000080 is red at an alpha of 128/255.
  auto channel = [c](int shift) { return ((c >> shift) & 0xFF) / 255.0; };
  cairo_set_source_rgba(cr, channel(24), channel(16), channel(8), channel(0));
}

// The whole pixels of a box of `within`'s size that [x0, x1] x [y0, y1]
// touches, the smoothing of edges included.
LayerPixels::Box pixels_around(double x0, double y0, double x1, double y1, const LayerPixels::Box& within) {
  if (!(x0 <= x1 && y0 <= y1)) return {};  // none, or no numbers
  // Clamped while still a double, since converting an out-of-range value to int is undefined. One
  // pixel beyond each side is allowed; make_stale() cuts the box to the surface.
  auto held = [](double v, int most) { return static_cast<int>(std::clamp(v, -1.0, most + 1.0)); };
  int lx = held(std::floor(x0) - kEdge, within.w), ly = held(std::floor(y0) - kEdge, within.h);
  int hx = held(std::ceil(x1) + kEdge, within.w), hy = held(std::ceil(y1) + kEdge, within.h);
  return {lx, ly, hx - lx, hy - ly};
}

}  // namespace

LayerPixels::~LayerPixels() {
  for (auto& [id, e] : entries_) clear(e);
}

// The surfaces are raw pointers, so an entry must pass through here before it is erased. Removing
// the batches also removes their painted counts, so their segments are painted anew.
void LayerPixels::clear(Entry& e) {
  if (e.flat) cairo_surface_destroy(e.flat);
  if (e.whole) cairo_surface_destroy(e.whole);
  e.flat = nullptr, e.whole = nullptr;
  e.stale = {};
  for (auto& [first, b] : e.batches) cairo_surface_destroy(b.surface);
  e.batches.clear();
}

// Spares a layer from the next forget_undrawn() without drawing it; an unknown id creates no
// entry.
void LayerPixels::keep(std::uint64_t layer_id) {
  if (auto it = entries_.find(layer_id); it != entries_.end()) it->second.drawn = true;
}

void LayerPixels::forget_undrawn() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.drawn) {
      // The mark lasts for one sweep only: the layer must be drawn or kept again before the next.
      it->second.drawn = false;
      ++it;
    } else {
      clear(it->second);
      it = entries_.erase(it);
    }
  }
}

cairo_surface_t* LayerPixels::new_surface(const Entry& e) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.box.w, e.box.h);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
  cairo_surface_destroy(s);
  return nullptr;
}

// A context on one of the entry's surfaces, mapping the layer's
// coordinates to its pixels.
cairo_t* LayerPixels::painter(const Entry& e, cairo_surface_t* on) {
  cairo_t* cr = cairo_create(on);
  // The clip is in target pixels, so it is set before the layer's matrix and moved by the box's
  // origin. With a box starting at 64, target pixel 100 is pixel 36 of the surface.
  cairo_rectangle(cr, e.clip[0] - e.box.x, e.clip[1] - e.box.y, e.clip[2] - e.clip[0], e.clip[3] - e.clip[1]);
  cairo_clip(cr);
  cairo_matrix_t m = e.matrix;
  m.x0 -= e.box.x, m.y0 -= e.box.y;
  cairo_set_matrix(cr, &m);
  return cr;
}

// Cuts the box to the surface and joins it to the stale one. As a single rectangle is kept, two
// small changes in opposite corners make everything between them stale too.
void LayerPixels::make_stale(Entry& e, Box b) {
  int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
  int x1 = std::min(e.box.w, b.x + b.w), y1 = std::min(e.box.h, b.y + b.h);
  if (x0 >= x1 || y0 >= y1) return;
  if (e.stale.w > 0) {
    x0 = std::min(x0, e.stale.x), y0 = std::min(y0, e.stale.y);
    x1 = std::max(x1, e.stale.x + e.stale.w), y1 = std::max(y1, e.stale.y + e.stale.h);
  }
  e.stale = {x0, y0, x1 - x0, y1 - y0};
}

// Lays the flattened pixels and the batches over one another again where
// they changed, each pixel on its own.
void LayerPixels::lay_again(Entry& e) {
  if (e.stale.w <= 0 || e.stale.h <= 0) return;
  // On failure the stale box is left standing, so the next draw tries again.
  if (!e.whole && !(e.whole = new_surface(e))) return;
  cairo_t* cr = cairo_create(e.whole);
  cairo_rectangle(cr, e.stale.x, e.stale.y, e.stale.w, e.stale.h);
  cairo_clip(cr);
  // The area is emptied first, since laying translucent ink over its own earlier result would
  // darken it.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  auto lay = [&](cairo_surface_t* s) {
    if (!s) return;
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
  };
  // Older ink goes down first: the flattened strokes, then the batches over them.
  lay(e.flat);
  for (auto& [first, b] : e.batches) lay(b.surface);
  cairo_destroy(cr);
  cairo_surface_flush(e.whole);
  e.stale = {};
}

void LayerPixels::paint_flat(Entry& e, const engine::DrawingLayer& layer) {
  make_stale(e, {0, 0, e.box.w, e.box.h});
  if (e.flat) cairo_surface_destroy(e.flat);
  e.flat = nullptr;
  // Noted before the early return, so that a layer with nothing flattened is not taken as changed,
  // and laid again in full, on each draw.
  e.flat_painted = layer.first_kept();
  const engine::FlatStrokes& flat = layer.flat();
  if (flat.empty() || !(e.flat = new_surface(e))) return;
  // Wraps the layer's own pixels without copying; Cairo only reads them here, and the wrapper is
  // destroyed before the function returns.
  cairo_surface_t* pixels = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(flat.pixels())), CAIRO_FORMAT_ARGB32, flat.width(),
      flat.height(), flat.width() * 4);
  cairo_t* cr = painter(e, e.flat);
  // After this scale one unit is one flattened pixel, which is why the source is placed at x0 and
  // y0 unscaled.
  cairo_scale(cr, 1.0 / engine::FlatStrokes::kPixelsPerUnit, 1.0 / engine::FlatStrokes::kPixelsPerUnit);
  cairo_set_source_surface(cr, pixels, flat.x0(), flat.y0());
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(pixels);
  cairo_surface_flush(e.flat);
}

// Paints the segments of the batch that starts at `first` that are not
// painted yet, as a canvas draws a line: edges smoothed on the canvas's
// grid, round caps and joins.
void LayerPixels::paint_segments(Entry& e, Batch& b, std::uint64_t first, const engine::DrawingLayer& layer) {
  const std::uint64_t end = std::min<std::uint64_t>(layer.revision(), first + engine::DrawingLayer::kBatch);
  if (b.painted >= end) return;
  cairo_t* cr = painter(e, b.surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto kept = layer.kept();
  // Segments are numbered across the layer's life, and kept starts at number first_kept. A batch
  // from 200 painted up to 210 resumes at 210, which is index 10 when first_kept is 200.
  for (std::uint64_t i = std::max(b.painted, first); i < end; ++i) {
    const engine::Stroke& s = kept[i - layer.first_kept()];
    if ((s.color & 0xFF) == 0 || !(s.width > 0)) continue;
    cairo_move_to(cr, s.x1, s.y1);
    cairo_line_to(cr, s.x2, s.y2);
    cairo_set_line_width(cr, s.width);
    set_source(cr, s.color);
    double x0, y0, x1, y1;
    // Taken before the stroke, which clears the path. The extents come in layer coordinates and
    // are turned into surface pixels, where a mirroring matrix may swap their ends.
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    make_stale(e, pixels_around(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), e.box));
    cairo_stroke(cr);
    ++segments_painted_;
  }
  cairo_destroy(cr);
  cairo_surface_flush(b.surface);
  b.painted = end;
}

void LayerPixels::draw(cairo_t* cr, const engine::DrawingLayer& layer, const std::vector<Box>* only) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (layer.empty() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double clip[4];
  cairo_save(cr);
  // Under the identity matrix the clip is reported in target pixels rather than in the layer's
  // coordinates.
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &clip[0], &clip[1], &clip[2], &clip[3]);
  cairo_restore(cr);

  // The target pixels the layer may touch, in whole blocks.
  engine::Rect r = layer.bounds();
  if (r.empty()) return;
  double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
  for (double x : {r.x, r.x + r.w})
    for (double y : {r.y, r.y + r.h}) {
      double px = x, py = y;
      cairo_matrix_transform_point(&m, &px, &py);
      lx = std::min(lx, px), ly = std::min(ly, py), hx = std::max(hx, px), hy = std::max(hy, py);
    }
  if (!std::isfinite(lx) || !std::isfinite(ly) || !std::isfinite(hx) || !std::isfinite(hy)) return;
  Box box;
  // Whole blocks let a line grow without changing the box each time, which would repaint
  // everything. With blocks of 64, say, ink from 70 to 130 widens to 68 and 132 and gives a box
  // from 64 to 192. The limits of -1 and 1e6 keep the conversion to int in range.
  box.x = std::max(0, round_down(std::max(lx - kEdge, -1.0), kBlock));
  box.y = std::max(0, round_down(std::max(ly - kEdge, -1.0), kBlock));
  box.w = std::min(round_up(tw, kBlock), round_up(std::min(hx + kEdge, 1e6), kBlock)) - box.x;
  box.h = std::min(round_up(th, kBlock), round_up(std::min(hy + kEdge, 1e6), kBlock)) - box.y;
  if (box.w <= 0 || box.h <= 0) return;

  Entry& e = entries_[layer.id()];
  e.drawn = true;
  // The clip counts as well, because painter() has already cut the kept pixels to it.
  if (!same_matrix(e.matrix, m) || e.target_w != tw || e.target_h != th || box.x != e.box.x || box.y != e.box.y ||
      box.w != e.box.w || box.h != e.box.h || !std::equal(clip, clip + 4, e.clip)) {
    clear(e);
    e.matrix = m, e.target_w = tw, e.target_h = th, e.box = box;
    std::copy(clip, clip + 4, e.clip);
    paint_flat(e, layer);
  } else if (e.flat_painted != layer.first_kept()) {
    paint_flat(e, layer);
  }
  // The batches flattened since go; those of the kept segments are painted
  // up to the last one.
  constexpr std::uint64_t kBatch = engine::DrawingLayer::kBatch;
  // These segments are now in the flattened pixels; keeping their batch would lay them twice.
  while (!e.batches.empty() && e.batches.begin()->first < layer.first_kept()) {
    cairo_surface_destroy(e.batches.begin()->second.surface);
    e.batches.erase(e.batches.begin());
    make_stale(e, {0, 0, e.box.w, e.box.h});
  }
  // Batches are found again by their first segment's number, so they are reused only while
  // first_kept moves by whole batches.
  for (std::uint64_t first = layer.first_kept(); first < layer.revision(); first += kBatch) {
    Batch& b = e.batches[first];
    if (!b.surface && !(b.surface = new_surface(e))) {
      e.batches.erase(first);
      continue;
    }
    paint_segments(e, b, first, layer);
  }

  lay_again(e);
  if (!e.whole) return;

  cairo_save(cr);
  // The composite is already transformed and clipped, so it is copied pixel for pixel.
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  {
    cairo_set_source_surface(cr, e.whole, e.box.x, e.box.y);
    if (!only) {
      cairo_rectangle(cr, e.box.x, e.box.y, e.box.w, e.box.h);
    } else {
      // All boxes go into one path with one fill, so under Cairo's default winding rule
      // overlapping boxes still lay the ink once.
      for (const Box& o : *only) {
        int x0 = std::max(o.x, e.box.x), y0 = std::max(o.y, e.box.y);
        int x1 = std::min(o.x + o.w, e.box.x + e.box.w), y1 = std::min(o.y + o.h, e.box.y + e.box.h);
        if (x0 < x1 && y0 < y1) cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      }
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace draw

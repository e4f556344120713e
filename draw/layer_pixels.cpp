#include "draw/layer_pixels.h"

#include <algorithm>
#include <cmath>

namespace draw {
namespace {

// Pixels around a segment's box that the smoothing of its edges may touch.
constexpr int kEdge = 2;

bool same_matrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

int round_down(double v, int block) { return static_cast<int>(std::floor(v / block)) * block; }
int round_up(double v, int block) { return static_cast<int>(std::ceil(v / block)) * block; }

void set_source(cairo_t* cr, engine::Color c) {
  auto channel = [c](int shift) { return ((c >> shift) & 0xFF) / 255.0; };
  cairo_set_source_rgba(cr, channel(24), channel(16), channel(8), channel(0));
}

}  // namespace

LayerPixels::~LayerPixels() {
  for (auto& [id, e] : entries_) cairo_surface_destroy(e.surface);
}

std::size_t LayerPixels::bytes() const {
  std::size_t n = 0;
  for (auto& [id, e] : entries_) n += static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4;
  return n;
}

void LayerPixels::keep(std::uint64_t layer_id) {
  if (auto it = entries_.find(layer_id); it != entries_.end()) it->second.drawn = true;
}

void LayerPixels::forget_undrawn() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.drawn) {
      it->second.drawn = false;
      ++it;
    } else {
      cairo_surface_destroy(it->second.surface);
      it = entries_.erase(it);
    }
  }
}

void LayerPixels::paint(Entry& e, const engine::DrawingLayer& layer, std::uint64_t from) {
  cairo_t* cr = cairo_create(e.surface);
  cairo_matrix_t m = e.matrix;
  m.x0 -= e.x, m.y0 -= e.y;
  cairo_set_matrix(cr, &m);
  const engine::FlatStrokes& flat = layer.flat();
  if (from < layer.first_kept() && !flat.empty()) {
    // The flattened segments, beneath the kept ones.
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(flat.pixels())), CAIRO_FORMAT_ARGB32, flat.width(),
        flat.height(), flat.width() * 4);
    cairo_save(cr);
    cairo_scale(cr, 1.0 / engine::FlatStrokes::kPixelsPerUnit, 1.0 / engine::FlatStrokes::kPixelsPerUnit);
    cairo_set_source_surface(cr, pixels, flat.x0(), flat.y0());
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
  }
  // As a canvas draws a line: edges smoothed on the canvas's grid, round
  // caps and joins.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto kept = layer.kept();
  for (std::size_t i = from > layer.first_kept() ? from - layer.first_kept() : 0; i < kept.size(); ++i) {
    const engine::Stroke& s = kept[i];
    if ((s.color & 0xFF) == 0 || !(s.width > 0)) continue;
    cairo_move_to(cr, s.x1, s.y1);
    cairo_line_to(cr, s.x2, s.y2);
    cairo_set_line_width(cr, s.width);
    set_source(cr, s.color);
    cairo_stroke(cr);
    ++segments_painted_;
  }
  cairo_destroy(cr);
  cairo_surface_flush(e.surface);
  e.painted = layer.revision();
}

void LayerPixels::draw(cairo_t* cr, const engine::DrawingLayer& layer) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (layer.empty() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);

  // The target pixels the layer may touch, in whole blocks.
  engine::Rect b = layer.bounds();
  if (b.empty()) return;
  double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
  for (double x : {b.x, b.x + b.w})
    for (double y : {b.y, b.y + b.h}) {
      double px = x, py = y;
      cairo_matrix_transform_point(&m, &px, &py);
      lx = std::min(lx, px), ly = std::min(ly, py), hx = std::max(hx, px), hy = std::max(hy, py);
    }
  if (!std::isfinite(lx) || !std::isfinite(ly) || !std::isfinite(hx) || !std::isfinite(hy)) return;
  const int x0 = std::max(0, round_down(std::max(lx - kEdge, -1.0), kBlock));
  const int y0 = std::max(0, round_down(std::max(ly - kEdge, -1.0), kBlock));
  const int x1 = std::min(round_up(tw, kBlock), round_up(std::min(hx + kEdge, 1e6), kBlock));
  const int y1 = std::min(round_up(th, kBlock), round_up(std::min(hy + kEdge, 1e6), kBlock));
  if (x0 >= x1 || y0 >= y1) return;

  Entry& e = entries_[layer.id()];
  e.drawn = true;
  bool anew = !e.surface || !same_matrix(e.matrix, m) || e.target_w != tw || e.target_h != th || x0 != e.x ||
              y0 != e.y || x1 != e.x + e.w || y1 != e.y + e.h || layer.first_kept() > e.painted ||
              layer.flat().painted() != e.flattened;
  if (anew) {
    if (e.surface) cairo_surface_destroy(e.surface);
    e.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    e.matrix = m, e.target_w = tw, e.target_h = th;
    e.x = x0, e.y = y0, e.w = x1 - x0, e.h = y1 - y0;
    e.flattened = layer.flat().painted();
    if (cairo_surface_status(e.surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(e.surface);
      entries_.erase(layer.id());
      return;
    }
    paint(e, layer, 0);
  } else if (e.painted != layer.revision()) {
    paint(e, layer, e.painted);
  }

  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, e.surface, e.x, e.y);
  cairo_rectangle(cr, e.x, e.y, e.w, e.h);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace draw

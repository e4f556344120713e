#include "draw/stage_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <string_view>

#include "draw/text_box.h"

namespace draw {
namespace {

// Pixels around a shape's box that the smoothing of its edges may touch.
constexpr int kEdge = 2;
// How far ahead the comparison of two frames looks for a shape that moved
// within the painting order before it counts the shapes between as changed.
constexpr size_t kLookAhead = 48;

std::uint64_t mixed(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

struct Hash {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) { h = mixed(h ^ v) + 0x9E3779B97F4A7C15ull; }
  void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    std::uint64_t word = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      word = word << 8 | static_cast<unsigned char>(s[i]);
      if (i % 8 == 7) add(word), word = 0;
    }
    add(word);
  }
  void add(const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) add(v);
  }
};

std::uint64_t look_of(const engine::Shape& s, const cairo_matrix_t& m) {
  Hash h;
  h.add(static_cast<std::uint64_t>(s.type) << 8 | static_cast<std::uint64_t>(s.align) << 1 | s.bold);
  for (double v : {s.x, s.y, s.w, s.h, s.radius, s.stroke_width, s.font_size}) h.add(v);
  h.add(static_cast<std::uint64_t>(s.fill) << 32 | s.stroke);
  h.add(static_cast<std::uint64_t>(s.color));
  h.add(static_cast<std::uint64_t>(s.points.size()));
  for (auto& p : s.points) h.add(p.x), h.add(p.y);
  h.add(std::string_view(s.text));
  h.add(std::string_view(s.file));
  h.add(m);
  return h.h;
}

std::uint64_t look_of(const engine::Stroke& s, const cairo_matrix_t& m) {
  Hash h;
  h.add(std::uint64_t{1} << 63);
  for (double v : {s.x1, s.y1, s.x2, s.y2, s.width}) h.add(v);
  h.add(static_cast<std::uint64_t>(s.color));
  h.add(m);
  return h.h;
}

std::uint64_t look_of(const engine::DrawingLayer& layer, const cairo_matrix_t& m) {
  Hash h;
  h.add(std::uint64_t{3} << 62);
  h.add(layer.id());
  h.add(m);
  return h.h;
}

// The pixels of [x0, x1) x [y0, y1) that a box in user coordinates may
// touch under a transform, its edges' smoothing included; false when none.
bool pixel_box(const engine::Rect& box, const cairo_matrix_t& m, int x0, int y0, int x1, int y1, int out[4]) {
  if (!(box.w > 0 && box.h > 0)) return false;  // draws nothing (and no NaN slips through)
  double xs[2] = {box.x, box.x + box.w}, ys[2] = {box.y, box.y + box.h};
  double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
  for (double x : xs)
    for (double y : ys) {
      double px = x, py = y;
      cairo_matrix_transform_point(&m, &px, &py);
      lx = std::min(lx, px), ly = std::min(ly, py), hx = std::max(hx, px), hy = std::max(hy, py);
    }
  if (!std::isfinite(lx) || !std::isfinite(ly) || !std::isfinite(hx) || !std::isfinite(hy)) return false;
  auto clamp = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  out[0] = clamp(std::floor(lx) - kEdge, x0, x1);
  out[1] = clamp(std::floor(ly) - kEdge, y0, y1);
  out[2] = clamp(std::ceil(hx) + kEdge, x0, x1);
  out[3] = clamp(std::ceil(hy) + kEdge, y0, y1);
  return out[0] < out[2] && out[1] < out[3];  // else off the stage
}

// The box a text may ink: its glyphs' ink as laid out, grown for the
// vertical snapping of outlines to the pixel grid, within its clip box.
engine::Rect text_ink_box(cairo_t* cr, TextLayoutCache& texts, const engine::Shape& shape) {
  engine::Rect r = paint_bounds(cr, texts, shape);
  if (r.empty()) return r;
  double grow = shape.font_size * 0.1;
  return engine::Rect{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}.intersection(text_clip_box(shape));
}

// Records what the engine draws, under the same transforms a CairoCanvas
// would draw it with.
class Recorder : public engine::Canvas {
 public:
  Recorder(cairo_t* cr, const StageTransform& t, TextLayoutCache& texts, int w, int h,
           std::vector<StageFrame::Item>& out)
      : cr_(cr), texts_(texts), out_(out), visible_(t.scale > 0) {
    cairo_save(cr_);
    if (!visible_) return;
    cairo_translate(cr_, t.offset_x, t.offset_y);
    cairo_scale(cr_, t.scale, t.scale);
    // Nothing is drawn outside the stage.
    x0_ = std::max(0, static_cast<int>(std::floor(t.offset_x)));
    y0_ = std::max(0, static_cast<int>(std::floor(t.offset_y)));
    x1_ = std::min(w, static_cast<int>(std::ceil(t.offset_x + kStageWidth * t.scale)));
    y1_ = std::min(h, static_cast<int>(std::ceil(t.offset_y + kStageHeight * t.scale)));
  }
  ~Recorder() override {
    while (depth_ > 0) pop();
    cairo_restore(cr_);
  }

  void push_translate(double dx, double dy) override {
    cairo_save(cr_);
    cairo_translate(cr_, dx, dy);
    ++depth_;
  }
  void pop() override {
    if (depth_ == 0) return;
    cairo_restore(cr_);
    --depth_;
  }
  void draw_shape(const engine::Shape& shape) override {
    if (!visible_) return;
    StageFrame::Item item;
    item.shape = &shape;
    cairo_get_matrix(cr_, &item.transform);
    item.key = look_of(shape, item.transform);
    add(item, shape.type == engine::ShapeType::Text ? text_ink_box(cr_, texts_, shape)
                                                    : paint_bounds(cr_, texts_, shape));
  }
  void draw_stroke(const engine::Stroke& stroke) override {
    if (!visible_) return;
    StageFrame::Item item;
    item.stroke = stroke;
    cairo_get_matrix(cr_, &item.transform);
    item.key = look_of(stroke, item.transform);
    add(item, paint_bounds(stroke));
  }
  void draw_layer(const engine::DrawingLayer& layer) override {
    if (!visible_) return;
    StageFrame::Item item;
    item.layer = &layer;
    cairo_get_matrix(cr_, &item.transform);
    item.key = look_of(layer, item.transform);
    item.revision = layer.revision();
    item.flattened = layer.first_kept();
    add(item, layer.bounds());
  }

 private:
  void add(StageFrame::Item& item, const engine::Rect& box) {
    int b[4];
    if (!pixel_box(box, item.transform, x0_, y0_, x1_, y1_, b)) return;
    item.x0 = b[0], item.y0 = b[1], item.x1 = b[2], item.y1 = b[3];
    out_.push_back(item);
  }

  cairo_t* cr_;
  TextLayoutCache& texts_;
  std::vector<StageFrame::Item>& out_;
  bool visible_;
  int depth_ = 0;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace

StageFrame::StageFrame(ImageCache& images, TextLayoutCache& texts) : images_(images), texts_(texts) {}

void StageFrame::record(cairo_t* cr, const StageTransform& t, const std::function<void(engine::Canvas&)>& paint) {
  items_.clear();
  Recorder recorder(cr, t, texts_, width_, height_, items_);
  paint(recorder);
}

void StageFrame::mark(int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  int c0 = x0 / kTileWidth, c1 = (x1 - 1) / kTileWidth;
  int r0 = y0 / kTileHeight, r1 = (y1 - 1) / kTileHeight;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) dirty_[r * cols_ + c] = 1;
}

void StageFrame::mark(const Item& item) { mark(item.x0, item.y0, item.x1, item.y1); }

// The same drawing layer under the same transform: what it drew before
// stays, and only the pixels of its new segments change, while none were
// flattened meanwhile (flattening repaints the old ones from the pixels).
void StageFrame::mark_growth(const Item& before, const Item& now) {
  if (before.revision == now.revision && before.flattened == now.flattened) return;
  if (before.flattened != now.flattened || before.revision > now.revision) {
    mark(before);
    mark(now);
    return;
  }
  int b[4];
  const int w = width_, h = height_;
  if (pixel_box(now.layer->bounds_since(before.revision), now.transform, 0, 0, w, h, b))
    mark(std::max(b[0], now.x0), std::max(b[1], now.y0), std::min(b[2], now.x1), std::min(b[3], now.y1));
}

// What the last update drew against what this one draws: the shapes both
// draw in the same order leave their pixels as they were; every other shape
// of either changes the tiles it touches. Pairing in order keeps this right
// for a shape raised above another: one of the two counts as changed.
void StageFrame::mark_changes() {
  const auto& a = drawn_;
  const auto& b = items_;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].same_as(b[j])) {
      if (b[j].layer) mark_growth(a[i], b[j]);
      ++i, ++j;
      continue;
    }
    size_t k = i + 1, l = j + 1;
    while (k < a.size() && k - i <= kLookAhead && !a[k].same_as(b[j])) ++k;
    while (l < b.size() && l - j <= kLookAhead && !b[l].same_as(a[i])) ++l;
    bool in_a = k < a.size() && k - i <= kLookAhead;
    bool in_b = l < b.size() && l - j <= kLookAhead;
    if (in_a && (!in_b || k - i <= l - j)) {
      while (i < k) mark(a[i++]);  // gone
    } else if (in_b) {
      while (j < l) mark(b[j++]);  // come
    } else {
      mark(a[i++]);
      mark(b[j++]);
    }
  }
  while (i < a.size()) mark(a[i++]);
  while (j < b.size()) mark(b[j++]);
}

bool StageFrame::touches_marked(const Item& it) const {
  int c0 = it.x0 / kTileWidth, c1 = (it.x1 - 1) / kTileWidth;
  int r0 = it.y0 / kTileHeight, r1 = (it.y1 - 1) / kTileHeight;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (dirty_[r * cols_ + c]) return true;
  return false;
}

namespace {

void copy_pixels(cairo_surface_t* from, cairo_surface_t* to, const std::vector<PixelRect>& rects) {
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  const int src_stride = cairo_image_surface_get_stride(from), dst_stride = cairo_image_surface_get_stride(to);
  for (const PixelRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * dst_stride + 4 * r.x,
                  src + static_cast<ptrdiff_t>(y) * src_stride + 4 * r.x, static_cast<size_t>(r.w) * 4);
  cairo_surface_mark_dirty(to);
}

void drop(cairo_surface_t*& s) {
  if (s) cairo_surface_destroy(s);
  s = nullptr;
}

}  // namespace

StageFrame::~StageFrame() {
  drop(background_);
  drop(scratch_);
}

// Every item, or with `marked` those touching a marked tile, whole; but a
// drawing layer, being laid pixel on pixel, only over the marked tiles.
void StageFrame::draw_items(cairo_surface_t* on, const StageTransform& t, const std::vector<PixelRect>* marked) {
  cairo_t* cr = cairo_create(on);
  if (!marked) paint_stage_background(cr, t);
  std::vector<LayerPixels::Box> only;
  if (marked)
    for (const PixelRect& r : *marked) only.push_back({r.x, r.y, r.w, r.h});
  {
    CairoCanvas canvas(cr, t, images_, texts_, &layers_);
    if (marked) canvas.lay_layers_only_over(&only);
    for (const Item& it : items_) {
      if (marked && !touches_marked(it)) continue;
      if (it.shape) canvas.draw_shape_at(it.transform, *it.shape);
      else if (it.layer) canvas.draw_layer_at(it.transform, *it.layer);
      else canvas.draw_stroke_at(it.transform, it.stroke);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(on);
}

void StageFrame::redraw_marked(cairo_surface_t* target, const StageTransform& t, const std::vector<PixelRect>& runs) {
  auto fits = [&](cairo_surface_t* s) {
    return s && cairo_image_surface_get_width(s) == width_ && cairo_image_surface_get_height(s) == height_ &&
           cairo_image_surface_get_format(s) == cairo_image_surface_get_format(target);
  };
  if (!fits(background_) || !fits(scratch_)) {
    drop(background_);
    drop(scratch_);
    cairo_format_t format = cairo_image_surface_get_format(target);
    background_ = cairo_image_surface_create(format, width_, height_);
    scratch_ = cairo_image_surface_create(format, width_, height_);
    if (cairo_surface_status(background_) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(scratch_) != CAIRO_STATUS_SUCCESS) {
      drop(background_);
      drop(scratch_);
      draw_items(target, t, nullptr);  // no room to spare: everything, straight into the target
      return;
    }
    cairo_t* cr = cairo_create(background_);
    paint_stage_background(cr, t);
    cairo_destroy(cr);
    cairo_surface_flush(background_);
  }
  copy_pixels(background_, scratch_, runs);
  draw_items(scratch_, t, &runs);
  copy_pixels(scratch_, target, runs);
}

std::vector<PixelRect> StageFrame::update(cairo_surface_t* target, const std::function<void(engine::Canvas&)>& paint) {
  std::vector<PixelRect> changed;
  ImageCache::Hold hold(images_);  // every tile draws the pictures the first one fetched
  last_tiles_ = 0;
  int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  if (w <= 0 || h <= 0) return changed;
  bool full = !valid_ || target != target_ || w != width_ || h != height_;
  if (full) {
    target_ = target, width_ = w, height_ = h;
    cols_ = (w + kTileWidth - 1) / kTileWidth, rows_ = (h + kTileHeight - 1) / kTileHeight;
    drawn_.clear();
  }
  cairo_t* cr = cairo_create(target);
  StageTransform t = letterbox(w, h);
  record(cr, t, paint);
  dirty_.assign(static_cast<size_t>(cols_) * rows_, full ? 1 : 0);
  if (!full) mark_changes();
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (!dirty_[r * cols_ + c]) continue;
      ++last_tiles_;
      int x = c * kTileWidth, y = r * kTileHeight;
      PixelRect tile{x, y, std::min(kTileWidth, w - x), std::min(kTileHeight, h - y)};
      PixelRect* run = changed.empty() ? nullptr : &changed.back();
      if (run && run->y == tile.y && run->x + run->w == tile.x) run->w += tile.w;
      else changed.push_back(tile);
    }
  }
  cairo_destroy(cr);
  if (full) {
    draw_items(target, t, nullptr);
  } else if (!changed.empty()) {
    redraw_marked(target, t, changed);
  }
  // A layer that is no longer on the stage keeps no pixels: it is painted
  // anew if it shows again.
  for (const Item& it : items_)
    if (it.layer) layers_.keep(it.layer->id());
  layers_.forget_undrawn();
  all_tiles_ += last_tiles_;
  std::swap(drawn_, items_);
  valid_ = true;
  return changed;
}

}  // namespace draw

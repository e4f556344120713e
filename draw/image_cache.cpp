#include "draw/image_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/picture_file.h"

namespace draw {
namespace {

// The pixels kept on one side for a picture `own` pixels long shown
// `shown` pixels long.
int kept_side(double shown, int own) {
  if (!std::isfinite(shown) || shown >= own) return own;
  return std::clamp(static_cast<int>(std::lround(shown)), 1, own);
}

// The original scaled to w x h, smoothed as cairo smooths a scaled picture
// and with its edges padded so that they stay sharp; the original itself
// when it has that size.
SurfacePtr scaled(cairo_surface_t* original, int w, int h) {
  int ow = cairo_image_surface_get_width(original), oh = cairo_image_surface_get_height(original);
  if (w == ow && h == oh) return SurfacePtr(cairo_surface_reference(original));
  SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(copy.get());
  cairo_scale(cr, static_cast<double>(w) / ow, static_cast<double>(h) / oh);
  cairo_set_source_surface(cr, original, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy.get());
  return copy;
}

size_t pixel_bytes(cairo_surface_t* s) {
  return static_cast<size_t>(cairo_image_surface_get_stride(s)) * static_cast<size_t>(cairo_image_surface_get_height(s));
}

}  // namespace

ImageCache::ImageCache(std::string root_folder, size_t budget_bytes)
    : root_(std::move(root_folder)), budget_(budget_bytes) {}

cairo_surface_t* ImageCache::original(const std::string& relative_path) {
  for (Original& o : originals_)
    if (o.path == relative_path) return o.picture.get();
  PictureFile file = read_picture_file(root_, relative_path);
  ++decodes_;
  if (!file.picture) return nullptr;
  size_t bytes = pixel_bytes(file.picture.get()), held = bytes, count = 1;
  for (auto o = originals_.begin(); o != originals_.end();) {
    if (held + o->bytes > budget_ || count == kHeldOriginals) {
      o = originals_.erase(o);
    } else {
      held += o->bytes, ++count;
      ++o;
    }
  }
  originals_.push_front({relative_path, std::move(file.picture), bytes});
  return originals_.front().picture.get();
}

cairo_surface_t* ImageCache::get(const std::string& relative_path, double width, double height) {
  auto [at, fresh] = sources_.try_emplace(relative_path);
  Source& source = at->second;
  if (fresh) {
    cairo_surface_t* first = original(relative_path);
    if (first)
      source = {true, cairo_image_surface_get_width(first), cairo_image_surface_get_height(first)};
  }
  if (!source.draws) return nullptr;

  int w = kept_side(width, source.width), h = kept_side(height, source.height);
  std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" + relative_path;
  std::uint64_t hold = holds_ > 0 ? hold_ : 0;
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    found->second->hold = hold;
    return found->second->picture.get();
  }

  cairo_surface_t* from = original(relative_path);
  SurfacePtr copy = from ? scaled(from, w, h) : nullptr;
  if (holds_ == 0) originals_.clear();
  if (!copy) {
    // Gone or changed since it was first read: it draws nothing from now on.
    if (!from) source.draws = false;
    return nullptr;
  }
  size_t bytes = pixel_bytes(copy.get());
  entries_.push_front({key, std::move(copy), bytes, hold});
  index_.emplace(std::move(key), entries_.begin());
  bytes_ += bytes;
  trim();
  return entries_.front().picture.get();
}

void ImageCache::trim() {
  const size_t held_bound = budget_ * kHeldFactor;
  while (bytes_ > budget_ && entries_.size() > 1) {
    Entry& last = entries_.back();
    if (holds_ > 0 && last.hold == hold_ && bytes_ <= held_bound) break;  // all the rest is held too
    bytes_ -= last.bytes;
    index_.erase(last.key);
    entries_.pop_back();
  }
}

void ImageCache::begin_hold() {
  if (holds_++ == 0) ++hold_;
}

void ImageCache::end_hold() {
  if (holds_ == 0 || --holds_ > 0) return;
  originals_.clear();
  trim();
}

}  // namespace draw

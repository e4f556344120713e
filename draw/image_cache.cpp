/*
 * Supplies pictures at drawing size from a recency list indexed by size and path. A file met for
 * the first time is decoded at once; later requests look in the index and decode or shrink only on
 * a miss, after which trim() brings the kept bytes back within bounds. The number of the current
 * hold is stamped on entries and sources, and decides both when a file is decoded whole and what
 * trim() may drop.
 */
#include "draw/image_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/picture_file.h"
#include "draw/picture_shrink.h"

namespace draw {
namespace {

// The original made smaller to w x h; the original itself when it has that
// size.
SurfacePtr shrunk(cairo_surface_t* original, int w, int h) {
  int ow = cairo_image_surface_get_width(original), oh = cairo_image_surface_get_height(original);
  // Shares the original's pixels under a second reference, so the kept copy outlives the clearing
  // of originals_ in end_hold().
  if (w == ow && h == oh) return SurfacePtr(cairo_surface_reference(original));
  SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(original);
  PictureShrink shrink(ow, oh, w, h, cairo_image_surface_get_data(copy.get()), cairo_image_surface_get_stride(copy.get()));
  const unsigned char* rows = cairo_image_surface_get_data(original);
  const int stride = cairo_image_surface_get_stride(original);
  for (int y = 0; y < oh; ++y) shrink.add_row(rows + static_cast<size_t>(y) * stride);
  cairo_surface_mark_dirty(copy.get());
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
  // The new picture is counted first, so it stays even when it alone exceeds the budget. Older
  // ones stay while they fit: with a budget of 64, a new picture of 30 and held ones of 20 and 20,
  // the first makes 50 and stays, the second would make 70 and goes.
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
  // A fresh record starts with draws false, so returning early on a failed read leaves the file
  // remembered as nothing.
  auto [at, fresh] = sources_.try_emplace(relative_path);
  Source& source = at->second;
  if (!fresh && !source.draws) return nullptr;
  const std::uint64_t hold = holds_ > 0 ? hold_ : 0;
  SurfacePtr copy;
  std::string key;
  auto key_of = [&](int w, int h) { return std::to_string(w) + "x" + std::to_string(h) + ":" + relative_path; };
  if (fresh) {
    PictureFile file = read_picture_file(root_, relative_path, width, height);
    ++decodes_;
    if (!file.picture) return nullptr;  // remembered as nothing
    source = {true, file.own_width, file.own_height, hold};
    copy = std::move(file.picture);
    key = key_of(cairo_image_surface_get_width(copy.get()), cairo_image_surface_get_height(copy.get()));
  } else {
    int w = kept_side(width, source.width), h = kept_side(height, source.height);
    key = key_of(w, h);
    if (auto found = index_.find(key); found != index_.end()) {
      // Splicing moves the entry to the front and leaves the iterator in the index valid.
      entries_.splice(entries_.begin(), entries_, found->second);
      found->second->hold = hold;
      return found->second->picture.get();
    }
    // Outside a hold the number is 0, which must not match between two unrelated calls.
    if (hold != 0 && source.decoded_in == hold) {
      // Another size in the same update: decoded whole once for all of them.
      cairo_surface_t* from = original(relative_path);
      if (from) copy = shrunk(from, w, h);
    } else {
      PictureFile file = read_picture_file(root_, relative_path, width, height);
      ++decodes_;
      copy = std::move(file.picture);
      source.decoded_in = hold;
    }
    if (!copy) {
      source.draws = false;  // gone or changed since it was first read
      return nullptr;
    }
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
    // Fetching moves an entry to the front, so if the last one belongs to this hold, those before
    // it do too.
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
  // Only the outermost end goes on; holds_ is then 0, so trim() no longer spares the held copies.
  if (holds_ == 0 || --holds_ > 0) return;
  originals_.clear();
  trim();
}

}  // namespace draw

// Pictures kept at the size they are drawn.
//
// A picture file is decoded (see picture_file.h) straight to the pixels at
// which the frame shows it, made smaller row by row as it is decoded; that
// copy is what is kept and drawn, and the picture at its own size is never
// held whole, but for one update that shows it at more than one size: then
// it is decoded whole once for the other sizes and held until the update
// ends. A copy is never larger than the picture's own size: a picture
// shown larger is kept at its own size and enlarged as it is drawn. A file
// that does not draw is remembered as nothing, and a file is read once for
// every size it is shown at while that size is kept.
//
// The kept copies stay within a budget of bytes: beyond it the least
// recently used go, to be made again when next drawn; the copy asked for
// last always stays. While an update is held (see Hold), what it has
// fetched stays too, so that no part of one update decodes again what
// another part already fetched; the budget is restored when the update
// ends. Even held, the copies stay within kHeldFactor budgets, and the
// originals held within one budget (the last decoded always stays).
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "draw/png_decode.h"

namespace draw {

class ImageCache {
 public:
  static constexpr size_t kDefaultBudget = size_t{64} << 20;  // bytes of kept pixels
  static constexpr size_t kHeldFactor = 4;
  static constexpr size_t kHeldOriginals = 16;
  explicit ImageCache(std::string root_folder, size_t budget_bytes = kDefaultBudget);
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The picture of the file at `relative_path` (relative to the root
  // folder) for showing at `width` x `height` pixels: at that size,
  // rounded, or at its own size when that is smaller. Null when the file is
  // missing, refused or does not decode. It stays valid until the next call.
  cairo_surface_t* get(const std::string& relative_path, double width, double height);

  // Keeps what one update fetches until it ends. Holds may nest.
  class Hold {
   public:
    explicit Hold(ImageCache& cache) : cache_(cache) { cache_.begin_hold(); }
    ~Hold() { cache_.end_hold(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ImageCache& cache_;
  };

  // Bytes of kept pixels now, and picture files decoded so far.
  size_t bytes() const { return bytes_; }
  long long decodes() const { return decodes_; }

 private:
  // What a file gave when first read: its own size, or nothing.
  struct Source {
    bool draws = false;
    int width = 0, height = 0;
    std::uint64_t decoded_in = 0;  // the hold in which it was last decoded
  };
  struct Entry {
    std::string key;
    SurfacePtr picture;
    size_t bytes;
    std::uint64_t hold;  // the hold that last fetched it; 0 for none
  };
  struct Original {
    std::string path;
    SurfacePtr picture;
    size_t bytes;
  };

  // The file's picture at its own size, decoded now unless it is held, and
  // held until the hold ends; null when it does not draw.
  cairo_surface_t* original(const std::string& relative_path);
  void begin_hold();
  void end_hold();
  // Drops the least recently used copies until the budget holds, keeping
  // the newest and, unless the held bound is passed, those held.
  void trim();

  std::string root_;
  size_t budget_;
  size_t bytes_ = 0;
  long long decodes_ = 0;
  int holds_ = 0;
  std::uint64_t hold_ = 0;  // the current hold, counted from 1; 0 when none
  std::unordered_map<std::string, Source> sources_;
  std::list<Original> originals_;  // held while a hold lasts, the last decoded first
  std::list<Entry> entries_;       // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace draw

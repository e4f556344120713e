// Laid-out texts kept from frame to frame, since laying out and shaping a
// text costs far more than drawing it.
#pragma once
#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/picture.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace draw {

// Layouts are found by what decides them (the words as far as the box can
// show them, see text_box.h; font size, weight, alignment and box), never by
// the shape that asked, and the least recently used go once there are more
// than the capacity. A shape asking again is known by what it was laid out
// from (the part of its words the cut reads, its size and box), so a text is
// cut and laid out once for as long as its definition and the scale stand,
// not on every tile and every frame; a shape whose words changed is laid out
// anew. All layouts share one Pango context that follows the cairo context's
// resolution and font options; when those change (a resized window, another
// kind of target) every layout is dropped.
class TextLayoutCache {
 public:
  static constexpr size_t kDefaultCapacity = 4096;
  explicit TextLayoutCache(size_t capacity = kDefaultCapacity);
  ~TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // The layout of the shape's text for drawing on cr, which must carry the
  // transform the text is drawn with. It stays valid until the next call.
  PangoLayout* get(cairo_t* cr, const engine::Shape& text);
  size_t size() const { return entries_.size(); }
  // Times a text was cut and looked up by its words, as against found by
  // the shape that asked: once per text while nothing changes.
  long long cuts() const { return cuts_; }

 private:
  struct Key {
    std::string text;
    double font_size, width, height;
    bool bold;
    engine::Align align;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    PangoLayout* layout;
    std::uint64_t serial;
  };
  // What a shape was last laid out from, and the layout it got.
  struct Source {
    std::string read;  // the part of its words that the cut reads
    double font_size, w, h;
    bool bold;
    engine::Align align;
    std::uint64_t serial;  // of the entry; gone when the entry is
    bool stands_for(const engine::Shape& s) const;
  };
  using Entries = std::list<Entry>;

  PangoContext* context(cairo_t* cr);
  Entries::iterator lay_out(PangoContext* pango, const engine::Shape& s);
  void remember(const engine::Shape& s, std::uint64_t serial);
  void clear();

  size_t capacity_;
  PangoContext* pango_ = nullptr;  // made with the first text
  std::array<double, 4> linear_{};  // the scale part of the transform laid out for
  cairo_font_options_t* target_options_ = nullptr;  // the target's, laid out for
  Entries entries_;  // most recently used first
  std::unordered_map<Key, Entries::iterator, KeyHash> index_;
  std::unordered_map<std::uint64_t, Entries::iterator> by_serial_;
  std::unordered_map<const engine::Shape*, Source> sources_;
  std::uint64_t next_serial_ = 1;
  long long cuts_ = 0;
};

}  // namespace draw

#include "draw/text_layout_cache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "draw/font_set.h"
#include "draw/text_box.h"

namespace draw {
namespace {

// Shapes remembered per layout kept, at most, before those whose layout is
// gone are forgotten: a module left behind leaves shapes that never ask again.
constexpr size_t kSourcesPerEntry = 2;

PangoAlignment pango_alignment(engine::Align a) {
  switch (a) {
    case engine::Align::Left: return PANGO_ALIGN_LEFT;
    case engine::Align::Right: return PANGO_ALIGN_RIGHT;
    case engine::Align::Center: break;
  }
  return PANGO_ALIGN_CENTER;
}

double box_side(double v) { return v > 0 ? v : 0; }

}  // namespace

size_t TextLayoutCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(std::hash<double>()(k.font_size));
  mix(std::hash<double>()(k.width));
  mix(std::hash<double>()(k.height));
  mix(static_cast<size_t>(k.bold) << 4 | static_cast<size_t>(k.align));
  return h;
}

// The same size, box, weight and alignment (compared as the layout's key
// compares them), and the same bytes where the cut reads.
bool TextLayoutCache::Source::stands_for(const engine::Shape& s) const {
  return font_size == s.font_size && w == box_side(s.w) && h == box_side(s.h) && bold == s.bold &&
         align == s.align && words_read(s) == read;
}

TextLayoutCache::TextLayoutCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

TextLayoutCache::~TextLayoutCache() {
  clear();
  if (pango_) g_object_unref(pango_);
  if (target_options_) cairo_font_options_destroy(target_options_);
}

void TextLayoutCache::clear() {
  for (Entry& e : entries_) g_object_unref(e.layout);
  entries_.clear();
  index_.clear();
  by_serial_.clear();
  sources_.clear();
}

PangoContext* TextLayoutCache::context(cairo_t* cr) {
  if (!pango_) {
    // Set up for cr below, at the first change of scale and target.
    pango_ = pango_font_map_create_context(course_font_map());
    // Unhinted metrics and unrounded glyph positions lay text out the same
    // at every scale, so a line wraps alike in a small window and full screen.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango_, FALSE);
  }
  // Pango takes the scale and the target's font options from cr, and marks
  // its context changed on every update even when they are the same. Only a
  // real change is passed on, and it drops the layouts made for the old state.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  std::array<double, 4> linear{m.xx, m.yx, m.xy, m.yy};
  cairo_font_options_t* target_options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), target_options);
  if (linear != linear_ || !target_options_ || !cairo_font_options_equal(target_options, target_options_)) {
    pango_cairo_update_context(cr, pango_);
    clear();
    linear_ = linear;
    std::swap(target_options, target_options_);
  }
  if (target_options) cairo_font_options_destroy(target_options);
  return pango_;
}

PangoLayout* TextLayoutCache::get(cairo_t* cr, const engine::Shape& s) {
  PangoContext* pango = context(cr);
  if (auto seen = sources_.find(&s); seen != sources_.end() && seen->second.stands_for(s)) {
    if (auto found = by_serial_.find(seen->second.serial); found != by_serial_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second->layout;
    }
  }
  auto entry = lay_out(pango, s);
  remember(s, entry->serial);
  return entry->layout;
}

void TextLayoutCache::remember(const engine::Shape& s, std::uint64_t serial) {
  // Forgetting leaves room for as many shapes again at least, so that the
  // sweep costs each shape remembered no more than once.
  size_t most = kSourcesPerEntry * capacity_;
  if (sources_.size() >= most) {
    std::erase_if(sources_, [&](const auto& seen) { return !by_serial_.contains(seen.second.serial); });
    if (sources_.size() > most / 2) sources_.clear();
  }
  sources_[&s] = {std::string(words_read(s)), s.font_size, box_side(s.w), box_side(s.h), s.bold, s.align, serial};
}

TextLayoutCache::Entries::iterator TextLayoutCache::lay_out(PangoContext* pango, const engine::Shape& s) {
  ++cuts_;
  Key key{words_as_the_fonts_show_them(words_to_lay_out(s)), s.font_size, box_side(s.w), box_side(s.h), s.bold, s.align};
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second;
  }

  PangoLayout* layout = pango_layout_new(pango);
  pango_layout_set_alignment(layout, pango_alignment(s.align));
  pango_layout_set_text(layout, key.text.data(), static_cast<int>(key.text.size()));
  auto set_size = [&](double size) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, kFontFamily);
    pango_font_description_set_weight(font, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size is in user units, which are stage pixels here.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
  };
  set_size(s.font_size);
  if (key.width > 0) {
    // Lines break between words. A text that does not fit its box is set
    // smaller, down to about half its size, rather than split inside a word;
    // only then are words broken.
    pango_layout_set_width(layout, pango_units_from_double(key.width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    auto fits = [&] {
      PangoRectangle logical;
      pango_layout_get_extents(layout, nullptr, &logical);
      bool wide = pango_units_to_double(logical.width) > key.width + 0.5;
      bool tall = key.height > 0 && pango_units_to_double(logical.height) > key.height + 0.5;
      return !wide && !tall;
    };
    double size = s.font_size;
    while (!fits() && size > s.font_size * 0.55) {
      size *= 0.9;
      set_size(size);
    }
    if (!fits()) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }

  if (entries_.size() >= capacity_) {
    index_.erase(entries_.back().key);
    by_serial_.erase(entries_.back().serial);
    g_object_unref(entries_.back().layout);
    entries_.pop_back();
  }
  entries_.push_front({std::move(key), layout, next_serial_++});
  index_.emplace(entries_.front().key, entries_.begin());
  by_serial_.emplace(entries_.front().serial, entries_.begin());
  return entries_.begin();
}

}  // namespace draw

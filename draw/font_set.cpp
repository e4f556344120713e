#include "draw/font_set.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string_view>

namespace draw {
namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// The system's configuration (its rules for hinting, smoothing and
// emboldening) with none of its fonts but the named ones; null when none
// of them can be read.
FcConfig* named_fonts_config() {
  FcConfig* config = FcInitLoadConfig();
  if (!config) return nullptr;
  bool any = false;
  for (const char* file : kFontFiles)
    any = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file)) || any;
  if (!any) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

// The characters any of the config's own fonts has; null when it has none.
FcCharSet* coverage_of(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
  if (!fonts) return nullptr;
  FcCharSet* all = FcCharSetCreate();
  for (int i = 0; i < fonts->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch) FcCharSetMerge(all, has, nullptr);
  }
  return all;
}

class FontSet {
 public:
  FontSet() {
    FcConfig* config = named_fonts_config();
    if (!config) return;
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (map_) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config);
      coverage_ = coverage_of(config);
    }
    FcConfigDestroy(config);  // the map holds its own reference
  }
  ~FontSet() {
    if (coverage_) FcCharSetDestroy(coverage_);
    if (map_) g_object_unref(map_);
  }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  PangoFontMap* map() const { return map_ ? map_ : pango_cairo_font_map_get_default(); }
  // Whether c prints as a glyph of the named fonts; true for every c when
  // the system's fonts stand in.
  bool has(gunichar c) const { return !coverage_ || FcCharSetHasChar(coverage_, c); }

 private:
  PangoFontMap* map_ = nullptr;
  FcCharSet* coverage_ = nullptr;
};

const FontSet& font_set() {
  thread_local FontSet fonts;
  return fonts;
}

constexpr gunichar kBox = 0x25A1;  // WHITE SQUARE

// Whether Pango shows c as a glyph or a box when no font has it: not a
// space, a line or paragraph break, a control, a format character or one
// of no width.
bool prints(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
    case G_UNICODE_SPACE_SEPARATOR:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_SURROGATE: return false;
    default: return !g_unichar_iszerowidth(c);
  }
}

}  // namespace

PangoFontMap* course_font_map() { return font_set().map(); }

std::string with_lacking_characters_as_boxes(std::string words) {
  const FontSet& fonts = font_set();
  if (!fonts.has(kBox)) return words;
  auto lacks = [&](const char* p) {
    gunichar c = g_utf8_get_char(p);
    return !fonts.has(c) && prints(c);
  };
  const char* end = words.data() + words.size();
  const char* p = words.data();
  while (p < end && !lacks(p)) p = g_utf8_next_char(p);
  if (p == end) return words;
  char box[6];
  std::string_view as_box(box, g_unichar_to_utf8(kBox, box));
  std::string out(words.data(), static_cast<std::size_t>(p - words.data()));
  for (const char* next; p < end; p = next) {
    next = g_utf8_next_char(p);
    if (lacks(p)) out += as_box;
    else out.append(p, static_cast<std::size_t>(next - p));
  }
  return out;
}

}  // namespace draw

#include "draw/font_set.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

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

// The named fonts' configuration and what they cover, read once for the
// process and kept for it (a configuration may be shared between threads);
// both null when none of the fonts can be read.
struct NamedFonts {
  FcConfig* config = named_fonts_config();
  FcCharSet* coverage = config ? coverage_of(config) : nullptr;
};

const NamedFonts& named_fonts() {
  static const NamedFonts fonts;
  return fonts;
}

// A thread's font map on the named fonts' configuration.
class FontMap {
 public:
  FontMap() {
    if (FcConfig* config = named_fonts().config) {
      map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
      if (map_) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config);
    }
  }
  ~FontMap() {
    if (map_) g_object_unref(map_);
  }
  FontMap(const FontMap&) = delete;
  FontMap& operator=(const FontMap&) = delete;
  PangoFontMap* get() const { return map_ ? map_ : pango_cairo_font_map_get_default(); }

 private:
  PangoFontMap* map_ = nullptr;
};

// Whether c prints as a glyph of the named fonts; true for every c when
// the system's fonts stand in.
bool fonts_have(gunichar c) {
  const FcCharSet* coverage = named_fonts().coverage;
  return !coverage || FcCharSetHasChar(coverage, c);
}

constexpr gunichar kBox = 0x25A1;  // WHITE SQUARE
constexpr std::string_view kAsText = "\ufe0e";  // VARIATION SELECTOR-15: shown as text, not as emoji

// Characters shown as emoji unless a variation selector says otherwise
// (Unicode's Emoji_Presentation), but for the regional indicators, which
// pair into flags. Pango sets each run of them apart from the words around.
constexpr std::pair<gunichar, gunichar> kShownAsEmoji[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335},
    {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7},
    {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C}, {0x1FA80, 0x1FA88},
    {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8}, {0x1FAF0, 0x1FAF8},
};

bool shows_as_emoji(gunichar c) {
  auto after = std::upper_bound(std::begin(kShownAsEmoji), std::end(kShownAsEmoji), c,
                                [](gunichar v, const auto& range) { return v < range.first; });
  return after != std::begin(kShownAsEmoji) && c <= std::prev(after)->second;
}

bool is_variation_selector(gunichar c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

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

PangoFontMap* course_font_map() {
  thread_local FontMap map;
  return map.get();
}

std::string words_as_the_fonts_show_them(std::string words) {
  if (!named_fonts().coverage || !fonts_have(kBox)) return words;
  char box[6];
  const std::string_view as_box(box, g_unichar_to_utf8(kBox, box));
  std::string out;
  out.reserve(words.size());
  const char* end = words.data() + words.size();
  bool changed = false;
  for (const char* p = words.data(), *next; p < end; p = next) {
    next = g_utf8_next_char(p);
    gunichar c = g_utf8_get_char(p);
    if (!fonts_have(c) && prints(c)) {
      out += as_box;
      changed = true;
      continue;
    }
    out.append(p, static_cast<std::size_t>(next - p));
    if (shows_as_emoji(c) && !(next < end && is_variation_selector(g_utf8_get_char(next)))) {
      out += kAsText;
      changed = true;
    }
  }
  return changed ? out : words;
}

}  // namespace draw

// The fonts texts are set in, named by their files: DejaVu Sans and its bold
// (Debian's fonts-dejavu-core), with the system's rules for rendering them,
// and no other font. No text sends Pango through the system's fonts for a
// character these lack: it shows as a box, a glyph of theirs, so that a text
// in scripts the course does not use (emoji, rare scripts) costs about what
// plain words do, and looks the same on every machine.
#pragma once
#include <string>

typedef struct _PangoFontMap PangoFontMap;

namespace draw {

inline constexpr const char* kFontFamily = "DejaVu Sans";

// The font map holding the named fonts, one per thread as Pango's own
// default is; Pango's default font map, with every font of the system, when
// none of the named files can be read.
PangoFontMap* course_font_map();

// The words with each printing character that the named fonts lack put as
// a white square, which they have: left to Pango, such a character would
// show as a box of its code's digits, which costs many glyphs to draw.
// Unchanged when the system's fonts stand in for the named ones.
std::string with_lacking_characters_as_boxes(std::string words);

}  // namespace draw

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

// The words as the named fonts show them, for the same pixels at a fraction
// of the cost: each printing character they lack put as a white square,
// which they have (left to Pango, it would show as a box of its code's
// digits, which costs many glyphs to draw), and each emoji they have marked
// to show as text, which is how they draw it anyway (left to Pango, each run
// of emoji would be laid out and drawn apart from the words around it).
// Unchanged when the system's fonts stand in for the named ones.
std::string words_as_the_fonts_show_them(std::string words);

}  // namespace draw

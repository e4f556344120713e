// What of a text its box can show. A text is laid out only as far as its
// box could ever show it, so that laying it out costs what its box holds,
// not what its file holds; and it is drawn clipped to its box.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/picture.h"

namespace draw {

// The most a text shape's box can show, by a wide margin: lines an em
// tall, of characters a little narrower than the narrowest the font prints,
// set at the text's smallest (the layout shrinks a text that does not fit
// to about half its size, no further), and a line more cut at either edge.
// Characters are counted at a legible size at least (kLegibleSize): what a
// smaller text shows past that could not be read, so a text of size 1 costs
// what one of a legible size does. A side of no length, or longer than the
// stage's, counts as the stage's, which is the most it can show.
inline constexpr double kLegibleSize = 6;  // stage pixels: the smallest em characters are counted at
struct TextCapacity {
  std::size_t lines = 0, per_line = 0, characters = 0;
};
TextCapacity text_capacity(const engine::Shape& text);

// The words of a text shape as they are laid out: valid UTF-8 (bad bytes
// replaced), the marks that combine with one letter cut past
// kMostMarksInARow (the most Unicode's stream-safe text has in a row), cut
// after the most characters its box can show and before the line break that
// would begin a line more than it can show, and a word of several of its
// longest lines given places to break, never between a letter and its
// marks. Only as much of the words as that is read: the first bytes that
// could hold the characters the box can show, marks cut included.
inline constexpr std::size_t kMostMarksInARow = 30;
std::string words_to_lay_out(const engine::Shape& text);
// The part of a text shape's words that words_to_lay_out reads: what it
// gives follows from that part, the size and the box alone.
std::string_view words_read(const engine::Shape& text);

// The box a text shape draws in, in its own coordinates: its box grown by a
// margin for glyphs that reach past their advance or line, and without
// bounds along a side of no length.
engine::Rect text_clip_box(const engine::Shape& text);

// Clips cr to the pixels a box (in the current user coordinates) touches,
// rounded out to whole pixels, so that every pixel inside is drawn as it
// would be without the clip.
void clip_to_pixels_of(cairo_t* cr, const engine::Rect& box);

}  // namespace draw

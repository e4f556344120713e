// What makes one stage of a module unreadable, as it is drawn now:
//   - a text whose ink lies under the ink of anything drawn after it: a
//     panel, a picture, a card, a mark, a control, another text;
//   - two cards of which neither holds the other drawn over each other, the
//     later not standing wholly on the earlier;
//   - a card out of the panel that holds it;
//   - a text cut by its own box (its ink as laid out passes the box it is
//     drawn clipped to), or whose ink runs off the stage or out of its own
//     panel.
//
// Ink is the pixels a drawing covers at least a quarter of, drawn at one
// pixel a stage unit (draw/ink_mask.h); a shape filled see-through (a
// highlight) hides what is beneath with its outline alone. Cards, marks and
// controls are as stage_drawing.h says; a piece of the page is a card with
// all it holds but the cards inside it, or else one object's own drawing.
//
// The stated exceptions, pieces that hide a text wholly (every ink pixel of
// it) by design and stand for it, so that nothing else over that text is a
// fault either:
//   - a section tab over another section tab (the lesson stacks its tabs
//     and shows the top one, whole and readable);
//   - a piece that shows the same words itself (a highlight card over its
//     own word, a number button over the number it leaves behind when it
//     hides);
//   - an answer filling the slot it belongs in: a mark lying wholly on a
//     drop target, over the placeholder words of the target.
// Nor is a strike-through: a thin line of a text's own picture drawn
// across its letters and within them, which crosses them out and leaves
// them readable.
// Two section tabs never count as cards lying over each other.
//
// A text's panel is the last rectangle drawn before it in the same picture
// that holds the centre of the text's box (looked for among the 64 drawn
// last before it). A card's panel is the last opaque rectangle drawn before
// it, by what holds it or by a piece that is no card, that holds the
// card's centre and is larger than the card.
#pragma once
#include <string>
#include <vector>

#include "check/stage_drawing.h"
#include "draw/ink_mask.h"
#include "engine/object.h"

namespace check {

// Tolerances: anything may touch a text, or a card another card, in at most
// this many ink pixels, where every letter stays readable; a text's ink may
// pass its box's, the stage's or its panel's edge by at most kEdgeSlack
// stage pixels, the smoothing of its glyphs; two cards may meet, and a card
// pass its panel's edge, by at most kTouch stage pixels.
inline constexpr long kMaxCoveredPixels = 4;
inline constexpr double kEdgeSlack = 1;
inline constexpr double kTouch = 2;
// A page where more pairs than this (a text and what lies over it, two
// cards) meet is reported as too crowded to check, before any pair is
// compared; so is a page where finding and comparing the pairs would look
// at more boxes and items than kMaxVisitsPerPage.
inline constexpr long kMaxPairsPerPage = 2000;
inline constexpr long kMaxVisitsPerPage = 4'000'000;

struct LayoutFault {
  int line = 0;  // of the module file: the text, or the object that covers or runs out
  std::string what;
};

// Every fault of the stage drawn under `root`: the texts that run off or out
// first, then what covers words, in drawing order.
std::vector<LayoutFault> find_layout_faults(const engine::Object& root, draw::InkMasks& ink);

}  // namespace check

// What makes one stage of a module unreadable, as it is drawn now:
//   - a control or a mark whose ink lies over the ink of a text drawn
//     beneath it, and
//   - a text whose ink runs off the stage or out of its own panel.
//
// Ink is the pixels a drawing covers at least a quarter of, drawn at one
// pixel a stage unit (draw/ink_mask.h). A control takes the mouse: a button,
// or a clip with a mouse handler; a mark is as stage_drawing.h says. A
// covering object's ink is
// its picture, its drawing layer and all it holds but the controls and
// marks inside it, which are judged on their own. A control that hides a
// text wholly, every ink pixel of it, stands for that text when the text is
// another control's (stacked controls: the page shows the top one alone,
// whole and readable; which of two stacked section tabs is on top is the
// lesson's to choose) or when the control shows the same words itself; that
// is no fault, nor is anything else over a text a control stands for.
//
// A text's panel is the last rectangle drawn before it in the same picture
// that holds the centre of the text's box (looked for among the 64 drawn
// last before it).
#pragma once
#include <string>
#include <vector>

#include "check/stage_drawing.h"
#include "draw/ink_mask.h"
#include "engine/object.h"

namespace check {

// Tolerances: a control or mark may touch a text in at most this many ink
// pixels, where every letter stays readable; a text's ink may pass the
// stage's or its panel's edge by at most this many stage pixels, the
// smoothing of its glyphs.
inline constexpr long kMaxCoveredPixels = 4;
inline constexpr double kEdgeSlack = 1;
// A page where more texts than this meet controls or marks is reported as
// too crowded to check, before any pair is compared; so is a page where
// finding those pairs looks at more boxes than kMaxVisitsPerPage.
inline constexpr long kMaxPairsPerPage = 2000;
inline constexpr long kMaxVisitsPerPage = 4'000'000;

struct LayoutFault {
  int line = 0;  // of the module file: the covering object, or the text's class
  std::string what;
};

// Every fault of the stage drawn under `root`: the texts that run off or out
// first, then what covers words, in drawing order.
std::vector<LayoutFault> find_layout_faults(const engine::Object& root, draw::InkMasks& ink);

}  // namespace check

// Tracing pad: follows the mouse in the whole window (window listeners
// onDrawReady, onDraw, onDrawStop, wired on frame 1) and draws red 2-pixel
// strokes into its own drawing layer at the pointer's stage coordinates.
//
//   kind: tracing_pad
//   letters: "Aa Bb"         the letters to trace, drawn pale on the pad
//   size: [w, h]             the pad's picture (default 500 x 200)
//   guide: tea_1             a child hidden at every press (optional)
//
//   kind: tracing_holder     two frames: frame 1 wires the eraser, frame 2
//                            stops and holds a fresh pad
//   eraser: {button: remove_1, handler: fl_ClickToGoToAndPlayFromFrame_10, at: [x, y], caption}
//   pad: {name: trac, class: trac_57, at: [0, 0]}
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_tracing_pad(engine::KindRegistry& kinds);
}

// Sound toggle: a two-frame clip, pause button on frame 1, play button on
// frame 2; each frame wires its button and stops the toggle, and each button
// moves the toggle to the other frame.
//
//   kind: sound_toggle
//   pause: {button: button_1, handler: fl_ClickToGoToAndPlayFromFrame, at: [0, 0]}
//   play:  {button: button_2, handler: fl_ClickToGoToAndPlayFromFrame_2}
//   pauses: [parent, snd1]    stopped by pause and played by play, in this
//                             order: "parent" is the parent's own timeline,
//                             any other name a child of the parent
//                             (default [snd1]; [] switches only the toggle)
//   reversed: {file: "snd/…", field: 1}   pause stops all sounds and plays
//                             the file, play stops all sounds (no pauses)
//   reversed: {file: "snd/…", handler: fl_ClickToPlayStopSound}   the same,
//                             with the sound in a handler of its own wired
//                             before the move, playing while fl_ToPlay (set
//                             on frame 1) holds, into fl_SC
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_sound_toggle(engine::KindRegistry& kinds);
}

// Instruction clip: plays a short animation once, stops on its cue frame and
// speaks one instruction there (most stop all sounds on the frame before).
//
//   kind: instruction
//   cue: {frame: 19, file: "snd/…", field: 2, stop_all_before: true}
//   rest: 62            resting frame after the cue (later-stop form; default: the cue frame)
//   replay_button: {button: btn_1, handler: fl_…, to: "a"}   wired on the cue frame
//   caption: "Do activity A in your textbook"
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_instruction_clip(engine::KindRegistry& kinds);
}

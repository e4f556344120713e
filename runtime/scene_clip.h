// Scene clip: an animation that plays by itself when placed, narrated by
// cues on its own frames, ending on a stop, most with a replay button.
//
//   kind: scene
//   stop: 496                    final stop frame F
//   stop_all_first: true         frame 1 stops all sounds
//   cues: [{frame: 11, file: "snd/…", field: 1, stop_all_before: true}, …]
//   replay_button: {button: button_15, handler: fl_…_53, to: "q", frame: 496, action: play}
//           (or a list of such buttons; frame defaults to F)
//   start_button: {button: btn_1, handler: fl_…, to: "play"}   frame 1 wires it and stops
//   trailing_stop: true          frame F+1 stops as well
//   caption: "…"
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_scene_clip(engine::KindRegistry& kinds);
}

// Sound buttons: buttons whose click plays one file of "snd/" through a
// handler of the fl_ClickToPlayStopSound family, with its flag fl_ToPlay…
// (true from the wiring) and playback slot fl_SC…, named by the handler's
// suffix. Built on the reveal button panel (see reveal_button.h); a button
// entry's usual keys here:
//   button, handler: fl_ClickToPlayStopSound_2, sound: "snd/…", at, caption,
//   wire (its wiring frame), play_stop: true (every second click stops the
//   playback), stop_all: true (stop all sounds before playing)
// Talking heads: the button's handler restarts the lip clips and the sound
// goes to sound_handler (sound_first orders them, sound_wire wires it earlier):
//   lips: [mc1, girl_lip]    started from frame 2, in this order
// The clip entry's stops, stop_all_frames and cues give the head its
// animation; blink: hides a hint on every click.
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_sound_button(engine::KindRegistry& kinds);
}

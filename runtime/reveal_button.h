// Reveal buttons, and the button panel that reveal, choice and sound button
// clips are built on: buttons wired on frames of the clip's own timeline,
// each click starting a clip at a fixed frame, hiding and showing clips and
// playing one sound.
//
//   kind: reveal
//   wire: 1                  default wiring frame of the buttons
//   stops: [1]               frames that stop the clip (default: the wiring
//                            frame; [] for a panel that keeps playing)
//   stop_all_frames: [14]    frames that stop all sounds
//   cues: [{frame, file, field, stop_all_before}]
//   blink: blink             the hint every button hides (parent.blink for
//                            cards and switchers); blink_at: [x, y] places
//                            the default pulsing hint under that name
//   hide_first: [right, …]   hidden on the wiring frame before the wiring
//   jump_parent: {frame: 6, to: "Sc2"}   (or a list) jumps the parent and plays it
//   buttons:
//     - button: b1           instance name
//       handler: fl_ClickToGoToAndPlayFromFrame
//       at: [x, y], caption: "cat", class: C, size: [w, h], frames: [from, to]
//       wire: 10             this button's wiring frame
//       start: m1            clip started: a child, or self
//       from: 2              its frame (or label); action: play | stop
//       answer: {at: [x, y], mark: tick|cross|happy|sad|word|none, word: "cat", stop: 12}
//                            makes and places the started answer clip
//       also: [ans_02]       further clips started from frame 2
//       hide_self: true      hide the clicked button (panel default: hide_self)
//       hide: [truvi_1], show: [m1], hides_blink: false (leave the hint)
//       stop_all: true       stop all sounds before the sound
//       sound: "snd/one.mp3" or statement: true|false ("snd/true.mp3"/"snd/false.mp3")
//       slot: fl_SC          field for the playback
//       play_stop: true      every second click stops the playback (flag:
//                            fl_ToPlay…, slot: fl_SC… name the fields)
//       sound_handler: fl_ClickToPlayStopSound_2   a second handler that plays
//                            the sound (flag fl_ToPlay_2, slot fl_SC_2, true
//                            from its wiring); sound_first, sound_wire
#pragma once
#include "engine/kinds.h"
#include "runtime/button_panel_plan.h"
#include "runtime/kind_class.h"

namespace runtime {

// Builds the panel `plan` describes into `b`: its timeline, its buttons with
// their handlers and wiring, and the answer clips they make.
void build_button_panel(activity::KindClass& b, const PanelPlan& plan, engine::KindOutput& out);

void register_reveal_button(engine::KindRegistry& kinds);

}  // namespace runtime

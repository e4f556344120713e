#include "runtime/reference_classes.h"

#include <string>

#include "engine/build.h"
#include "runtime/activity_pictures.h"

namespace runtime {

void register_reference_classes(engine::KindRegistry& kinds) {
  // Defaults that any activity may place: a pulsing blink hint, and answer
  // clips showing a tick, a cross, a happy and a sad face.
  engine::build::ClassBuilder blink("blink_hint");
  blink.set_frames(12);
  blink.picture(activity_pictures::blink(12));
  kinds.add_shared_class(blink.finish());
  kinds.add_shared_class("tick_answer", "kind: answer_clip\nmark: tick\n");
  kinds.add_shared_class("cross_answer", "kind: answer_clip\nmark: cross\n");
  kinds.add_shared_class("happy_answer", "kind: answer_clip\nmark: happy\n");
  kinds.add_shared_class("sad_answer", "kind: answer_clip\nmark: sad\n");

  // Instruction that never stops all sounds: stop, then cue, on frame 19.
  kinds.add_shared_class("text_lastcopy2_54", R"(
kind: instruction
cue: {frame: 19, file: "snd/do_activity_a_from_ur_texbook.mp3", field: 3, stop_all_before: false}
caption: "Do activity A in your textbook"
)");

  // Sound toggles: snd1 alone, and the parent's timeline with snd1.
  kinds.add_shared_class("Audiocopy2_26", R"(
kind: sound_toggle
pause: {button: button_1, handler: fl_ClickToGoToAndPlayFromFrame}
play: {button: button_2, handler: fl_ClickToGoToAndPlayFromFrame_2}
targets: [snd1]
)");
  kinds.add_shared_class("Symbol1copy2_33", R"(
kind: sound_toggle
pause: {button: button_15, handler: fl_ClickToGoToAndPlayFromFrame_54}
play: {button: button_16, handler: fl_ClickToGoToAndPlayFromFrame_55}
targets: [parent, snd1]
)");
  // Jump button to the parent's "ssa"; it wires on frame 1 and does not stop.
  kinds.add_shared_class("Symbol23_50", R"(
kind: jump_button
button: reloadBtn1
handler: fl_ClickToGoToAndPlayFromFrame_3
to: ssa
)");

  // The tracing pad and its holder with the eraser button.
  kinds.add_shared_class("trac_57", "kind: tracing_pad\nletters: \"Aa Bb Cc\"\n");
  kinds.add_shared_class("trace_1_55", R"(
kind: tracing_holder
eraser: {button: remove_1, handler: fl_ClickToGoToAndPlayFromFrame_10, at: [520, 0]}
pad: {name: trac, class: trac_57, at: [0, 0]}
)");
  // Drag sorter of six items, each with one target and one answer clip.
  kinds.add_shared_class("Symbol3copy_24", R"(
kind: drag_sorter
setup: 129
items:
  - {name: item_a, target: hit_1, answers: [ans_1], at: [40, 470], word: "a"}
  - {name: item_b, target: hit_2, answers: [ans_2], at: [160, 470], word: "b"}
  - {name: item_c, target: hit_3, answers: [ans_3], at: [280, 470], word: "c"}
  - {name: item_d, target: hit_4, answers: [ans_4], at: [400, 470], word: "d"}
  - {name: item_e, target: hit_5, answers: [ans_5], at: [520, 470], word: "e"}
  - {name: item_f, target: hit_6, answers: [ans_6], at: [640, 470], word: "f"}
targets:
  - {name: hit_1, at: [30, 120]}
  - {name: hit_2, at: [150, 120]}
  - {name: hit_3, at: [270, 120]}
  - {name: hit_4, at: [390, 120]}
  - {name: hit_5, at: [510, 120]}
  - {name: hit_6, at: [630, 120]}
answers:
  - {name: ans_1, at: [95, 260], mark: tick}
  - {name: ans_2, at: [215, 260], mark: tick}
  - {name: ans_3, at: [335, 260], mark: tick}
  - {name: ans_4, at: [455, 260], mark: tick}
  - {name: ans_5, at: [575, 260], mark: tick}
  - {name: ans_6, at: [695, 260], mark: tick}
)");
  // Snapping matcher: d_1 … d_3 onto mov_1 … mov_3, replay from frame 1.
  kinds.add_shared_class("Symbol3copy2_47", R"(
kind: snapping_matcher
items:
  - {name: d_1, at: [80, 450], word: "1"}
  - {name: d_2, at: [330, 450], word: "2"}
  - {name: d_3, at: [580, 450], word: "3"}
targets:
  - {name: mov_1, at: [80, 150]}
  - {name: mov_2, at: [330, 150]}
  - {name: mov_3, at: [580, 150]}
replay: {button: reloadBtn, handler: fl_ClickToGoToAndPlayFromFrame_53, to: 1, at: [740, 20]}
)");
  // Counting matcher: intro on frame 1, set-up on frame 2, "play" after the third hit.
  kinds.add_shared_class("all_nai_109", "kind: step_clip\nwait: false\njump: 71\nto: 2\nword: \"Drag the words!\"\n");
  kinds.add_shared_class("drag_106", R"(
kind: drag_matcher
frames: 25
labels: {play: 3}
setup: 2
count: {total: 3, label: play}
scripts: {1: [stop], 25: [stop]}
items:
  - {name: item_a, answers: [ans_1, ans_01], at: [80, 460], word: "1", frames: [2, 25]}
  - {name: item_b, answers: [ans_2, ans_02], at: [330, 460], word: "2", frames: [2, 25]}
  - {name: item_c, answers: [ans_3, ans_03], at: [580, 460], word: "3", frames: [2, 25]}
targets:
  - {name: hit_1, at: [70, 140], frames: [2, 25]}
  - {name: hit_2, at: [320, 140], frames: [2, 25]}
  - {name: hit_3, at: [570, 140], frames: [2, 25]}
answers:
  - {name: ans_1, at: [135, 260], mark: tick, frames: [2, 25]}
  - {name: ans_01, at: [135, 320], word: "1", frames: [2, 25]}
  - {name: ans_2, at: [385, 260], mark: tick, frames: [2, 25]}
  - {name: ans_02, at: [385, 320], word: "2", frames: [2, 25]}
  - {name: ans_3, at: [635, 260], mark: tick, frames: [2, 25]}
  - {name: ans_03, at: [635, 320], word: "3", frames: [2, 25]}
place:
  - {name: all_nai, class: all_nai_109, frames: 1, at: [300, 250]}
)");

  // Silent scene clips with a replay button to "a1" and a trailing stop.
  struct Silent {
    const char* cls;
    int stop;
    const char* button;
    const char* handler;
  };
  for (const Silent& c : {Silent{"Symbol2copy14_89", 139, "btn_2", "fl_ClickToGoToAndPlayFromFrame"},
                          Silent{"Symbol2copy20_116", 140, "button_2", "fl_ClickToGoToAndPlayFromFrame_2"},
                          Silent{"Symbol2copy22_143", 139, "button_2", "fl_ClickToGoToAndPlayFromFrame_2"},
                          Silent{"Symbol2copy24_170", 139, "button_1", "fl_ClickToGoToAndPlayFromFrame"}})
    kinds.add_shared_class(c.cls, std::string("kind: scene\nlabels: {a1: 2}\nstop: ") + std::to_string(c.stop) +
                                      "\ntrailing_stop: true\nreplay: {button: " + c.button + ", handler: " +
                                      c.handler + ", to: a1}\n");
  // The scene that waits on frame 1 for its start button.
  kinds.add_shared_class("Symbol2copy4_58", R"(
kind: scene
labels: {play: 2, end: 141}
start: {button: btn_1, handler: fl_ClickToGoToAndPlayFromFrame, to: play}
stop: 140
replay: {button: button_1, handler: fl_ClickToGoToAndStopAtFrame, to: end, action: stop, caption: "End"}
trailing_stop: true
)");
}

}  // namespace runtime

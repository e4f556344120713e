// Choice buttons: the options of one question, each with a fixed verdict.
// Built on the reveal button panel (see reveal_button.h for every key); an
// option adds:
//   right: true | false      its verdict; a wrong option never plays a sound
// and the clip entry adds defaults for its options:
//   right_answer: hpy_01     clip a right option starts (when it names no start)
//   wrong_answer: cry_01     clip a wrong option starts
//   right_sound: "snd/happy_snd.mp3"   sound of a right option that names none
//   right_answer_at / wrong_answer_at: [x, y]   place default happy/sad (or
//                            tick/cross with marks: ticks) answer clips
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_choice_buttons(engine::KindRegistry& kinds);
}

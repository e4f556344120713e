// Jump button: a clip holding one button whose click jumps the clip's parent
// to a fixed label and plays it.
//
//   kind: jump_button
//   button: reloadBtn1       the button's instance name
//   handler: fl_ClickToGoToAndPlayFromFrame_3
//   to: "ssa"                the parent's label
//   frame: 1                 the wiring frame (default 1)
//   wait: true               the wiring frame stops the clip (default true)
//   at: [0, 0], caption: "…", class: C, size: [w, h]
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_jump_button(engine::KindRegistry& kinds);
}

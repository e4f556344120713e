/*
 * Adds the activity clip kinds to the registry the caller passes in, handing it to one register
 * function from each included kind header in turn. It keeps no state of its own; a kind left out
 * of this list is not registered here.
 */
#include "runtime/activity_kinds.h"

#include "runtime/answer_clip.h"
#include "runtime/choice_buttons.h"
#include "runtime/drag_sorter.h"
#include "runtime/instruction_clip.h"
#include "runtime/jump_button.h"
#include "runtime/reference_classes.h"
#include "runtime/reveal_button.h"
#include "runtime/scene_clip.h"
#include "runtime/sound_button.h"
#include "runtime/sound_toggle.h"
#include "runtime/tracing_pad.h"

namespace runtime {

void register_activity_kinds(engine::KindRegistry& kinds) {
  register_instruction_clip(kinds);
  register_scene_clip(kinds);
  register_sound_toggle(kinds);
  register_jump_button(kinds);
  register_answer_clip(kinds);
  register_reveal_button(kinds);
  register_choice_buttons(kinds);
  register_sound_button(kinds);
  register_drag_sorter(kinds);
  register_tracing_pad(kinds);
  register_reference_classes(kinds);
}

}  // namespace runtime

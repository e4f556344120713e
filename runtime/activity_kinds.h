// The activity clip kinds: instruction and scene clips, toggles, jump
// buttons, reveal and choice buttons, answer and step clips, sound buttons,
// drag activities, tracing pads, and the runtime's shared classes.
#pragma once
#include "engine/kinds.h"

namespace runtime {

void register_activity_kinds(engine::KindRegistry& kinds);

}  // namespace runtime

// The shared classes of the runtime: activity clips that modules place by
// class name without defining them (instruction, toggles, jump button, scene
// clips, drag activities, tracing pad), and the default answer clips and
// blink hint that any activity may place. All but the blink hint are data,
// in runtime/shared_classes.yaml.
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_reference_classes(engine::KindRegistry& kinds);
}

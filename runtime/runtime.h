// The lesson runtime: every kind of clip that modules instantiate by name,
// and the shared classes that many modules place.
#pragma once
#include "engine/kinds.h"

namespace runtime {

// Registers every kind and shared class of the runtime.
void register_runtime(engine::KindRegistry& kinds);

}  // namespace runtime

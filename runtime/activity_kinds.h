#pragma once
#include "engine/kinds.h"

namespace runtime {

void register_activity_kinds(engine::KindRegistry& kinds);

}  // namespace runtime

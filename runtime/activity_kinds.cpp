#include "runtime/activity_kinds.h"

namespace runtime {

void register_activity_kinds(engine::KindRegistry& kinds) { (void)kinds; }

}  // namespace runtime

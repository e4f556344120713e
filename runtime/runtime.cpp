#include "runtime/runtime.h"

namespace runtime {

void register_runtime(engine::KindRegistry& kinds) { (void)kinds; }

}  // namespace runtime

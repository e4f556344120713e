#include "runtime/lesson_kinds.h"

namespace runtime {

void register_lesson_kinds(engine::KindRegistry& kinds) { (void)kinds; }

}  // namespace runtime

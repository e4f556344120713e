/*
 * Fills the registry by passing it to the lesson kinds, then the activity kinds.
 */
#include "runtime/runtime.h"

#include "runtime/activity_kinds.h"
#include "runtime/lesson_kinds.h"

namespace runtime {

void register_runtime(engine::KindRegistry& kinds) {
  register_lesson_kinds(kinds);
  register_activity_kinds(kinds);
}

}  // namespace runtime

/*
 * Registers the lesson kind, whose entry is read and checked into a complete plan before any of it
 * is expanded, and then the chrome panels.
 */
#include "runtime/lesson_kinds.h"

#include "runtime/chrome_panels.h"
#include "runtime/lesson_plan.h"
#include "runtime/lesson_timeline.h"

namespace runtime {

void register_lesson_kinds(engine::KindRegistry& kinds) {
  kinds.add_kind("lesson", [](const std::string& class_name, engine::EntryReader& entry, engine::KindOutput& out) {
    expand_lesson(read_lesson_plan(class_name, entry, out.budget()), engine::line_of(entry.node()), out);
  });
  register_chrome_panels(kinds);
}

}  // namespace runtime

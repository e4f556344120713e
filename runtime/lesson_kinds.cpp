#include "runtime/lesson_kinds.h"

#include "runtime/chrome_panels.h"
#include "runtime/lesson_plan.h"
#include "runtime/lesson_timeline.h"

namespace runtime {

void register_lesson_kinds(engine::KindRegistry& kinds) {
  kinds.add_kind("lesson", [](const std::string& class_name, const YAML::Node& entry, engine::KindOutput& out) {
    LessonPlan plan = read_lesson_plan(class_name, entry);
    LessonClasses classes = expand_lesson(plan, engine::line_of(entry));
    out.add_class(class_name, classes.timeline);
    for (auto& [name, node] : classes.helpers) out.add_class(name, node);
    for (auto& cls : classes.built) out.add_class(cls);
  });
  register_chrome_panels(kinds);
}

}  // namespace runtime

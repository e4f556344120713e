// Builds a lesson plan into the lesson timeline's class and the helper
// classes it places (navigator clips, tabs, start screen, button_15).
#pragma once
#include "engine/kinds.h"
#include "runtime/lesson_plan.h"

namespace runtime {

// Hands the timeline, with the module entry's own steps and handlers merged
// in, and its helper classes to `out`. `line` is the line of the entry.
void expand_lesson(const LessonPlan& plan, int line, engine::KindOutput& out);

}  // namespace runtime

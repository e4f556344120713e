// The slide navigator: `start`, and the clips Next (`nxt_btn`), Previous
// (`pre_btn`) and Replay (`reloadBtn`) that act as buttons. Their classes
// carry the hover labels on their own timelines; their handlers live on the
// lesson timeline.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/lesson_plan.h"

namespace runtime {

// Where the navigator stands on the stage (bottom right).
struct NavigatorLayout {
  double previous_x = 652, replay_x = 706, next_x = 760, y = 566;
};

// Class entries (YAML text) for the three navigator clips, by class name.
std::map<std::string, std::string> navigator_classes(const std::string& prefix);

// The navigator's handlers on the lesson timeline, as YAML text of one
// mapping entry each ("name: [steps]"). Jumps to labels the timeline lacks are
// left out: such a jump would change nothing and end the handler.
std::vector<std::string> navigator_handlers(const LessonPlan& plan);

// The set-up script of frame 1, as YAML flow steps.
std::vector<std::string> setup_steps(const LessonPlan& plan);

}  // namespace runtime

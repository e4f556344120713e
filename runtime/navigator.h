// The slide navigator: `start`, and the clips Next (`nxt_btn`), Previous
// (`pre_btn`) and Replay (`reloadBtn`) that act as buttons. Their classes
// carry the hover labels on their own timelines; their handlers live on the
// lesson timeline.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/definition.h"
#include "runtime/lesson_plan.h"

namespace runtime {

// Where the navigator stands on the stage (bottom right).
struct NavigatorLayout {
  double previous_x = 652, replay_x = 706, next_x = 760, y = 566;
};

// The classes of the three navigator clips: `<prefix>_next`,
// `<prefix>_previous` and `<prefix>_replay`.
std::vector<std::shared_ptr<engine::ClassDef>> navigator_classes(const std::string& prefix);

// The navigator's handlers on the lesson timeline, by name, in order. Jumps
// to labels the timeline lacks are left out: such a jump would change
// nothing and end the handler.
std::vector<std::pair<std::string, engine::Script>> navigator_handlers(const LessonPlan& plan);

// The set-up script of frame 1.
engine::Script setup_steps(const LessonPlan& plan);

}  // namespace runtime

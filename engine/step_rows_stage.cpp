// The steps on how an object stands on the stage: shown or hidden, where,
// on top of its siblings, with the hand cursor, dragged. Written as
//   show, hide, raise, hand_cursor, start_drag: PATH
//   set_position: {on: PATH, x: NUM, y: NUM}, x or y or both
//   stop_drag (bare)
#include <cmath>

#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Step show(const std::string& path) { return step_on(Op::Show, path); }
Step hide(const std::string& path) { return step_on(Op::Hide, path); }
Step raise(const std::string& path) { return step_on(Op::Raise, path); }
Step hand_cursor(const std::string& path) { return step_on(Op::HandCursor, path); }
Step start_drag(const std::string& path) { return step_on(Op::StartDrag, path); }
Step stop_drag() { return step_on(Op::StopDrag); }

Step set_position(const std::string& on, std::optional<NumberSource> x, std::optional<NumberSource> y) {
  Step s = step_on(Op::SetPosition, on);
  StepExtras& to = s.edit_extras();
  to.x = std::move(x);
  to.y = std::move(y);
  return s;
}

}  // namespace build

namespace {

template <bool shown>
bool run_show(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  obj->set_visible(shown);
  return true;
}

Step read_set_position(const yaml::Node& n, const StepReading&) {
  EntryReader e(n, "set_position");
  EntryValue on = e["on"].named("target"), x = e["x"], y = e["y"];
  e.finish();
  std::string target = on.text_or("");
  std::optional<NumberSource> to_x, to_y;
  if (x) to_x = read_number(x.node(), kPositionLiteral);
  if (y) to_y = read_number(y.node(), kPositionLiteral);
  return build::set_position(target, std::move(to_x), std::move(to_y));
}

std::optional<StepFault> check_set_position(const Step& s) {
  const StepExtras& to = s.extras();
  if (!to.x && !to.y) return StepFault{nullptr, "set_position needs x or y"};
  if (auto fault = position_fault(to.x, "x")) return fault;
  return position_fault(to.y, "y");
}

void set_position_names(const Step& s, StepNames& out) {
  out.path(s.path, s.line);
  out.number(s.extras().x, s.line);
  out.number(s.extras().y, s.line);
}

// A coordinate a field gives as no number leaves that coordinate as it is.
bool run_set_position(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  bool ok = true;
  const StepExtras& to = s.extras();
  double nx = to.x ? in.number(*to.x, ok) : obj->x;
  double ny = to.y ? in.number(*to.y, ok) : obj->y;
  if (!ok) return false;
  obj->set_position(std::isnan(nx) ? obj->x : nx, std::isnan(ny) ? obj->y : ny);
  return true;
}

// Rule 18: raise puts a child on top of its parent's children.
bool run_raise(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  if (Object* p = obj->parent) {
    if (p->children.raise(*obj)) obj->mark_changed();
    obj->raised = true;
  }
  return true;
}

bool run_hand_cursor(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  obj->hand_cursor = true;
  return true;
}

// Rule 18: a drag keeps the grasp offset and has no bounds.
bool run_start_drag(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  in.start_drag(*obj);
  return true;
}

bool run_stop_drag(Interpreter& in, const Step&) {
  in.stop_drag();
  return true;
}

}  // namespace

namespace rows {

extern const StepRow show{Op::Show, "show", nullptr, read_on<Op::Show, build::show>,
                          false, nullptr, path_names, run_show<true>};
extern const StepRow hide{Op::Hide, "hide", nullptr, read_on<Op::Hide, build::hide>,
                          false, nullptr, path_names, run_show<false>};
extern const StepRow set_position{Op::SetPosition, "set_position", nullptr, read_set_position,
                                  false, check_set_position, set_position_names, run_set_position};
extern const StepRow raise{Op::Raise, "raise", nullptr, read_on<Op::Raise, build::raise>,
                           false, nullptr, path_names, run_raise};
extern const StepRow hand_cursor{Op::HandCursor, "hand_cursor", nullptr, read_on<Op::HandCursor, build::hand_cursor>,
                                 false, nullptr, path_names, run_hand_cursor};
extern const StepRow start_drag{Op::StartDrag, "start_drag", nullptr, read_on<Op::StartDrag, build::start_drag>,
                                false, nullptr, path_names, run_start_drag};
extern const StepRow stop_drag{Op::StopDrag, "stop_drag", build::stop_drag, nullptr,
                               false, nullptr, nullptr, run_stop_drag};

}  // namespace rows

}  // namespace engine

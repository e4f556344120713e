// The steps that draw into a clip's drawing layer. Written as
//   move_to / line_to: {on: PATH, x: NUM, y: NUM, width: W, color: C}
// with width (line_to, 0 to 1000) and color optional.
#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Step move_to(const std::string& on, NumberSource x, NumberSource y) {
  Step s = step_on(Op::MoveTo, on);
  StepExtras& pen = s.edit_extras();
  pen.x = std::move(x);
  pen.y = std::move(y);
  return s;
}

Step line_to(const std::string& on, NumberSource x, NumberSource y, double width, Color color) {
  Step s = step_on(Op::LineTo, on);
  StepExtras& pen = s.edit_extras();
  pen.x = std::move(x);
  pen.y = std::move(y);
  pen.width = width;
  pen.color = color;
  return s;
}

}  // namespace build

namespace {

constexpr double kMaxLineWidth = 1000;

// A pen step lacking x or y reads as one without the numbers, which its
// check refuses.
template <Op op>
Step read_pen(const yaml::Node& n, const StepReading&) {
  const char* word = step_row(op).word;
  EntryReader e(n, word);
  EntryValue on = e["on"].named("target"), x = e["x"], y = e["y"], width = e["width"], color = e["color"];
  e.finish();
  Step s = step_on(op, on.text_or(""));
  if (!x || !y) return s;
  StepExtras& pen = s.edit_extras();
  pen.x = read_number(x.node(), kPositionLiteral);
  pen.y = read_number(y.node(), kPositionLiteral);
  pen.width = width.number_or(pen.width, -1e300, 1e300);
  pen.color = color.colour_or(pen.color);
  return s;
}

template <Op op>
std::optional<StepFault> check_pen(const Step& s) {
  const StepExtras& pen = s.extras();
  if (!pen.x || !pen.y) return StepFault{nullptr, std::string(step_row(op).word) + " needs x and y"};
  if (auto fault = position_fault(pen.x, "x")) return fault;
  if (auto fault = position_fault(pen.y, "y")) return fault;
  if (!(pen.width >= 0 && pen.width <= kMaxLineWidth)) return StepFault{"width", "width must be from 0 to 1000"};
  return std::nullopt;
}

void pen_names(const Step& s, StepNames& out) {
  out.path(s.path, s.line);
  out.number(s.extras().x, s.line);
  out.number(s.extras().y, s.line);
}

// Rule 19: lines go into the clip's drawing layer, beneath its children.
template <bool draws>
bool run_pen(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  bool ok = true;
  const StepExtras& pen = s.extras();
  double px = pen.x ? in.number(*pen.x, ok) : 0, py = pen.y ? in.number(*pen.y, ok) : 0;
  if (!ok) return false;
  if (draws) {
    Point from = obj->pen.value_or(Point{px, py});
    obj->add_stroke(Stroke{from.x, from.y, px, py, pen.width, pen.color});
  }
  obj->pen = Point{px, py};
  return true;
}

}  // namespace

namespace rows {

extern const StepRow move_to{Op::MoveTo, "move_to", nullptr, read_pen<Op::MoveTo>,
                             false, check_pen<Op::MoveTo>, pen_names, run_pen<false>};
extern const StepRow line_to{Op::LineTo, "line_to", nullptr, read_pen<Op::LineTo>,
                             false, check_pen<Op::LineTo>, pen_names, run_pen<true>};

}  // namespace rows

}  // namespace engine

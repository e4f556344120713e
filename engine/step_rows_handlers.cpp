// The steps that wire and call handlers of the running clip's class.
// Written as
//   wire: {control: PATH, event: click|press|release|over|out, handler: NAME}
//   wire_window: {event: press|move|release, handler: NAME}
//   call: HANDLER
#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Step wire(const std::string& control, Event event, const std::string& handler) {
  Step s = step_on(Op::Wire, control);
  s.event = event;
  s.handler = handler;
  return s;
}

Step wire_window(Event event, const std::string& handler) {
  Step s = step_on(Op::WireWindow);
  s.event = event;
  s.handler = handler;
  return s;
}

Step call(const std::string& handler) {
  Step s = step_on(Op::Call);
  s.handler = handler;
  return s;
}

}  // namespace build

namespace {

constexpr const char* kControlEvents = "a control's event is click, press, release, over or out";
constexpr const char* kWindowEvents = "a window event is press, move or release";

// The event of a wiring: a word that names none is told in the words of
// what the row's check allows.
Event read_event(const std::optional<Event>& event, const EntryValue& value, const char* allowed) {
  if (!event) throw ReadError(line_of(value.node()), allowed);
  return *event;
}

Step read_wire(const yaml::Node& n, const StepReading&) {
  EntryReader e(n, "wire");
  EntryValue control = e["control"], event = e["event"], handler = e["handler"];
  e.finish();
  std::string path = control.text();
  auto ev = parse_event(event.text());
  std::string name = handler.text();
  return build::wire(path, read_event(ev, event, kControlEvents), name);
}

// A control takes every mouse event but the move, which only the window hears.
std::optional<StepFault> check_wire(const Step& s) {
  if (s.event == Event::Move) return StepFault{"event", kControlEvents};
  return std::nullopt;
}

void wire_names(const Step& s, StepNames& out) {
  out.handler(s.handler, s.line);
  out.path(s.path, s.line);
}

// Rule 12 (in Player::wire): wiring the same handler again adds nothing.
bool run_wire(Interpreter& in, const Step& s) {
  Object* control = in.reach(s.path);
  if (!control) return false;
  if (in.wire(*control, s.event, s.handler) && in.tracing())
    in.trace("wire " + control->path() + " " + event_name(s.event) + " " + s.handler);
  return true;
}

Step read_wire_window(const yaml::Node& n, const StepReading&) {
  EntryReader e(n, "wire_window");
  EntryValue event = e["event"], handler = e["handler"];
  e.finish();
  auto ev = parse_event(event.text());
  std::string name = handler.text();
  return build::wire_window(read_event(ev, event, kWindowEvents), name);
}

// Rule 14: the window hears press, move and release.
std::optional<StepFault> check_wire_window(const Step& s) {
  if (s.event != Event::Press && s.event != Event::Move && s.event != Event::Release)
    return StepFault{"event", kWindowEvents};
  return std::nullopt;
}

void handler_names(const Step& s, StepNames& out) { out.handler(s.handler, s.line); }

bool run_wire_window(Interpreter& in, const Step& s) {
  if (in.wire_window(s.event, s.handler) && in.tracing())
    in.trace("wire window " + std::string(event_name(s.event)) + " " + s.handler);
  return true;
}

Step read_call(const yaml::Node& n, const StepReading&) { return build::call(text_of(n, "handler")); }

bool run_call(Interpreter& in, const Step& s) { return in.call(s.handler); }

}  // namespace

namespace rows {

extern const StepRow wire{Op::Wire, "wire", nullptr, read_wire, false, check_wire, wire_names, run_wire};
extern const StepRow wire_window{Op::WireWindow, "wire_window", nullptr, read_wire_window,
                                 false, check_wire_window, handler_names, run_wire_window};
extern const StepRow call{Op::Call, "call", nullptr, read_call, false, nullptr, handler_names, run_call};

}  // namespace rows

}  // namespace engine

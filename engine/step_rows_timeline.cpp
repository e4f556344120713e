// The steps that move timelines: jumps, play and stop, a frame forward or
// back. Written as
//   goto_and_play / goto_and_stop: LABEL | FRAME | {on: PATH, to: LABEL | FRAME}
//   play, stop, next_frame, prev_frame: PATH, or the bare word for self
#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

namespace {

Step jump(Op o, const Destination& to, const std::string& on) {
  Step s = step_on(o, on);
  s.label = to.label;
  s.frame = to.frame;
  return s;
}

}  // namespace

Destination label(const std::string& name) { return {name, 0}; }
Destination frame(int number) { return {"", number}; }

Step goto_and_play(const Destination& to, const std::string& on) { return jump(Op::GotoPlay, to, on); }
Step goto_and_stop(const Destination& to, const std::string& on) { return jump(Op::GotoStop, to, on); }
Step play(const std::string& path) { return step_on(Op::Play, path); }
Step stop(const std::string& path) { return step_on(Op::Stop, path); }
Step next_frame(const std::string& path) { return step_on(Op::NextFrame, path); }
Step prev_frame(const std::string& path) { return step_on(Op::PrevFrame, path); }

}  // namespace build

namespace {

// Where a jump goes, and on what: a plain scalar that reads as a whole
// number is a frame, anything else a label.
template <Step (*make)(const build::Destination&, const std::string&)>
Step read_jump(const yaml::Node& n, const StepReading&) {
  yaml::Node to = n;
  std::string on;
  if (n.IsMap()) {
    EntryReader e(n, "a jump");
    EntryValue target = e["on"].named("jump target");
    to = e["to"].node();
    e.finish();
    on = target.text_or(on);
    if (!to) throw ReadError(line_of(n), "a jump needs to: a label or a frame");
  }
  if (!to.IsScalar()) throw ReadError(line_of(to), "a jump goes to a label or a frame");
  return make(is_frame_number(to) ? build::frame(whole_of(to, "frame")) : build::label(to.Scalar()), on);
}

// Rule 4 (in Player::jump_to): a label or frame the timeline lacks ends
// the script.
template <bool play>
bool run_jump(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  return obj && in.jump(*obj, s, play);
}

void jump_names(const Step& s, StepNames& out) { out.jump(s); }

template <bool playing>
bool run_play(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  in.set_playing(*obj, playing);
  return true;
}

// Rule 6 (in Player::step_frame): at either end it does nothing.
template <int delta>
bool run_step_frame(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  in.step_frame(*obj, delta);
  return true;
}

}  // namespace

namespace rows {

extern const StepRow goto_and_play{Op::GotoPlay, "goto_and_play", nullptr, read_jump<build::goto_and_play>,
                                   false, nullptr, jump_names, run_jump<true>};
extern const StepRow goto_and_stop{Op::GotoStop, "goto_and_stop", nullptr, read_jump<build::goto_and_stop>,
                                   false, nullptr, jump_names, run_jump<false>};
extern const StepRow play{Op::Play, "play", read_self<build::play>, read_on<Op::Play, build::play>,
                          false, nullptr, path_names, run_play<true>};
extern const StepRow stop{Op::Stop, "stop", read_self<build::stop>, read_on<Op::Stop, build::stop>,
                          false, nullptr, path_names, run_play<false>};
extern const StepRow next_frame{Op::NextFrame, "next_frame", read_self<build::next_frame>,
                                read_on<Op::NextFrame, build::next_frame>, false, nullptr, path_names,
                                run_step_frame<1>};
extern const StepRow prev_frame{Op::PrevFrame, "prev_frame", read_self<build::prev_frame>,
                                read_on<Op::PrevFrame, build::prev_frame>, false, nullptr, path_names,
                                run_step_frame<-1>};

}  // namespace rows

}  // namespace engine

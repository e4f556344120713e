// The parameters of `kind: lesson`:
//
//   kind: lesson
//   title: "…"              the start screen's caption (default: the class name)
//   skeleton: T10           a named frame skeleton, or {entries: [8, 19, …], last_stop: N}
//   frames: N               timeline length (default: the skeleton's, else the last frame used)
//                           frames, labels, place, scripts and handlers are read as
//                           the parts of any class (engine/class_reader.h)
//   setup_script: standard  standard | no_stop_all | next_shown: the form of frame 1's script
//   start_stop: true        frame 7 stops the start screen
//   replay_to: start        the label Replay jumps to
//   hide_start: true        slide 1's entry hides `start`
//   start_frames: [1, N]    where `start` is placed (default: frames 1 to 7, or to slide 1's
//                           end where hide_start is false)
//   labels: {number: 8}     further labels of the timeline
//   tabs: {form: two|four|six, …}   the section tabs (lesson_tab_params.cpp)
//   chrome: single          single | paired | vocabulary | none
//   slides: [{…}, …]        one item per entry frame (lesson_slide_params.cpp)
//   place: [{class: C, name: N, slides: [2, 3] | frames: [a, b], at: [x, y]}]
//                           name: the class's by default; slides: a slide or a list
//   wirings: [{frame: 89, control: reloadBtn, handler: NAME, to: LABEL}]
//   button_15: {at: [x, y], frames: [a, b], caption: "…"}
//   scripts: {FRAME: [STEP…]} further steps, after the timeline's own on that frame
//   handlers: {NAME: [STEP…]} further handlers of the timeline
#include <algorithm>
#include <tuple>

#include "engine/kinds.h"
#include "runtime/frame_skeletons.h"
#include "runtime/lesson_plan.h"
#include "runtime/lesson_readers.h"
#include "runtime/parameters.h"

namespace runtime {

namespace {

using namespace lesson_readers;

// title, setup_script, start_stop, replay_to, hide_start, chrome.
void read_settings(EntryReader& e, LessonPlan& p) {
  p.title = e["title"].filled_text_or(p.class_name);
  p.setup = e["setup_script"].choice_or(p.setup, {"standard", "no_stop_all", "next_shown"});
  p.start_stop = e["start_stop"].flag_or(p.start_stop);
  EntryValue replay = e["replay_to"];
  p.replay = replay.filled_text_or(p.replay);
  if (replay) p.replay_line = engine::line_of(replay.node());
  p.hide_start = e["hide_start"].flag_or(p.hide_start);
  p.chrome = e["chrome"].choice_or(p.chrome, {"single", "paired", "vocabulary", "none"});
}

// A named skeleton, or one of the lesson's own.
std::optional<FrameSkeleton> read_skeleton(const engine::yaml::Node& s) {
  if (!s) return std::nullopt;
  if (s.IsScalar()) {
    std::optional<FrameSkeleton> named = find_skeleton(s.Scalar());
    if (!named) fail(s, "no frame skeleton \"" + s.Scalar() + "\"");
    return named;
  }
  EntryReader e(s, "skeleton");
  EntryValue entries = e["entries"].named("skeleton entries"), last_stop = e["last_stop"];
  e.finish();
  FrameSkeleton own;
  own.name = "own";
  if (!entries || !last_stop) fail(s, "a skeleton of its own gives entries and last_stop");
  own.entries = engine::frame_list_of(entries);
  if (own.entries.empty()) fail(s, "a skeleton of its own gives entries and last_stop");
  own.last_stop = last_stop.frame();
  own.frames = own.last_stop;
  return own;
}

// The timeline's length (`frames`) and the end of each slide's run. The
// plan is made for what the slides need at least; the class check holds the
// written length to it.
void read_length(std::optional<int> written, const std::optional<FrameSkeleton>& sk, LessonPlan& p) {
  int used = 7;
  for (auto& s : p.slides) {
    used = std::max(used, s.entry + 1);
    if (s.stop) used = std::max(used, *s.stop);
    for (auto& c : s.cues) used = std::max(used, c.frame);
  }
  p.needed_frames = used;
  p.written_frames = written;
  p.frames = std::max(used, written.value_or(sk ? sk->frames : 0));
  for (size_t i = 0; i < p.slides.size(); ++i)
    p.slides[i].last_frame = i + 1 < p.slides.size() ? p.slides[i + 1].entry - 1 : p.frames;
}

// `start`, the slides' labels and the entry's further `labels`; a label the
// entry repeats is kept for the class builder to refuse.
void read_labels(const std::vector<engine::WrittenLabel>& written, LessonPlan& p) {
  p.labels["start"] = 1;
  for (auto& s : p.slides) p.labels[s.label] = s.entry;
  for (auto& l : written)
    if (p.labels.count(l.name)) engine::refuse_made_label(l);
  for (auto& l : written) {
    if (p.labels.emplace(l.name, l.frame).second) p.label_lines[l.name] = l.line;
    else p.repeated_labels.push_back(l);
  }
}

// The tabs are wired on slide 1's entry unless `tabs` says otherwise.
void settle_wiring_frame(const engine::yaml::Node& tabs, LessonPlan& p) {
  if (p.tabs.wiring_frame == 0) p.tabs.wiring_frame = p.slides.front().entry;
  if (p.tabs.wiring_frame > p.frames) fail(tabs, "wiring_frame outside the timeline");
}

// `start` stands on the start screen; a lesson that leaves it shown on
// slide 1 keeps it there too.
void read_start_frames(const EntryValue& n, LessonPlan& p) {
  engine::FrameRun run = n.run_or({1, p.hide_start ? std::min(7, p.frames) : p.slides.front().last_frame});
  p.start_frames = {run.from, run.to};
}

// The runs of frames of the slides listed; neighbouring slides make one run.
std::vector<engine::FrameRun> slide_runs(const EntryValue& listed, const LessonPlan& p) {
  std::vector<engine::FrameRun> runs;
  std::vector<int> nums = engine::frame_list_of(listed);
  if (nums.empty()) fail(listed.node(), listed.label() + " must name one slide or more");
  for (int k : nums) {
    if (k > static_cast<int>(p.slides.size())) fail(listed.node(), "no slide " + std::to_string(k));
    const LessonSlide& s = p.slides[k - 1];
    if (!runs.empty() && runs.back().to + 1 == s.entry) runs.back().to = s.last_frame;
    else runs.push_back({s.entry, s.last_frame});
  }
  return runs;
}

// Further click wirings: {frame, control, handler, to}.
LessonWiring read_wiring(const engine::yaml::Node& n, const LessonPlan& p) {
  EntryReader e(n, "a wiring");
  EntryValue frame = e["frame"], control = e["control"], handler = e["handler"], to = e["to"];
  e.finish();
  LessonWiring lw;
  if (!frame || !control || !handler) fail(n, "a wiring gives frame, control and handler");
  lw.frame = frame.frame();
  if (lw.frame > p.frames) fail(frame.node(), "wiring frame outside the timeline");
  lw.control = control.filled_text();
  lw.handler = handler.filled_text();
  lw.to = to.filled_text_or(lw.to);
  return lw;
}

void read_wirings(const engine::yaml::Node& w, LessonPlan& p) {
  if (!w) return;
  if (!w.IsSequence()) fail(w, "wirings must be a list");
  for (auto n : w) p.wirings.push_back(read_wiring(n, p));
}

void read_button_15(const engine::yaml::Node& b, LessonPlan& p) {
  if (!b) return;
  EntryReader e(b, "button_15");
  EntryValue at = e["at"], frames = e["frames"], caption = e["caption"];
  e.finish();
  p.button_15.placed = true;
  engine::FrameRun run = frames.run_or({1, p.frames});
  p.button_15.from = run.from, p.button_15.to = run.to;
  std::tie(p.button_15.x, p.button_15.y) = at.point_or({560, 50});
  p.button_15.caption = caption.filled_text_or("Go on");
}

}  // namespace

LessonPlan read_lesson_plan(const std::string& class_name, EntryReader& e, engine::NodeBudget& budget) {
  engine::ClassReader parts(e, budget);
  LessonPlan p;
  p.class_name = class_name;
  p.parts = engine::part_lines(e.node());
  read_settings(e, p);
  EntryValue tabs = e["tabs"];
  p.tabs = read_tabs(tabs.node());
  std::optional<FrameSkeleton> skeleton = read_skeleton(e["skeleton"].node());
  read_slides(e["slides"].node(), e.node(), skeleton, p);
  read_length(parts.frames(), skeleton, p);
  read_labels(parts.labels(), p);
  settle_wiring_frame(tabs.node(), p);
  read_start_frames(e["start_frames"], p);
  p.placements = parts.placements({"slides", [&](const EntryValue& v) { return slide_runs(v, p); }});
  // The checks name a lesson's children at the lesson's entry, as they
  // always have: their reports keep their lines.
  for (auto& own : p.placements) own.line = 0;
  read_wirings(e["wirings"].node(), p);
  read_button_15(e["button_15"].node(), p);
  p.scripts = parts.scripts();
  p.handlers = parts.handlers();
  return p;
}

}  // namespace runtime

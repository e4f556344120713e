// The parameters of `kind: lesson`:
//
//   kind: lesson
//   title: "…"              the start screen's caption (default: the class name)
//   skeleton: T10           a named frame skeleton, or {entries: [8, 19, …], last_stop: N}
//   frames: N               timeline length (default: the skeleton's, else the last frame used)
//   setup: standard         standard | no_stop_all | next_shown
//   start_stop: true        frame 7 stops the start screen
//   replay: start           Replay's label
//   hide_start: true        slide 1's entry hides `start`
//   start_frames: [1, N]    where `start` is placed (default: frames 1 to 7, or to slide 1's
//                           end where hide_start is false)
//   labels: {number: 8}     further labels of the timeline
//   tabs: {form: two|four|six, …}   the section tabs (lesson_tab_params.cpp)
//   chrome: single          single | paired | vocabulary | none
//   slides: [{…}, …]        one item per entry frame (lesson_slide_params.cpp)
//   place: [{class: C, name: N, slides: [2, 3] | frames: [a, b], at: [x, y]}]
//   wirings: [{frame: 89, control: reloadBtn, handler: NAME, to: LABEL}]
//   button_15: {at: [x, y], frames: [a, b], caption: "…"}
//   steps: {FRAME: [STEP…]}  further steps, after the timeline's own on that frame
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

// title, setup, start_stop, replay, hide_start, chrome.
void read_settings(const engine::yaml::Node& e, LessonPlan& p) {
  p.title = e["title"] ? filled_text_of(e["title"], "title") : p.class_name;
  if (e["setup"]) p.setup = choice_of(e["setup"], "setup", {"standard", "no_stop_all", "next_shown"});
  if (e["start_stop"]) p.start_stop = flag_of(e["start_stop"], "start_stop");
  if (e["replay"]) p.replay = filled_text_of(e["replay"], "replay");
  if (e["hide_start"]) p.hide_start = flag_of(e["hide_start"], "hide_start");
  if (e["chrome"]) p.chrome = choice_of(e["chrome"], "chrome", {"single", "paired", "vocabulary", "none"});
}

// A named skeleton, or one of the lesson's own.
std::optional<FrameSkeleton> read_skeleton(const engine::yaml::Node& s) {
  if (!s) return std::nullopt;
  if (s.IsScalar()) {
    std::optional<FrameSkeleton> named = find_skeleton(s.Scalar());
    if (!named) fail(s, "no frame skeleton \"" + s.Scalar() + "\"");
    return named;
  }
  check_keys(s, {"entries", "last_stop"}, "skeleton");
  FrameSkeleton own;
  own.name = "own";
  if (!s["entries"] || !s["last_stop"]) fail(s, "a skeleton of its own gives entries and last_stop");
  own.entries = frames_of(s["entries"], "skeleton entries");
  own.last_stop = whole_of(s["last_stop"], "last_stop");
  own.frames = own.last_stop;
  return own;
}

// The timeline's length (`frames`) and the end of each slide's run.
void read_length(const engine::yaml::Node& f, const std::optional<FrameSkeleton>& sk, LessonPlan& p) {
  int used = 7;
  for (auto& s : p.slides) {
    used = std::max(used, s.entry + 1);
    if (s.stop) used = std::max(used, *s.stop);
    for (auto& c : s.cues) used = std::max(used, c.frame);
  }
  p.frames = f ? whole_of(f, "frames") : std::max(used, sk ? sk->frames : 0);
  if (p.frames < used) fail(f, "the timeline needs at least " + std::to_string(used) + " frames");
  for (size_t i = 0; i < p.slides.size(); ++i)
    p.slides[i].last_frame = i + 1 < p.slides.size() ? p.slides[i + 1].entry - 1 : p.frames;
}

// `start`, the slides' labels and the further `labels`.
void read_labels(const engine::yaml::Node& l, LessonPlan& p) {
  p.labels["start"] = 1;
  for (auto& s : p.slides) p.labels[s.label] = s.entry;
  if (!l) return;
  if (!l.IsMap()) fail(l, "labels map names to frames");
  for (auto it = l.begin(); it != l.end(); ++it) {
    std::string name = filled_text_of(it->first, "label");
    if (p.labels.count(name)) fail(it->first, "label \"" + name + "\" is the timeline's own");
    int f = whole_of(it->second, "label frame");
    if (f > p.frames) fail(it->second, "label " + name + " outside the timeline");
    p.labels[name] = f;
  }
}

// The tabs are wired on slide 1's entry unless `tabs` says otherwise.
void settle_wiring_frame(const engine::yaml::Node& tabs, LessonPlan& p) {
  if (p.tabs.wiring_frame == 0) p.tabs.wiring_frame = p.slides.front().entry;
  if (p.tabs.wiring_frame > p.frames) fail(tabs, "wiring_frame outside the timeline");
}

// `start` stands on the start screen; a lesson that leaves it shown on
// slide 1 keeps it there too.
void read_start_frames(const engine::yaml::Node& n, LessonPlan& p) {
  p.start_frames = {1, p.hide_start ? std::min(7, p.frames) : p.slides.front().last_frame};
  if (n) p.start_frames = run_of(n, "start_frames");
}

// The runs of frames of the slides listed; neighbouring slides make one run.
std::vector<std::pair<int, int>> slide_runs(const engine::yaml::Node& sl, const LessonPlan& p) {
  std::vector<std::pair<int, int>> runs;
  std::vector<int> nums = sl.IsSequence() ? frames_of(sl, "slides") : std::vector<int>{whole_of(sl, "slides")};
  for (int k : nums) {
    if (k > static_cast<int>(p.slides.size())) fail(sl, "no slide " + std::to_string(k));
    const LessonSlide& s = p.slides[k - 1];
    if (!runs.empty() && runs.back().second + 1 == s.entry) runs.back().second = s.last_frame;
    else runs.emplace_back(s.entry, s.last_frame);
  }
  return runs;
}

// A lesson clip placed on slides or frames (all frames by default).
LessonPlacement read_placement(const engine::yaml::Node& n, const LessonPlan& p) {
  check_keys(n, {"class", "name", "slides", "frames", "at"}, "a placement");
  LessonPlacement lp;
  if (!n["class"]) fail(n, "a placement needs its class");
  lp.class_name = filled_text_of(n["class"], "class");
  lp.name = n["name"] ? filled_text_of(n["name"], "name") : lp.class_name;
  if (n["at"]) std::tie(lp.x, lp.y) = point_of(n["at"], "at");
  if (n["slides"] && n["frames"]) fail(n, "give slides or frames, not both");
  if (n["slides"]) lp.runs = slide_runs(n["slides"], p);
  else if (n["frames"]) lp.runs.push_back(run_of(n["frames"], "frames"));
  else lp.runs.emplace_back(1, p.frames);
  return lp;
}

void read_placements(const engine::yaml::Node& pl, LessonPlan& p) {
  if (!pl) return;
  if (!pl.IsSequence()) fail(pl, "place must be a list");
  for (auto n : pl) p.placements.push_back(read_placement(n, p));
}

// Further click wirings: {frame, control, handler, to}.
LessonWiring read_wiring(const engine::yaml::Node& n, const LessonPlan& p) {
  check_keys(n, {"frame", "control", "handler", "to"}, "a wiring");
  LessonWiring lw;
  if (!n["frame"] || !n["control"] || !n["handler"]) fail(n, "a wiring gives frame, control and handler");
  lw.frame = whole_of(n["frame"], "frame");
  if (lw.frame > p.frames) fail(n["frame"], "wiring frame outside the timeline");
  lw.control = filled_text_of(n["control"], "control");
  lw.handler = filled_text_of(n["handler"], "handler");
  if (n["to"]) lw.to = filled_text_of(n["to"], "to");
  return lw;
}

void read_wirings(const engine::yaml::Node& w, LessonPlan& p) {
  if (!w) return;
  if (!w.IsSequence()) fail(w, "wirings must be a list");
  for (auto n : w) p.wirings.push_back(read_wiring(n, p));
}

void read_button_15(const engine::yaml::Node& b, LessonPlan& p) {
  if (!b) return;
  check_keys(b, {"at", "frames", "caption"}, "button_15");
  p.button_15.placed = true;
  p.button_15.from = 1, p.button_15.to = p.frames;
  if (b["frames"]) std::tie(p.button_15.from, p.button_15.to) = run_of(b["frames"], "frames");
  std::tie(p.button_15.x, p.button_15.y) = b["at"] ? point_of(b["at"], "at") : std::pair<double, double>{560, 50};
  p.button_15.caption = b["caption"] ? filled_text_of(b["caption"], "caption") : "Go on";
}

// The module's own `steps` and `handlers`, kept as written: the timeline
// reads them with the module reader's checks.
void read_module_steps(const engine::yaml::Node& st, const engine::yaml::Node& h, LessonPlan& p) {
  if (st) {
    if (!st.IsMap()) fail(st, "steps map frames to lists of steps");
    for (auto it = st.begin(); it != st.end(); ++it) {
      int f = whole_of(it->first, "steps frame");
      if (f > p.frames) fail(it->first, "steps frame outside the timeline");
      if (!it->second.IsSequence()) fail(it->second, "steps must be a list");
      p.steps.emplace_back(f, it->second);
    }
  }
  if (h) {
    if (!h.IsMap()) fail(h, "handlers map names to steps");
    p.handlers = h;
  }
}

}  // namespace

LessonPlan read_lesson_plan(const std::string& class_name, const engine::yaml::Node& e) {
  check_keys(e, {"kind", "title", "skeleton", "frames", "setup", "start_stop", "replay", "hide_start", "start_frames",
                 "labels", "tabs", "chrome", "slides", "place", "wirings", "button_15", "steps", "handlers"},
             "lesson " + class_name);
  LessonPlan p;
  p.class_name = class_name;
  read_settings(e, p);
  p.tabs = read_tabs(e["tabs"]);
  std::optional<FrameSkeleton> skeleton = read_skeleton(e["skeleton"]);
  read_slides(e, skeleton, p);
  read_length(e["frames"], skeleton, p);
  read_labels(e["labels"], p);
  settle_wiring_frame(e["tabs"], p);
  read_start_frames(e["start_frames"], p);
  read_placements(e["place"], p);
  read_wirings(e["wirings"], p);
  read_button_15(e["button_15"], p);
  read_module_steps(e["steps"], e["handlers"], p);
  return p;
}

}  // namespace runtime

// The lesson timeline. Frame 1 ("start") runs the set-up script and shows
// the start screen; frame 7 stops it; each slide runs from its entry frame
// (its label) to its stop frame. On each frame the steps come in this order:
// an entry's opening stop, the tab set-up (wiring frame), the slide entry
// (index, tab pair, marks, Replay, Previous, Next, `start`, stop-all), a
// stop-all standing after the entry, the cues, further wirings, the stop,
// and last the module's own steps for that frame.
#include "runtime/lesson_timeline.h"

#include "engine/kinds.h"
#include "runtime/chrome_panels.h"
#include "runtime/navigator.h"
#include "runtime/section_tabs.h"
#include "runtime/start_screen.h"
#include "runtime/yaml_text.h"

namespace runtime {

namespace {

std::string show(bool shown, const std::string& what) { return std::string(shown ? "{show: " : "{hide: ") + what + "}"; }

std::string placement(const std::string& name, const std::string& cls, int from, int to, double x, double y) {
  return "  - {name: " + quote(name) + ", class: " + quote(cls) + ", frames: [" + std::to_string(from) + ", " +
         std::to_string(to) + "], at: [" + num(x) + ", " + num(y) + "]}\n";
}

}  // namespace

LessonClasses expand_lesson(const LessonPlan& p, int line) {
  std::map<int, std::vector<std::string>> script;
  auto add = [&](int frame, const std::vector<std::string>& steps) {
    auto& s = script[frame];
    s.insert(s.end(), steps.begin(), steps.end());
  };

  add(1, setup_steps(p));
  for (auto& s : p.slides)
    if (s.stop_first) add(s.entry, {"stop"});
  add(p.tabs.wiring_frame, tab_setup_steps(p));
  for (size_t i = 0; i < p.slides.size(); ++i) {
    const LessonSlide& s = p.slides[i];
    if (!s.has_entry) continue;
    std::vector<std::string> e = {"{set: {field: slide_jamping, value: " + std::to_string(s.index) + "}}"};
    auto tabs = tab_entry_steps(s);
    e.insert(e.end(), tabs.begin(), tabs.end());
    e.push_back(show(s.replay, "reloadBtn"));
    e.push_back(show(s.previous, "pre_btn"));
    e.push_back(show(s.next, "nxt_btn"));
    // Hiding a `start` that is not placed would end the entry before its
    // stop-all; where the start screen alone holds it there is nothing to hide.
    bool start_placed = p.start_frames.first <= s.entry && s.entry <= p.start_frames.second;
    if (i == 0 && p.hide_start && start_placed) e.push_back("{hide: start}");
    if (s.stop_all == StopAll::Entry) e.push_back("stop_all");
    add(s.entry, e);
  }
  for (auto& s : p.slides)
    if (s.stop_all == StopAll::After) add(s.entry + 1, {"stop_all"});
  for (auto& s : p.slides)
    for (auto& c : s.cues)
      add(c.frame, {"{set: {field: amyExternalSound_" + c.field + ", value: " + quote(c.file) + "}}",
                    "{play_sound: {file: " + quote(c.file) + ", field: myChannel_" + c.field + "}}"});
  for (auto& w : p.wirings)
    add(w.frame, {"{wire: {control: " + quote(w.control) + ", event: click, handler: " + quote(w.handler) + "}}"});
  if (p.start_stop) add(7, {"stop"});
  for (auto& s : p.slides)
    if (s.stop && !s.stop_first) add(*s.stop, {"stop"});

  // The timeline's class entry.
  std::string t = "frames: " + std::to_string(p.frames) + "\nlabels: {";
  bool first = true;
  for (auto& [name, frame] : p.labels) {
    t += (first ? "" : ", ") + quote(name) + ": " + std::to_string(frame);
    first = false;
  }
  t += "}\nplace:\n";
  const std::string& c = p.class_name;
  t += placement("lesson_title", c + "_title", 1, std::min(7, p.frames), 0, 0);
  for (auto& lp : p.placements)
    for (auto& [from, to] : lp.runs) t += placement(lp.name, lp.class_name, from, to, lp.x, lp.y);
  for (int i = 1; i <= p.tabs.count; ++i) {
    std::string tab = "button_" + std::to_string(i);
    t += placement(tab, tab_class_name(p, tab), 1, p.frames, tab_column(tab), kOtherTabY);
  }
  if (p.button_15.placed)
    t += placement("button_15", c + "_button_15", p.button_15.from, p.button_15.to, p.button_15.x, p.button_15.y);
  t += placement("start", c + "_start", p.start_frames.first, p.start_frames.second, kStartX, kStartY);
  NavigatorLayout nav;
  t += placement("pre_btn", c + "_previous", 1, p.frames, nav.previous_x, nav.y);
  t += placement("reloadBtn", c + "_replay", 1, p.frames, nav.replay_x, nav.y);
  t += placement("nxt_btn", c + "_next", 1, p.frames, nav.next_x, nav.y);
  for (auto& panel : chrome_panels_of(p.chrome)) t += placement(panel.instance, panel.class_name, 1, p.frames, panel.x, panel.y);
  t += "scripts:\n";
  for (auto& [frame, steps] : script) {
    t += "  " + std::to_string(frame) + ": [";
    for (size_t i = 0; i < steps.size(); ++i) t += (i ? ", " : "") + steps[i];
    t += "]\n";
  }
  t += "handlers:\n";
  std::vector<std::string> handlers = navigator_handlers(p);
  for (auto& h : tab_handlers(p)) handlers.push_back(h);
  for (auto& w : p.wirings)
    if (!w.to.empty()) handlers.push_back(quote(w.handler) + ": [" + (p.has_label(w.to) ? "{goto_and_play: " + quote(w.to) + "}" : "") + "]");
  for (auto& h : handlers) t += "  " + h + "\n";

  LessonClasses out;
  out.timeline = parse_yaml(t, line);
  // The module's own steps and handlers, as written (their lines kept).
  for (auto& [frame, steps] : p.steps) {
    YAML::Node list = out.timeline["scripts"][std::to_string(frame)];
    if (!list) {
      list = YAML::Node(YAML::NodeType::Sequence);
      out.timeline["scripts"][std::to_string(frame)] = list;
    }
    for (auto step : steps) list.push_back(step);
  }
  if (p.handlers) {
    for (auto it = p.handlers.begin(); it != p.handlers.end(); ++it) {
      std::string name = it->first.Scalar();
      if (out.timeline["handlers"][name])
        throw engine::ReadError(engine::line_of(it->first), "handler " + name + " is the lesson timeline's own");
      out.timeline["handlers"][name] = it->second;
    }
  }

  for (auto& [name, yaml] : navigator_classes(c)) out.helpers[name] = parse_yaml(yaml, line);
  for (auto& [name, yaml] : tab_classes(p)) out.helpers[name] = parse_yaml(yaml, line);
  out.built = start_screen_classes(c, p.title);
  if (p.button_15.placed) {
    auto face = [&](const char* fill) {
      return "[{rect: [0, 0, 96, 30], radius: 8, fill: \"" + std::string(fill) +
             "\", stroke: \"#1f6fb2\", width: 1.5}, {text: " + quote(p.button_15.caption) +
             ", box: [4, 6, 88, 20], size: 13, bold: true, color: \"#123a5e\", align: center}]";
    };
    out.helpers[c + "_button_15"] = parse_yaml(
        "kind: button\npicture: " + face("#e8eef7") + "\nover: " + face("#cfe0f5") + "\ndown: " + face("#a9c6ea") + "\n",
        line);
  }
  return out;
}

}  // namespace runtime

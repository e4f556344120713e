// The lesson timeline. Frame 1 ("start") runs the set-up script and shows
// the start screen; frame 7 stops it; each slide runs from its entry frame
// (its label) to its stop frame. On each frame the steps come in this order:
// an entry's opening stop, the tab set-up (wiring frame), the slide entry
// (index, tab pair, marks, Replay, Previous, Next, `start`, stop-all), a
// stop-all standing after the entry, the cues, further wirings, the stop,
// and last the module's own steps for that frame.
#include "runtime/lesson_timeline.h"


#include "engine/build.h"
#include "runtime/chrome_panels.h"
#include "runtime/face_button.h"
#include "runtime/navigator.h"
#include "runtime/section_tabs.h"
#include "runtime/start_screen.h"

namespace runtime {

namespace {

namespace make = engine::build;
using Handlers = std::vector<std::pair<std::string, engine::Script>>;

engine::Step shown(bool show, const std::string& what) { return show ? make::show(what) : make::hide(what); }

engine::Script slide_entry(const LessonPlan& p, size_t i) {
  const LessonSlide& s = p.slides[i];
  engine::Script e = {make::set("slide_jamping", static_cast<double>(s.index))};
  for (auto& step : tab_entry_steps(s)) e.push_back(step);
  e.push_back(shown(s.replay, "reloadBtn"));
  e.push_back(shown(s.previous, "pre_btn"));
  e.push_back(shown(s.next, "nxt_btn"));
  // Hiding a `start` that is not placed would end the entry before its
  // stop-all; where the start screen alone holds it there is nothing to hide.
  bool start_placed = p.start_frames.first <= s.entry && s.entry <= p.start_frames.second;
  if (i == 0 && p.hide_start && start_placed) e.push_back(make::hide("start"));
  if (s.stop_all == StopAll::Entry) e.push_back(make::stop_all());
  return e;
}

void add_scripts(make::ClassBuilder& b, const LessonPlan& p) {
  b.steps(1, setup_steps(p));
  for (auto& s : p.slides)
    if (s.stop_first) b.step(s.entry, make::stop());
  b.steps(p.tabs.wiring_frame, tab_setup_steps(p));
  for (size_t i = 0; i < p.slides.size(); ++i)
    if (p.slides[i].has_entry) b.steps(p.slides[i].entry, slide_entry(p, i));
  for (auto& s : p.slides)
    if (s.stop_all == StopAll::After) b.step(s.entry + 1, make::stop_all());
  for (auto& s : p.slides)
    for (auto& c : s.cues) {
      b.step(c.frame, make::set("amyExternalSound_" + c.field, c.file));
      b.step(c.frame, make::play_sound(c.file, "myChannel_" + c.field));
    }
  for (auto& w : p.wirings) b.step(w.frame, make::wire(w.control, engine::Event::Click, w.handler));
  if (p.start_stop) b.step(7, make::stop());
  for (auto& s : p.slides)
    if (s.stop && !s.stop_first) b.step(*s.stop, make::stop());
}

void add_placements(make::ClassBuilder& b, const LessonPlan& p) {
  const std::string& c = p.class_name;
  b.place("lesson_title", c + "_title", {1, std::min(7, p.frames)}, kTitleX, kTitleY);
  for (auto& own : p.placements) b.place(own);
  for (auto& [tab, from] : tab_layout(p))
    b.place(tab, tab_class_name(p, tab), {from, engine::kToEnd}, tab_column(tab), kOtherTabY);
  if (p.button_15.placed)
    b.place("button_15", c + "_button_15", {p.button_15.from, p.button_15.to}, p.button_15.x, p.button_15.y);
  b.place("start", c + "_start", {p.start_frames.first, p.start_frames.second}, kStartX, kStartY);
  NavigatorLayout nav;
  b.place("pre_btn", c + "_previous", engine::kEveryFrame, nav.previous_x, nav.y);
  b.place("reloadBtn", c + "_replay", engine::kEveryFrame, nav.replay_x, nav.y);
  b.place("nxt_btn", c + "_next", engine::kEveryFrame, nav.next_x, nav.y);
  for (auto& panel : chrome_panels_of(p.chrome))
    b.place(panel.instance, panel.class_name, engine::kEveryFrame, panel.x, panel.y);
}

// The navigator's, the tabs' and the wirings' handlers, in that order.
Handlers timeline_handlers(const LessonPlan& p) {
  Handlers out = navigator_handlers(p);
  for (auto& h : tab_handlers(p)) out.push_back(std::move(h));
  for (auto& w : p.wirings)
    if (!w.to.empty())
      out.emplace_back(w.handler, p.has_label(w.to) ? engine::Script{make::goto_and_play(make::label(w.to))}
                                                    : engine::Script{});
  return out;
}

// The entry's own scripts follow the timeline's steps on their frames; its
// own handlers may not take the name of one of the timeline's.
void merge_module_entry(make::ClassBuilder& b, const LessonPlan& p, const Handlers& own) {
  engine::add_scripts(b, p.scripts);
  for (auto& [name, script] : own) b.set_handler(name, script);
  engine::add_handlers(b, p.handlers);
}

std::shared_ptr<engine::ClassDef> button_15_class(const LessonPlan& p) {
  auto face = [&](const std::string& fill) {
    return engine::Picture{
        make::rect({.box = {0, 0, 96, 30}, .fill = make::colour(fill), .stroke = kLessonEdge, .width = 1.5,
                    .radius = 8}),
        make::text({.words = p.button_15.caption, .box = {4, 6, 88, 20}, .size = 13, .color = kLessonInk,
                    .bold = true})};
  };
  return face_button(p.class_name + "_button_15", face, kLessonButtonFills);
}

}  // namespace

void expand_lesson(const LessonPlan& p, int line, engine::KindOutput& out) {
  make::ClassBuilder b(p.class_name);
  b.line(line);
  b.parts_at(p.parts);
  b.set_frames(p.frames);
  for (auto& [name, frame] : p.labels) {
    auto written = p.label_lines.find(name);
    b.label(name, frame, written == p.label_lines.end() ? 0 : written->second);
  }
  for (auto& again : p.repeated_labels) b.label(again.name, again.frame, again.line);
  add_placements(b, p);
  add_scripts(b, p);
  merge_module_entry(b, p, timeline_handlers(p));
  b.need_frames(p.needed_frames);
  if (p.written_frames) b.set_frames(*p.written_frames);
  out.add_class(b.finish());

  for (auto& cls : navigator_classes(p.class_name)) out.add_class(cls);
  for (auto& cls : tab_classes(p)) out.add_class(cls);
  for (auto& cls : start_screen_classes(p.class_name, p.title)) out.add_class(cls);
  if (p.button_15.placed) out.add_class(button_15_class(p));
}

}  // namespace runtime

#include "runtime/navigator.h"

#include "engine/build.h"

namespace runtime {

namespace {

namespace make = engine::build;

// The hover ring of a navigator clip, frame by frame.
engine::Shape ring(double r, double width, int frame) {
  return make::on_frames(
      make::ellipse({.box = {-r, -r, 2 * r, 2 * r}, .stroke = make::colour("#ffd54a"), .width = width}),
      {frame, frame});
}

// A round button face with a hover ring that grows over frames 2-4 (the
// label `over`) and shrinks over frames 5-7 (the label `out`); frames 1, 4
// and 7 stop the clip.
std::shared_ptr<engine::ClassDef> hover_clip(const std::string& name, const std::string& over, const std::string& out,
                                             const engine::Picture& glyph, const std::string& fill) {
  make::ClassBuilder b(name);
  b.set_frames(7);
  b.label(over, 2);
  b.label(out, 5);
  for (int f : {1, 4, 7}) b.step(f, make::stop());
  engine::Picture p = {
      make::ellipse(
          {.box = {-22, -22, 44, 44}, .fill = make::colour(fill), .stroke = make::colour("#ffffff"), .width = 2}),
      ring(25, 2, 2),
      ring(26, 3, 3),
      ring(27, 4, 4),
      make::on_frames(make::ellipse({.box = {-22, -22, 44, 44}, .fill = make::colour("#ffffff30")}), {3, 5}),
      ring(26, 3, 5),
      ring(25, 2, 6),
  };
  p.insert(p.end(), glyph.begin(), glyph.end());
  b.picture(std::move(p));
  return b.finish();
}

constexpr engine::Color kWhite = 0xFFFFFFFF;

engine::Script jump(const std::string& label, const std::string& on = "") {
  return {make::goto_and_play(make::label(label), on)};
}

// A jump to `label`, or nothing where the timeline lacks it.
engine::Script jump_if_labelled(const LessonPlan& p, const std::string& label) {
  return p.has_label(label) ? jump(label) : engine::Script{};
}

// Replay jumps to the label the lesson names, at the line that names it, so
// that `course check` reports a label the timeline lacks as it would a
// step's; the default label is jumped to only where the timeline has it.
engine::Script replay_jump(const LessonPlan& p) {
  if (!p.replay_line) return jump_if_labelled(p, p.replay);
  engine::Script s = jump(p.replay);
  s[0].line = p.replay_line;
  return s;
}

}  // namespace

std::vector<std::shared_ptr<engine::ClassDef>> navigator_classes(const std::string& prefix) {
  engine::Picture replay_arrow = {
      make::line({{10, -6}, {12, 0}, {10, 7}, {5, 11}, {-2, 13}, {-8, 10}, {-12, 4}, {-12, -3}, {-8, -9}, {-2, -12}},
                 kWhite, 3),
      make::polygon({{-3, -18}, {5, -12}, {-3, -6}}, kWhite),
  };
  return {
      hover_clip(prefix + "_next", "nxtOver", "nxtOut", {make::polygon({{-8, -13}, {-8, 13}, {13, 0}}, kWhite)},
                 "#1f6fb2"),
      hover_clip(prefix + "_previous", "nxtOver", "nxtOut", {make::polygon({{8, -13}, {8, 13}, {-13, 0}}, kWhite)},
                 "#1f6fb2"),
      hover_clip(prefix + "_replay", "re_over", "re_out", replay_arrow, "#e07b00"),
  };
}

std::vector<std::pair<std::string, engine::Script>> navigator_handlers(const LessonPlan& p) {
  std::vector<std::pair<std::string, engine::Script>> out;
  // Next: index k from 0 to 44 leads to s(k+1).
  std::map<long long, engine::Script> next;
  for (int k = 0; k <= 44; ++k) {
    std::string label = "s" + std::to_string(k + 1);
    if (p.has_label(label)) next[k] = jump(label);
  }
  out.emplace_back("nxt_btn_click", engine::Script{make::switch_on("slide_jamping", std::move(next))});
  // Previous: 1 leads to start, k from 2 to 46 to s(k-1).
  std::map<long long, engine::Script> previous = {{1, jump("start")}};
  for (int k = 2; k <= 46; ++k) {
    std::string label = "s" + std::to_string(k - 1);
    if (p.has_label(label)) previous[k] = jump(label);
  }
  out.emplace_back("pre_btn_click", engine::Script{make::switch_on("slide_jamping", std::move(previous))});
  out.emplace_back("reloadBtn_click", replay_jump(p));
  out.emplace_back("nxt_btn_over", jump("nxtOver", "nxt_btn"));
  out.emplace_back("nxt_btn_out", jump("nxtOut", "nxt_btn"));
  out.emplace_back("pre_btn_over", jump("nxtOver", "pre_btn"));
  out.emplace_back("pre_btn_out", jump("nxtOut", "pre_btn"));
  out.emplace_back("reloadBtn_over", jump("re_over", "reloadBtn"));
  out.emplace_back("reloadBtn_out", jump("re_out", "reloadBtn"));
  out.emplace_back("fl_ClickToGoToAndPlayFromFrame_5", jump_if_labelled(p, "s1"));
  return out;
}

engine::Script setup_steps(const LessonPlan& p) {
  engine::Script s = {make::fullscreen(),
                      make::wire("start", engine::Event::Click, "fl_ClickToGoToAndPlayFromFrame_5")};
  for (std::string c : {"reloadBtn", "nxt_btn", "pre_btn"}) {
    s.push_back(make::hand_cursor(c));
    s.push_back(make::wire(c, engine::Event::Over, c + "_over"));
    s.push_back(make::wire(c, engine::Event::Out, c + "_out"));
    s.push_back(make::wire(c, engine::Event::Click, c + "_click"));
  }
  s.push_back(make::stop());
  s.push_back(make::set("slide_jamping", 0.0));
  s.push_back(make::hide("reloadBtn"));
  s.push_back(make::hide("pre_btn"));
  s.push_back(p.setup == "next_shown" ? make::show("nxt_btn") : make::hide("nxt_btn"));
  if (p.setup != "no_stop_all") s.push_back(make::stop_all());
  return s;
}

}  // namespace runtime

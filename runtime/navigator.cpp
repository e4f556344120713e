#include "runtime/navigator.h"

#include "runtime/yaml_text.h"

namespace runtime {

namespace {

// A round button face with a hover ring that grows over frames 2-4 (the
// label `over`) and shrinks over frames 5-7 (the label `out`); frames 1, 4
// and 7 stop the clip.
std::string hover_clip(const std::string& over, const std::string& out, const std::string& glyph,
                       const std::string& fill) {
  std::string t;
  t += "frames: 7\n";
  t += "labels: {" + over + ": 2, " + out + ": 5}\n";
  t += "scripts: {1: [stop], 4: [stop], 7: [stop]}\n";
  t += "picture:\n";
  t += "  - {ellipse: [-22, -22, 44, 44], fill: \"" + fill + "\", stroke: \"#ffffff\", width: 2}\n";
  t += "  - {ellipse: [-25, -25, 50, 50], stroke: \"#ffd54a\", width: 2, frames: [2, 2]}\n";
  t += "  - {ellipse: [-26, -26, 52, 52], stroke: \"#ffd54a\", width: 3, frames: [3, 3]}\n";
  t += "  - {ellipse: [-27, -27, 54, 54], stroke: \"#ffd54a\", width: 4, frames: [4, 4]}\n";
  t += "  - {ellipse: [-22, -22, 44, 44], fill: \"#ffffff30\", frames: [3, 5]}\n";
  t += "  - {ellipse: [-26, -26, 52, 52], stroke: \"#ffd54a\", width: 3, frames: [5, 5]}\n";
  t += "  - {ellipse: [-25, -25, 50, 50], stroke: \"#ffd54a\", width: 2, frames: [6, 6]}\n";
  t += glyph;
  return t;
}

std::string jump(const std::string& label, const std::string& on = "") {
  if (on.empty()) return "{goto_and_play: " + quote(label) + "}";
  return "{goto_and_play: {on: " + on + ", to: " + quote(label) + "}}";
}

}  // namespace

std::map<std::string, std::string> navigator_classes(const std::string& prefix) {
  std::map<std::string, std::string> out;
  out[prefix + "_next"] = hover_clip("nxtOver", "nxtOut",
                                     "  - {polygon: [[-8, -13], [-8, 13], [13, 0]], fill: \"#ffffff\"}\n", "#1f6fb2");
  out[prefix + "_previous"] = hover_clip("nxtOver", "nxtOut",
                                         "  - {polygon: [[8, -13], [8, 13], [-13, 0]], fill: \"#ffffff\"}\n", "#1f6fb2");
  out[prefix + "_replay"] =
      hover_clip("re_over", "re_out",
                 "  - {line: [[10, -6], [12, 0], [10, 7], [5, 11], [-2, 13], [-8, 10], [-12, 4], [-12, -3], [-8, -9], "
                 "[-2, -12]], stroke: \"#ffffff\", width: 3}\n"
                 "  - {polygon: [[-3, -18], [5, -12], [-3, -6]], fill: \"#ffffff\"}\n",
                 "#e07b00");
  return out;
}

std::vector<std::string> navigator_handlers(const LessonPlan& p) {
  std::vector<std::string> out;
  // Next: index k from 0 to 44 leads to s(k+1).
  std::string next = "nxt_btn_click: [{switch: slide_jamping, cases: {";
  bool first = true;
  for (int k = 0; k <= 44; ++k) {
    std::string label = "s" + std::to_string(k + 1);
    if (!p.has_label(label)) continue;
    next += (first ? "" : ", ") + std::to_string(k) + ": [" + jump(label) + "]";
    first = false;
  }
  out.push_back(next + "}}]");
  // Previous: 1 leads to start, k from 2 to 46 to s(k-1).
  std::string prev = "pre_btn_click: [{switch: slide_jamping, cases: {1: [" + jump("start") + "]";
  for (int k = 2; k <= 46; ++k) {
    std::string label = "s" + std::to_string(k - 1);
    if (p.has_label(label)) prev += ", " + std::to_string(k) + ": [" + jump(label) + "]";
  }
  out.push_back(prev + "}}]");
  out.push_back("reloadBtn_click: [" + std::string(p.has_label(p.replay) ? jump(p.replay) : "") + "]");
  out.push_back("nxt_btn_over: [" + jump("nxtOver", "nxt_btn") + "]");
  out.push_back("nxt_btn_out: [" + jump("nxtOut", "nxt_btn") + "]");
  out.push_back("pre_btn_over: [" + jump("nxtOver", "pre_btn") + "]");
  out.push_back("pre_btn_out: [" + jump("nxtOut", "pre_btn") + "]");
  out.push_back("reloadBtn_over: [" + jump("re_over", "reloadBtn") + "]");
  out.push_back("reloadBtn_out: [" + jump("re_out", "reloadBtn") + "]");
  out.push_back("fl_ClickToGoToAndPlayFromFrame_5: [" + std::string(p.has_label("s1") ? jump("s1") : "") + "]");
  return out;
}

std::vector<std::string> setup_steps(const LessonPlan& p) {
  auto wire = [](const std::string& control, const std::string& event, const std::string& handler) {
    return "{wire: {control: " + control + ", event: " + event + ", handler: " + handler + "}}";
  };
  std::vector<std::string> s = {"fullscreen", wire("start", "click", "fl_ClickToGoToAndPlayFromFrame_5")};
  for (std::string c : {"reloadBtn", "nxt_btn", "pre_btn"}) {
    s.push_back("{hand_cursor: " + c + "}");
    s.push_back(wire(c, "over", c + "_over"));
    s.push_back(wire(c, "out", c + "_out"));
    s.push_back(wire(c, "click", c + "_click"));
  }
  s.push_back("stop");
  s.push_back("{set: {field: slide_jamping, value: 0}}");
  s.push_back("{hide: reloadBtn}");
  s.push_back("{hide: pre_btn}");
  s.push_back(p.setup == "next_shown" ? "{show: nxt_btn}" : "{hide: nxt_btn}");
  if (p.setup != "no_stop_all") s.push_back("stop_all");
  return s;
}

}  // namespace runtime

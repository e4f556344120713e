#include "runtime/drag_plan.h"

#include <set>
#include <utility>

namespace runtime {

using namespace activity;

namespace {

// item_a → 1 … item_l → 12; 0 for any other name.
int letter_of(const std::string& name) {
  if (name.size() == 6 && name.rfind("item_", 0) == 0 && name[5] >= 'a' && name[5] <= 'z') return name[5] - 'a' + 1;
  return 0;
}

void frames_of(const engine::yaml::Node& n, const std::string& name, DragPlace& at) {
  if (engine::yaml::Node f = n["frames"]) {
    if (!f.IsSequence() || f.size() != 2) fail(f, name + " frames is [from, to]");
    at.from = whole_of(f[0], "frames"), at.to = whole_of(f[1], "frames");
  }
}

DragChild child_of(const engine::yaml::Node& n, const std::string& name, bool item) {
  DragChild c;
  c.name = name;
  if (n["at"]) std::tie(c.at.x, c.at.y) = point_of(n["at"], name + " at");
  if (n["class"]) {
    c.cls = text_of(n["class"], name + " class");
  } else {
    std::tie(c.w, c.h) = n["size"] ? point_of(n["size"], name + " size")
                                   : (item ? std::pair<double, double>{100, 40} : std::pair<double, double>{130, 56});
    if (n["word"]) c.word = text_of(n["word"], name + " word");
  }
  frames_of(n, name, c.at);
  return c;
}

std::vector<DragChild> targets_of(const engine::yaml::Node& e) {
  std::vector<DragChild> targets;
  if (engine::yaml::Node t = e["targets"]) {
    if (!t.IsSequence()) fail(t, "targets must be a list");
    for (auto n : t) {
      check_keys(n, {"name", "at", "word", "size", "class", "frames"}, "a target");
      targets.push_back(child_of(n, text_of(n["name"], "target name"), false));
    }
  }
  return targets;
}

std::vector<DragAnswer> answers_of(const engine::yaml::Node& e) {
  std::vector<DragAnswer> answers;
  if (engine::yaml::Node list = e["answers"]) {
    if (!list.IsSequence()) fail(list, "answers must be a list");
    for (auto n : list) {
      check_keys(n, {"name", "at", "mark", "word", "stop", "frames", "cue", "class"}, "an answer");
      DragAnswer a;
      a.name = text_of(n["name"], "answer name");
      if (n["class"]) {
        for (const char* k : {"mark", "word", "stop", "cue"})
          if (n[k]) fail(n[k], std::string("an answer with a class of its own takes no ") + k);
        a.cls = text_of(n["class"], a.name + " class");
      } else {
        a.clip = read_answer_clip(n);
      }
      if (n["at"]) std::tie(a.at.x, a.at.y) = point_of(n["at"], a.name + " at");
      frames_of(n, a.name, a.at);
      answers.push_back(std::move(a));
    }
  }
  return answers;
}

// A snapping matcher's item snaps onto its target, mov_<number> by default.
void snapping_item(const engine::yaml::Node& n, int number, DragItem& it) {
  if (n["release"] || n["home"] || n["answers"]) fail(n, "a snapping matcher's items have no release, home or answers");
  it.target = n["target"] ? text_of(n["target"], "target") : "mov_" + std::to_string(number);
}

// The release handler and home follow the letter of item_a …; a matcher's
// target defaults to hit_<letter> (hit_<number> for other names).
void dropped_item(DragForm form, const engine::yaml::Node& n, const std::string& name, int number, DragItem& it) {
  int letter = letter_of(name);
  if (!letter && (!n["release"] || !n["home"])) fail(n, "item " + name + ": a name other than item_a … needs release and home");
  it.release = n["release"] ? text_of(n["release"], "release") : std::string("item") + char('A' + letter - 1) + "Release";
  it.home = n["home"] ? whole_of(n["home"], "home") : letter;
  if (n["target"]) it.target = text_of(n["target"], "target");
  else if (form == DragForm::Matcher) it.target = "hit_" + std::to_string(letter ? letter : number);
  else fail(n, "item " + name + " needs target: its one target");
  if (n["answers"]) it.answers = texts_of(n["answers"], "answers");
}

std::vector<DragItem> items_of(DragForm form, const engine::yaml::Node& e, const std::string& what) {
  engine::yaml::Node list = e["items"];
  if (!list || !list.IsSequence() || list.size() == 0) fail(e, what + " needs items: a list");
  std::vector<DragItem> items;
  std::set<std::string> names;
  for (auto n : list) {
    check_keys(n, {"name", "target", "answers", "at", "word", "size", "class", "frames", "release", "home"}, "an item");
    std::string name = text_of(n["name"], "item name");
    if (!names.insert(name).second) fail(n, "item " + name + " is listed twice");
    DragItem it;
    int number = static_cast<int>(items.size()) + 1;
    if (form == DragForm::Snapping) snapping_item(n, number, it);
    else dropped_item(form, n, name, number, it);
    it.child = child_of(n, name, true);
    items.push_back(std::move(it));
  }
  return items;
}

// Wired on the set-up frame and placed on every frame.
JumpButton replay_of(const DragPlan& p, const engine::yaml::Node& r) {
  const bool snapping = p.form == DragForm::Snapping;
  JumpButtonDefaults d{.what = "replay",
                       .frame = p.setup,
                       .style = "replay",
                       .w = 40,
                       .h = 40,
                       .from_first_frame = true,
                       .empty_is_defaults = true};
  if (snapping) {
    d.button = "reloadBtn";
    d.handler = "fl_ClickToGoToAndPlayFromFrame_53";
    d.to = engine::build::frame(1);
  }
  return read_jump_button(r, d);
}

DragCount count_of(const engine::yaml::Node& c) {
  check_keys(c, {"total", "label"}, "count");
  DragCount count;
  count.total = whole_of(c["total"], "count total");
  count.label = c["label"] ? text_of(c["label"], "count label") : "play";
  count.where = c;
  return count;
}

}  // namespace

DragPlan read_drag_plan(DragForm form, const std::string& name, const engine::yaml::Node& e) {
  const bool snapping = form == DragForm::Snapping;
  std::string what = (form == DragForm::Sorter ? "drag_sorter " : form == DragForm::Matcher ? "drag_matcher " : "snapping_matcher ") + name;
  std::set<std::string> keys{"setup", "stop", "items", "targets", "answers", "replay"};
  if (!snapping) keys.insert("press");
  if (form == DragForm::Matcher) keys.insert({"count", "guard"});
  check_keys(e, with_common(keys), what);
  DragPlan p;
  p.form = form;
  p.name = name;
  p.setup = e["setup"] ? whole_of(e["setup"], "setup") : (snapping ? 2 : 1);
  p.stop = e["stop"] ? flag_of(e["stop"], "stop") : true;
  p.press = snapping ? "moveit" : e["press"] ? text_of(e["press"], "press") : "drag";
  if (p.press != "drag" && p.press != "drag1" && p.press != "moveit") fail(e["press"], "press is drag or drag1");
  p.chosen = snapping ? "dropPlace" : "drop";
  p.guard = form != DragForm::Sorter && (!e["guard"] || flag_of(e["guard"], "guard"));
  p.targets = targets_of(e);
  p.answers = answers_of(e);
  p.items = items_of(form, e, what);
  if (engine::yaml::Node r = e["replay"]) p.replay = replay_of(p, r);
  if (engine::yaml::Node c = e["count"]) p.count = count_of(c);
  return p;
}

}  // namespace runtime

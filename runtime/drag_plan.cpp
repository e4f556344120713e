/*
 * Turns a drag activity's entry into a checked DragPlan, from which runtime/drag_sorter.cpp builds
 * the clip. read_drag_plan settles the values that depend on the form, then reads the targets,
 * answers and items; each list element gets an EntryReader of its own, and targets and items share
 * child_of. Names left out are derived from an item's letter or its place in the list. The set-up
 * frame has to be read before the replay button, which takes it as its default frame. Bad input
 * ends the reading through fail, so no half-read plan is returned.
 */
#include "runtime/drag_plan.h"

#include <set>
#include <tuple>
#include <utility>

namespace runtime {

using namespace activity;

namespace {

// item_a → 1 … item_l → 12; 0 for any other name.
int letter_of(const std::string& name) {
  // The size is tested first, so name[5] exists when it is read. Letters up to z count, so item_z
  // gives 26.
  if (name.size() == 6 && name.rfind("item_", 0) == 0 && name[5] >= 'a' && name[5] <= 'z') return name[5] - 'a' + 1;
  return 0;
}

// The run of frames a child stands on, every frame by default.
void child_run(EntryReader& n, const std::string& name, DragPlace& at) {
  const std::string prefix = name + " ";
  if (EntryValue frames = n["frames"].prefixed(prefix)) {
    engine::FrameRun run = frames.run();
    at.from = run.from, at.to = run.to;
  }
}

// A class of its own, or the default picture of its size showing its word.
DragChild child_of(EntryReader& n, const std::string& name, bool item) {
  const std::string prefix = name + " ";
  auto key = [&](const char* k) { return n[k].prefixed(prefix); };
  EntryValue at = key("at"), cls = key("class"), size = key("size"), word = key("word");
  DragChild c;
  c.name = name;
  std::tie(c.at.x, c.at.y) = at.point_or({c.at.x, c.at.y});
  if (cls) {
    c.cls = cls.text();
  } else {
    // Size and word matter only for the default picture; with a class of its own the child keeps w
    // and h at 0 and an empty word.
    std::tie(c.w, c.h) = size.point_or(item ? std::pair<double, double>{100, 40} : std::pair<double, double>{130, 56});
    c.word = word.text_or(c.word);
  }
  child_run(n, name, c.at);
  return c;
}

std::vector<DragChild> targets_of(EntryReader& e) {
  std::vector<DragChild> targets;
  if (engine::yaml::Node t = e["targets"].node()) {
    if (!t.IsSequence()) fail(t, "targets must be a list");
    for (auto n : t) {
      EntryReader target(n, "a target");
      targets.push_back(child_of(target, target["name"].named("target name").text(), false));
      target.finish();
    }
  }
  return targets;
}

std::vector<DragAnswer> answers_of(EntryReader& e) {
  std::vector<DragAnswer> answers;
  if (engine::yaml::Node list = e["answers"].node()) {
    if (!list.IsSequence()) fail(list, "answers must be a list");
    for (auto n : list) {
      EntryReader answer(n, "an answer");
      DragAnswer a;
      a.name = answer["name"].named("answer name").text();
      if (EntryValue cls = answer["class"].named(a.name + " class")) {
        // These keys describe the default answer clip, which is not built when a class is named,
        // so they are refused rather than silently dropped.
        for (const char* k : {"mark", "word", "stop", "cue"})
          if (EntryValue v = answer[k]) fail(v.node(), std::string("an answer with a class of its own takes no ") + k);
        a.cls = cls.text();
      } else {
        a.clip = read_answer_clip(answer);
      }
      std::tie(a.at.x, a.at.y) = answer["at"].named(a.name + " at").point_or({a.at.x, a.at.y});
      child_run(answer, a.name, a.at);
      answer.finish();
      answers.push_back(std::move(a));
    }
  }
  return answers;
}

// A snapping matcher's item snaps onto its target, mov_<number> by default.
void snapping_item(EntryReader& n, int number, DragItem& it) {
  // All snapping items share the one release handler stopit, and a miss returns to origX and origY
  // taken at the press, so settings per item would have nothing to act on.
  if (n.has("release") || n.has("home") || n.has("answers"))
    fail(n.node(), "a snapping matcher's items have no release, home or answers");
  it.target = n["target"].text_or("mov_" + std::to_string(number));
}

// The release handler and home follow the letter of item_a …; a matcher's
// target defaults to hit_<letter> (hit_<number> for other names).
void dropped_item(DragForm form, EntryReader& n, const std::string& name, int number, DragItem& it) {
  EntryValue release = n["release"], home = n["home"], target = n["target"], answers = n["answers"];
  int letter = letter_of(name);
  // Without a letter there is nothing to derive the two names from, so both must be given. With
  // one they follow: item_c gives letter 3, the handler itemCRelease and home 3, which means the
  // fields alphabet3X and alphabet3Y.
  if (!letter && (!release || !home)) fail(n.node(), "item " + name + ": a name other than item_a … needs release and home");
  it.release = release.text_or(std::string("item") + char('A' + letter - 1) + "Release");
  it.home = home.whole_or(letter, 1, kMaxFrames);
  // A matcher's second item gets hit_2 if its name has no letter, but item_c in that same place
  // gets hit_3. The sorter has no default target.
  if (target) it.target = target.text();
  else if (form == DragForm::Matcher) it.target = "hit_" + std::to_string(letter ? letter : number);
  else fail(n.node(), "item " + name + " needs target: its one target");
  it.answers = answers.texts_or({});
}

std::vector<DragItem> items_of(DragForm form, EntryReader& e, const std::string& what) {
  engine::yaml::Node list = e["items"].node();
  if (!list || !list.IsSequence() || list.size() == 0) fail(e.node(), what + " needs items: a list");
  std::vector<DragItem> items;
  std::set<std::string> names;
  for (auto n : list) {
    EntryReader item(n, "an item");
    std::string name = item["name"].named("item name").text();
    // The name is the key in the tables that map a pressed item to its target, so a second item of
    // that name would overwrite the first one's row.
    if (!names.insert(name).second) fail(n, "item " + name + " is listed twice");
    DragItem it;
    // Taken before the item is added, so the first item is number 1.
    int number = static_cast<int>(items.size()) + 1;
    if (form == DragForm::Snapping) snapping_item(item, number, it);
    else dropped_item(form, item, name, number, it);
    it.child = child_of(item, name, true);
    item.finish();
    items.push_back(std::move(it));
  }
  return items;
}

// Wired on the set-up frame and placed on every frame.
JumpButton replay_of(const DragPlan& p, const engine::yaml::Node& r) {
  const bool snapping = p.form == DragForm::Snapping;
  JumpButtonDefaults d{.what = "replay_button",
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
  EntryReader e(c, "count", "count ");
  DragCount count;
  count.total = e["total"].whole(1, kMaxFrames);
  count.label = e["to"].text_or("play");
  // Kept because the label can be checked only once the clip is being built; build_setup hands
  // this node to require_label along with the label.
  count.where = c;
  e.finish();
  return count;
}

}  // namespace

DragPlan read_drag_plan(DragForm form, const std::string& name, EntryReader& e) {
  const bool snapping = form == DragForm::Snapping;
  std::string what = (form == DragForm::Sorter ? "drag_sorter " : form == DragForm::Matcher ? "drag_matcher " : "snapping_matcher ") + name;
  DragPlan p;
  p.form = form;
  p.name = name;
  p.setup = e["setup"].frame_or(snapping ? 2 : 1);
  p.wait = e["wait"].flag_or(true);
  // The snapping matcher presses with moveit alone; only the drag matcher
  // guards its releases by choice and counts its hits.
  EntryValue press = snapping ? EntryValue({}, "press") : e["press"];
  p.press = snapping ? "moveit" : press.text_or("drag");
  if (p.press != "drag" && p.press != "drag1" && p.press != "moveit") fail(press.node(), "press is drag or drag1");
  // The field that choose_target fills at each press and the release handlers read back. The
  // sorter gets a value too, but build_sorter uses each item's fixed target instead.
  p.chosen = snapping ? "dropPlace" : "drop";
  // Only the matcher reads guard from the entry; it is on for the snapping matcher and off for the
  // sorter.
  p.guard = form == DragForm::Matcher ? e["guard"].flag_or(true) : snapping;
  p.targets = targets_of(e);
  p.answers = answers_of(e);
  p.items = items_of(form, e, what);
  if (EntryValue r = e["replay_button"]) p.replay = replay_of(p, r.node());
  if (form == DragForm::Matcher)
    if (EntryValue c = e["count"]) p.count = count_of(c.node());
  return p;
}

}  // namespace runtime

#include "runtime/drag_sorter.h"

#include <map>

#include "runtime/activity_pictures.h"
#include "runtime/drag_plan.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

// Places a target or an item, with a class of its default picture unless it
// names a class of its own.
void place_child(KindClass& b, const DragChild& c, bool item, engine::KindOutput& out) {
  std::string cls = c.cls;
  if (cls.empty()) {
    cls = b.name() + "__" + c.name;
    KindClass face(cls);
    face.picture(item ? activity_pictures::drag_item(c.word, c.w, c.h) : activity_pictures::drop_target(c.word, c.w, c.h));
    face.finish(out);
  }
  b.place(c.name, cls, c.at.x, c.at.y, c.at.from, c.at.to);
}

void place_answer(KindClass& b, const DragAnswer& a, engine::KindOutput& out) {
  std::string cls = a.cls;
  if (cls.empty()) {
    cls = b.name() + "__" + a.name;
    KindClass clip(cls);
    build_answer_clip(clip, a.clip);
    clip.finish(out);
  }
  b.place(a.name, cls, a.at.x, a.at.y, a.at.from, a.at.to);
}

// Targets first, then answer clips, then the items above them all.
void place_children(KindClass& b, const DragPlan& p, engine::KindOutput& out) {
  for (auto& t : p.targets) place_child(b, t, false, out);
  for (auto& a : p.answers) place_answer(b, a, out);
  for (auto& it : p.items) place_child(b, it.child, true, out);
}

// The set-up frame: the replay button's wiring before the stop, the count,
// the homes of the items, then their press and release wiring.
void build_setup(KindClass& b, const DragPlan& p, engine::KindOutput& out) {
  const bool snapping = p.form == DragForm::Snapping;
  if (p.replay) wire_jump_button(b, *p.replay, out);
  if (p.wait) b.step(p.setup, make::stop());
  if (p.count) {
    b.require_label(p.count->label, p.count->where);
    b.step(p.setup, make::set("count", 0.0));
  }
  if (!snapping)
    for (auto& it : p.items) {
      const std::string home = "alphabet" + std::to_string(it.home);
      b.step(p.setup, make::set_number(home + "X", make::x_of(it.child.name)));
      b.step(p.setup, make::set_number(home + "Y", make::y_of(it.child.name)));
    }
  for (auto& it : p.items) {
    b.step(p.setup, make::wire(it.child.name, engine::Event::Press, p.press));
    b.step(p.setup, make::wire(it.child.name, engine::Event::Release, snapping ? "stopit" : it.release));
    if (!snapping) b.step(p.setup, make::hand_cursor(it.child.name));
  }
}

// Each item's name to itself, or to its target.
std::map<std::string, std::string> table_of(const std::vector<DragItem>& items, bool to_self) {
  std::map<std::string, std::string> t;
  for (auto& it : items) t[it.child.name] = to_self ? it.child.name : it.target;
  return t;
}

// The matchers remember the item pressed last: its release alone acts, so a
// release that no press on it began (or a second release) is a miss that
// leaves it be.
void remember_pressed(KindClass& b, const DragPlan& p) {
  b.handler(p.press, make::set("dragging", std::string()));
  b.handler(p.press, make::map_name("@target", "dragging", table_of(p.items, true)));
}

// The matchers choose the target at the press, from the item's name.
void choose_target(KindClass& b, const DragPlan& p) {
  b.handler(p.press, make::call("matchToTarget"));
  b.handler("matchToTarget", make::map_name("@target", p.chosen, table_of(p.items, false)));
}

// A drop on `target` hides the item, plays its answers and counts it; a miss
// sends it home.
engine::Step judge_drop(const DragPlan& p, const DragItem& it, const std::string& target) {
  const std::string& name = it.child.name;
  engine::Script hit{make::hide(name)};
  for (auto& a : it.answers) hit.push_back(make::play(a));
  if (p.count) hit.push_back(make::add_one("count"));
  const std::string home = "alphabet" + std::to_string(it.home);
  engine::Script miss{make::set_position(name, make::field(home + "X"), make::field(home + "Y"))};
  return make::if_then(make::hit(name, target), hit, miss);
}

void build_sorter(KindClass& b, const DragPlan& p) {
  b.handler(p.press, make::start_drag("@target"));
  b.handler(p.press, make::raise("@target"));
  for (auto& it : p.items) {
    b.handler(it.release, make::stop_drag());
    b.handler(it.release, judge_drop(p, it, it.target));
  }
}

void build_matcher(KindClass& b, const DragPlan& p) {
  b.handler(p.press, make::start_drag("@target"));
  b.handler(p.press, make::raise("@target"));
  if (p.guard) remember_pressed(b, p);
  choose_target(b, p);
  for (auto& it : p.items) {
    engine::Step judge = judge_drop(p, it, "$" + p.chosen);
    if (!p.guard) {
      b.handler(it.release, make::stop_drag());
      b.handler(it.release, judge);
    } else {
      if (!b.has_handler(it.release)) b.handler(it.release, make::stop_drag());
      b.handler(it.release, make::if_then(make::equals("dragging", it.child.name), {judge}));
      b.handler(it.release, make::set("dragging", std::string()));
    }
    if (p.count)
      b.handler(it.release, make::if_then(make::equals("count", static_cast<double>(p.count->total)),
                                           {make::goto_and_play(make::label(p.count->label))}));
  }
}

// The press keeps where the item stood; a hit snaps it onto the chosen
// target, a miss puts it back.
void build_snapping(KindClass& b, const DragPlan& p) {
  b.handler(p.press, make::set_number("origX", make::x_of("@target")));
  b.handler(p.press, make::set_number("origY", make::y_of("@target")));
  b.handler(p.press, make::raise("@target"));
  b.handler(p.press, make::start_drag("@target"));
  remember_pressed(b, p);
  choose_target(b, p);
  const std::string target = "$" + p.chosen;
  for (auto& it : p.items) {
    const std::string& name = it.child.name;
    engine::Step snap = make::if_then(make::hit(name, target),
                                      {make::set_position(name, make::x_of(target), make::y_of(target))},
                                      {make::set_position(name, make::field("origX"), make::field("origY"))});
    if (!b.has_handler("stopit")) b.handler("stopit", make::stop_drag());
    b.handler("stopit", make::if_then(make::equals("dragging", name), {snap}));
  }
  b.handler("stopit", make::set("dragging", std::string()));
}

void expand(DragForm form, const std::string& name, EntryReader& e, engine::KindOutput& out) {
  DragPlan p = read_drag_plan(form, name, e);
  KindClass b(name);
  b.need_frames(p.setup);
  place_children(b, p, out);
  build_setup(b, p, out);
  if (form == DragForm::Sorter) build_sorter(b, p);
  else if (form == DragForm::Matcher) build_matcher(b, p);
  else build_snapping(b, p);
  b.finish(e, out);
}

}  // namespace

void register_drag_sorter(engine::KindRegistry& kinds) {
  kinds.add_kind("drag_sorter", [](auto& n, auto& e, auto& o) { expand(DragForm::Sorter, n, e, o); });
  kinds.add_kind("drag_matcher", [](auto& n, auto& e, auto& o) { expand(DragForm::Matcher, n, e, o); });
  kinds.add_kind("snapping_matcher", [](auto& n, auto& e, auto& o) { expand(DragForm::Snapping, n, e, o); });
}

}  // namespace runtime

/*
 * Expands an entry into a clip class whose buttons start, show and hide clips and play sounds when
 * clicked. The entry is first read into a plan, and build_button_panel then turns that plan into
 * timeline steps, placed buttons and click handlers. Wiring steps are gathered by frame while the
 * buttons are built and added only after the stops, with the jumps of the parent last. The order
 * of these calls sets the order in which steps are added to a frame.
 */
#include "runtime/reveal_button.h"

#include "runtime/activity_pictures.h"
#include "runtime/kind_buttons.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

// "self" in a parameter is the panel itself.
std::string path_of(const std::string& p) { return p == "self" ? "" : p; }

// Steps on the panel's frames before the buttons': sounds stopped and cued,
// the hint placed, clips hidden on the wiring frame.
void build_timeline(KindClass& b, const PanelPlan& plan) {
  b.need_frames(plan.wire);
  // Stops are added ahead of the cues, so that a cue on the same frame is not silenced by them.
  for (int f : plan.stop_all_frames) b.step(f, make::stop_all());
  for (auto& c : plan.cues) b.cue(c);
  if (plan.blink_at) b.place(plan.blink, "blink_hint", plan.blink_at->first, plan.blink_at->second);
  for (auto& p : plan.hide_first) b.step(plan.wire, make::hide(path_of(p)));
}

// The clip a click starts, and the answer clip made for it.
void build_start(KindClass& b, const PanelStart& start, const std::string& handler, engine::KindOutput& out) {
  std::string on = path_of(start.target);
  // An empty path means the panel starts itself, so the label has to be on its own timeline and is
  // required here. A label on another clip is not checked at this point.
  if (on.empty() && !start.from.label.empty()) b.require_label(start.from.label, start.from_at);
  b.handler(handler, start.stop ? make::goto_and_stop(start.from, on) : make::goto_and_play(start.from, on));
  if (const auto& a = start.answer) {
    KindClass clip(a->class_name);
    build_answer_clip(clip, a->clip);
    clip.finish(out);
    // The answer clip is placed under the target's name, which is the name the jump above
    // addresses.
    b.place(start.target, a->class_name, a->x, a->y, a->from, a->to);
  }
}

// What a click shows and hides.
void build_visible(KindClass& b, const PanelButton& button, const std::string& blink, engine::KindOutput& out) {
  const std::string& h = button.handler;
  if (button.start) build_start(b, *button.start, h, out);
  for (auto& p : button.also) b.handler(h, make::goto_and_play(make::frame(2), path_of(p)));
  if (button.hide_self) b.handler(h, make::hide(button.name()));
  for (auto& p : button.hide) b.handler(h, make::hide(path_of(p)));
  if (!blink.empty() && button.hide_blink) b.handler(h, make::hide(blink));
  for (auto& p : button.show) b.handler(h, make::show(path_of(p)));
}

// The sound steps of a click: plain, or under the flag (the play/stop form
// flips it on each click).
void build_sound(KindClass& b, const PanelButton& button) {
  const PanelSound& s = button.sound;
  if (s.file.empty()) {
    // With no sound file a click can still silence what is playing; this goes into the button's
    // main handler.
    if (s.stop_all) b.handler(button.handler, make::stop_all());
    return;
  }
  const std::string& h = button.sound_owner();
  engine::Step play = make::play_sound(s.file, s.slot);
  if (s.flag.empty()) {
    // The stop comes before the play, or it would cut off the sound just started.
    if (s.stop_all) b.handler(h, make::stop_all());
    b.handler(h, play);
    return;
  }
  engine::Script then;
  if (s.stop_all) then.push_back(make::stop_all());
  then.push_back(std::move(play));
  if (s.play_stop) {
    // The flag is true from the wiring on, so the first click plays and the flip makes it false;
    // the second click stops the slot's sound and the flip makes it true again. Flipping before
    // the test would swap the two.
    b.handler(h, make::if_then(make::flag(s.flag), std::move(then), {make::stop_sound(s.slot)}));
    b.handler(h, make::flip(s.flag));
  } else {
    b.handler(h, make::if_then(make::flag(s.flag), std::move(then)));
  }
}

// The wiring steps by frame, in button order.
using Wiring = std::map<int, engine::Script>;

// A button's handlers wired, each sound handler's flag set true right after
// it.
void wire_button(Wiring& wiring, const PanelButton& button) {
  // Steps are collected under their frame, in the order of the calls, and the flag is set on the
  // same frame as its handler's wiring.
  auto wire_one = [&](int frame, const std::string& h, bool with_flag) {
    wiring[frame].push_back(make::wire(button.name(), engine::Event::Click, h));
    if (with_flag) wiring[frame].push_back(make::set(button.sound.flag, true));
  };
  bool two = !button.sound_handler.empty();
  if (two && button.sound_first) wire_one(button.sound_wire, button.sound_handler, true);
  // Where a second handler plays the sound, the flag is set with that one instead. sound_first
  // only matters when both are wired on the same frame, since steps are grouped by frame.
  wire_one(button.wire, button.handler, !button.sound.flag.empty() && !two);
  if (two && !button.sound_first) wire_one(button.sound_wire, button.sound_handler, true);
}

void build_button(KindClass& b, const PanelPlan& plan, const PanelButton& button, engine::KindOutput& out) {
  place_button(b, button.spec, out, plan.button_style);
  build_visible(b, button, plan.blink, out);
  build_sound(b, button);
  // The wiring names this handler even if the click has nothing to do, so an empty one gets a
  // plain assignment to exist at all. The test must follow the two builders above, which may
  // already have added steps.
  if (!b.has_handler(button.handler)) b.handler(button.handler, make::set("__" + button.name(), 0.0));
}

void build_jumps(KindClass& b, const std::vector<PanelJump>& jumps) {
  for (auto& j : jumps)
    b.step(j.frame, j.stop ? make::goto_and_stop(j.to, "parent") : make::goto_and_play(j.to, "parent"));
}

}  // namespace

void build_button_panel(KindClass& b, const PanelPlan& plan, engine::KindOutput& out) {
  build_timeline(b, plan);
  Wiring wiring;
  for (auto& button : plan.buttons) {
    build_button(b, plan, button, out);
    wire_button(wiring, button);
  }
  for (int f : plan.stops) b.step(f, make::stop());
  // Frames come in ascending order, and the steps are moved out, so the wiring is spent after this
  // loop.
  for (auto& [f, steps] : wiring)
    for (auto& s : steps) b.step(f, std::move(s));
  build_jumps(b, plan.jump_parent);
}

namespace {

void expand_reveal(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  PanelRules rules;
  rules.kind = "reveal";
  PanelPlan plan = read_button_panel(name, e, rules);
  EntryValue caption = e["caption"];
  KindClass b(name);
  build_button_panel(b, plan, out);
  // Without a caption the panel gets no card picture.
  if (caption) b.picture(activity_pictures::card(caption.text(), 160, 60));
  b.finish(e, out);
}

}  // namespace

void register_reveal_button(engine::KindRegistry& kinds) { kinds.add_kind("reveal", expand_reveal); }

}  // namespace runtime

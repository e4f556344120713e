#include "runtime/sound_toggle.h"

#include "runtime/activity_kinds.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

struct Side {
  ButtonSpec spec;
  std::string handler;
};

struct TogglePlan {
  Side pause, play;
  bool reversed = false;
  std::string file;           // reversed: the sound that pause starts
  std::string sound_handler;  // reversed: the sound button's handler, or empty
  std::string number = "1";   // reversed without a handler: myChannel_N
  std::vector<std::string> targets{"snd1"};  // not reversed
};

Side side_of(const engine::yaml::Node& n, const std::string& what, const std::string& button, const std::string& handler,
             int frame) {
  Side s;
  std::string b = button;
  s.handler = handler;
  if (n) {
    check_keys(n, {"button", "handler", "at", "caption", "class", "size"}, what);
    if (n["button"]) b = text_of(n["button"], what + " button");
    if (n["handler"]) s.handler = text_of(n["handler"], what + " handler");
  }
  s.spec = button_of(n, b, "", 40, 40);
  s.spec.from = s.spec.to = frame;
  return s;
}

TogglePlan read_toggle(const std::string& name, const engine::yaml::Node& e) {
  check_keys(e, with_common({"pause", "play", "targets", "reversed"}), "sound_toggle " + name);
  TogglePlan p;
  p.pause = side_of(e["pause"], "pause", "button_1", "fl_ClickToGoToAndPlayFromFrame", 1);
  p.play = side_of(e["play"], "play", "button_2", "fl_ClickToGoToAndPlayFromFrame_2", 2);
  if (p.pause.handler == p.play.handler) fail(e, "pause and play need handlers of their own");
  if (engine::yaml::Node r = e["reversed"]) {
    p.reversed = true;
    if (e["targets"]) fail(e["targets"], "a reversed toggle has no targets");
    check_keys(r, {"file", "field", "handler"}, "reversed");
    if (r["handler"] && r["field"]) fail(r["field"], "a reversed toggle with a sound handler plays into fl_SC");
    if (r["handler"]) p.sound_handler = text_of(r["handler"], "reversed handler");
    p.file = text_of(r["file"], "reversed file");
    if (r["field"]) p.number = text_of(r["field"], "reversed field");
  } else if (engine::yaml::Node t = e["targets"]) {
    p.targets = t.IsSequence() && t.size() == 0 ? std::vector<std::string>{} : texts_of(t, "targets");
  }
  return p;
}

// Each frame wires its button and stops; each button moves the toggle to
// the other frame.
void build_switch(KindClass& b, const TogglePlan& p, engine::KindOutput& out) {
  place_button(b, p.pause.spec, out, "pause");
  place_button(b, p.play.spec, out, "play");
  // The sound handler of the sound-button form runs before the move.
  if (!p.sound_handler.empty()) b.step(1, make::wire(p.pause.spec.instance, engine::Event::Click, p.sound_handler));
  b.step(1, make::wire(p.pause.spec.instance, engine::Event::Click, p.pause.handler));
  b.step(1, make::stop());
  b.step(2, make::wire(p.play.spec.instance, engine::Event::Click, p.play.handler));
  b.step(2, make::stop());
  b.handler(p.pause.handler, make::goto_and_play(make::frame(2)));
  b.handler(p.play.handler, make::goto_and_play(make::frame(1)));
}

// Pause stops all sounds and plays the file; play stops all sounds.
void build_reversed(KindClass& b, const TogglePlan& p) {
  if (!p.sound_handler.empty()) {
    // As a sound button: it plays while fl_ToPlay, set on every arrival at
    // frame 1, holds, and keeps its playback in fl_SC.
    b.step(1, make::set("fl_ToPlay", true));
    b.handler(p.sound_handler, make::if_then(make::flag("fl_ToPlay"), {make::stop_all(), make::play_sound(p.file, "fl_SC")}));
  } else {
    b.handler(p.pause.handler, make::stop_all());
    b.handler(p.pause.handler, make::play_sound(p.file, "myChannel_" + p.number));
  }
  b.handler(p.play.handler, make::stop_all());
}

// Pause stops the targets and play plays them: "parent" is the parent's own
// timeline, any other name a child of the parent.
void build_targets(KindClass& b, const TogglePlan& p) {
  for (auto& t : p.targets) {
    std::string path = t == "parent" ? "parent" : "parent." + t;
    b.handler(p.pause.handler, make::stop(path));
    b.handler(p.play.handler, make::play(path));
  }
}

void expand_toggle(const std::string& name, const engine::yaml::Node& e, engine::KindOutput& out) {
  TogglePlan p = read_toggle(name, e);
  KindClass b(name);
  b.need_frames(2);
  build_switch(b, p, out);
  if (p.reversed) build_reversed(b, p);
  else build_targets(b, p);
  b.finish(e, out);
}

}  // namespace

void register_sound_toggle(engine::KindRegistry& kinds) { kinds.add_kind("sound_toggle", expand_toggle); }

}  // namespace runtime

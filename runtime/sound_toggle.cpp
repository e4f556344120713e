#include "runtime/sound_toggle.h"

#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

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

// A side's button and handler: its entry, or else the defaults. Its face
// stands on its own frame, whatever the entry says.
Side side_of(const EntryValue& v, const std::string& button, const std::string& handler, int frame) {
  EntryReader n = EntryReader::or_empty(v.node(), v.label(), v.label() + " ");
  Side s;
  std::string b = n["button"].text_or(button);
  s.handler = n["handler"].text_or(handler);
  s.spec = face_of(n, b, "", 40, 40);
  s.spec.from = s.spec.to = frame;
  n.finish();
  return s;
}

TogglePlan read_toggle(EntryReader& e) {
  TogglePlan p;
  p.pause = side_of(e["pause"], "button_1", "fl_ClickToGoToAndPlayFromFrame", 1);
  p.play = side_of(e["play"], "button_2", "fl_ClickToGoToAndPlayFromFrame_2", 2);
  if (p.pause.handler == p.play.handler) fail(e.node(), "pause and play need handlers of their own");
  EntryValue targets = e["pauses"];
  if (EntryValue reversed = e["reversed"]) {
    p.reversed = true;
    if (targets) fail(targets.node(), "a reversed toggle pauses nothing: give pauses or reversed");
    EntryReader r(reversed.node(), "reversed", "reversed ");
    EntryValue file = r["file"], field = r["field"], handler = r["handler"];
    r.finish();
    if (handler && field) fail(field.node(), "a reversed toggle with a sound handler plays into fl_SC");
    p.sound_handler = handler.text_or(p.sound_handler);
    p.file = file.text();
    p.number = field.text_or(p.number);
  } else if (targets) {
    const engine::yaml::Node& t = targets.node();
    p.targets = t.IsSequence() && t.size() == 0 ? std::vector<std::string>{} : targets.texts();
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

void expand_toggle(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  TogglePlan p = read_toggle(e);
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

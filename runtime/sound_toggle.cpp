#include "runtime/sound_toggle.h"

#include "runtime/activity_kinds.h"
#include "runtime/yaml_text.h"

namespace runtime {

using namespace activity;

namespace {

struct Side {
  ButtonSpec spec;
  std::string handler;
};

Side side_of(const YAML::Node& n, const std::string& what, const std::string& button, const std::string& handler,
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

void expand_toggle(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"pause", "play", "targets", "reversed"}), "sound_toggle " + name);
  ClassBuilder b(name);
  b.need_frames(2);
  Side pause = side_of(e["pause"], "pause", "button_1", "fl_ClickToGoToAndPlayFromFrame", 1);
  Side play = side_of(e["play"], "play", "button_2", "fl_ClickToGoToAndPlayFromFrame_2", 2);
  if (pause.handler == play.handler) fail(e, "pause and play need handlers of their own");
  place_button(b, pause.spec, out, "pause");
  place_button(b, play.spec, out, "play");
  YAML::Node r = e["reversed"];
  std::string sound_handler;
  if (r) {
    if (e["targets"]) fail(e["targets"], "a reversed toggle has no targets");
    check_keys(r, {"file", "field", "handler"}, "reversed");
    if (r["handler"] && r["field"]) fail(r["field"], "a reversed toggle with a sound handler plays into fl_SC");
    if (r["handler"]) sound_handler = text_of(r["handler"], "reversed handler");
  }
  // The sound handler of the sound-button form runs before the move.
  if (!sound_handler.empty())
    b.step(1, "{wire: {control: " + quote(pause.spec.instance) + ", event: click, handler: " + quote(sound_handler) + "}}");
  b.step(1, "{wire: {control: " + quote(pause.spec.instance) + ", event: click, handler: " + quote(pause.handler) + "}}");
  b.step(1, "stop");
  b.step(2, "{wire: {control: " + quote(play.spec.instance) + ", event: click, handler: " + quote(play.handler) + "}}");
  b.step(2, "stop");
  b.handler(pause.handler, "{goto_and_play: 2}");
  b.handler(play.handler, "{goto_and_play: 1}");
  if (r) {
    std::string file = text_of(r["file"], "reversed file");
    if (!sound_handler.empty()) {
      // As a sound button: it plays while fl_ToPlay, set on every arrival at
      // frame 1, holds, and keeps its playback in fl_SC.
      b.step(1, "{set: {field: fl_ToPlay, value: true}}");
      b.handler(sound_handler, "{if: {flag: fl_ToPlay}, then: [stop_all, {play_sound: {file: " + quote(file) +
                                   ", field: fl_SC}}]}");
    } else {
      std::string number = r["field"] ? text_of(r["field"], "reversed field") : "1";
      b.handler(pause.handler, "stop_all");
      b.handler(pause.handler, "{play_sound: {file: " + quote(file) + ", field: myChannel_" + number + "}}");
    }
    b.handler(play.handler, "stop_all");
  } else {
    std::vector<std::string> targets{"snd1"};
    if (e["targets"]) targets = e["targets"].IsSequence() && e["targets"].size() == 0
                                    ? std::vector<std::string>{}
                                    : texts_of(e["targets"], "targets");
    for (auto& t : targets) {
      std::string path = t == "parent" ? "parent" : "parent." + t;
      b.handler(pause.handler, "{stop: " + quote(path) + "}");
      b.handler(play.handler, "{play: " + quote(path) + "}");
    }
  }
  b.finish(e, out);
}

}  // namespace

void register_sound_toggle(engine::KindRegistry& kinds) { kinds.add_kind("sound_toggle", expand_toggle); }

}  // namespace runtime

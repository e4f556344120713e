// Reads the keys of a button panel entry into a PanelPlan, in the order the
// errors are reported: the clip's own keys, then each button, then the jumps
// of the parent.
#include "runtime/button_panel_plan.h"

namespace runtime {

using namespace activity;

namespace {

const std::string kSoundFamily = "fl_ClickToPlayStopSound";

std::vector<int> frames_list(const engine::yaml::Node& n, const std::string& what) {
  std::vector<int> out;
  if (n.IsScalar()) out.push_back(whole_of(n, what));
  else if (n.IsSequence())
    for (auto f : n) out.push_back(whole_of(f, what));
  else fail(n, what + " must be a frame or a list of frames");
  return out;
}

bool is_self(const std::string& path) { return path == "self" || path.empty(); }

// A button entry as the panel reads it: its own keys, or else the nodes the
// kind gives for keys it leaves out.
class ButtonEntry {
 public:
  ButtonEntry(const engine::yaml::Node& node, std::map<std::string, engine::yaml::Node> defaults)
      : node_(node), defaults_(std::move(defaults)) {}

  const engine::yaml::Node& node() const { return node_; }
  engine::yaml::Node operator[](const std::string& key) const {
    engine::yaml::Node v = node_[key];
    if (v) return v;
    auto it = defaults_.find(key);
    return it == defaults_.end() ? v : it->second;
  }

 private:
  const engine::yaml::Node node_;
  std::map<std::string, engine::yaml::Node> defaults_;
};

// The panel's own keys before its buttons.
void read_timeline(PanelPlan& plan, const engine::yaml::Node& e) {
  plan.wire = e["wire"] ? whole_of(e["wire"], "wire") : 1;
  plan.stops = {plan.wire};
  if (e["stops"]) plan.stops = e["stops"].IsSequence() && e["stops"].size() == 0 ? std::vector<int>{}
                                                                                  : frames_list(e["stops"], "stops");
  if (engine::yaml::Node s = e["stop_all_frames"]) plan.stop_all_frames = frames_list(s, "stop_all_frames");
  if (engine::yaml::Node cues = e["cues"]) {
    if (!cues.IsSequence()) fail(cues, "cues must be a list");
    for (auto c : cues) plan.cues.push_back(cue_of(c, "cue", true));
  }
  plan.blink = e["blink"] ? text_of(e["blink"], "blink") : "";
  if (engine::yaml::Node at = e["blink_at"]) {
    if (plan.blink.empty() || plan.blink.find('.') != std::string::npos)
      fail(at, "blink_at places a child: give blink: NAME");
    plan.blink_at = point_of(at, "blink_at");
  }
  if (engine::yaml::Node h = e["hide_first"]) plan.hide_first = texts_of(h, "hide_first");
}

PanelAnswer read_answer(const engine::yaml::Node& a, const std::string& panel, const std::string& target) {
  if (is_self(target) || target.find('.') != std::string::npos)
    fail(a, "answer makes a child of this clip: start must name it");
  check_keys(a, {"at", "mark", "word", "stop", "frames", "cue"}, "answer");
  PanelAnswer answer;
  answer.class_name = panel + "__" + target;
  if (a["at"]) std::tie(answer.x, answer.y) = point_of(a["at"], "answer at");
  answer.clip = read_answer_clip(a);
  if (engine::yaml::Node f = a["frames"]) {
    if (!f.IsSequence() || f.size() != 2) fail(f, "answer frames is [from, to]");
    answer.from = whole_of(f[0], "answer frames"), answer.to = whole_of(f[1], "answer frames");
  }
  return answer;
}

// What the click shows: the clip it starts, and what it hides and shows.
void read_visible(PanelButton& button, const ButtonEntry& n, const std::string& panel, bool hide_self_default) {
  const std::string& name = button.name();
  if (engine::yaml::Node s = n["start"]) {
    PanelStart start;
    start.target = text_of(s, name + " start");
    if (n["from"]) start.from = destination_of(n["from"], name + " from"), start.from_at = n["from"];
    start.stop = n["action"] && text_of(n["action"], name + " action") == "stop";
    if (n["action"] && !start.stop && n["action"].Scalar() != "play") fail(n["action"], "action is play or stop");
    if (engine::yaml::Node a = n["answer"]) start.answer = read_answer(a, panel, start.target);
    button.start = std::move(start);
  } else if (n["answer"] || n["from"] || n["action"]) {
    fail(n.node(), "button " + name + ": answer, from and action need start");
  }
  if (engine::yaml::Node a = n["also"]) button.also = texts_of(a, name + " also");
  button.hide_self = n["hide_self"] ? flag_of(n["hide_self"], name + " hide_self") : hide_self_default;
  if (engine::yaml::Node l = n["hide"]) button.hide = texts_of(l, name + " hide");
  button.hide_blink = n["blink"] ? flag_of(n["blink"], name + " blink") : true;
  if (engine::yaml::Node l = n["show"]) button.show = texts_of(l, name + " show");
}

// The sound of the click, and the flag and slot its handler's name gives.
void read_sound(PanelButton& button, const ButtonEntry& n) {
  const std::string& name = button.name();
  PanelSound& sound = button.sound;
  if (n["sound"]) sound.file = text_of(n["sound"], name + " sound");
  if (engine::yaml::Node st = n["statement"]) {
    if (!sound.file.empty()) fail(st, "a statement plays its fixed answer: give sound or statement");
    sound.file = flag_of(st, name + " statement") ? "snd/true.mp3" : "snd/false.mp3";
  }
  sound.stop_all = n["stop_all"] && flag_of(n["stop_all"], name + " stop_all");
  sound.play_stop = n["play_stop"] && flag_of(n["play_stop"], name + " play_stop");
  sound.slot = n["slot"] ? text_of(n["slot"], name + " slot") : "";
  auto suffix = suffix_of(button.sound_owner(), kSoundFamily);
  if (suffix) {
    sound.flag = "fl_ToPlay" + *suffix;
    if (sound.slot.empty()) sound.slot = "fl_SC" + *suffix;
  } else if (sound.play_stop || n["flag"]) {
    sound.flag = n["flag"] ? text_of(n["flag"], name + " flag") : "fl_ToPlay";
    if (sound.slot.empty()) sound.slot = "fl_SC";
  }
  if (n["flag"] && suffix) fail(n["flag"], "the flag of a sound handler follows its name");
  if (!button.sound_handler.empty() && sound.file.empty())
    fail(n.node(), "button " + name + ": sound_handler needs sound");
  if (sound.file.empty() && sound.play_stop) fail(n.node(), "button " + name + ": play_stop needs sound");
}

// The names the buttons read so far take.
struct Taken {
  std::set<std::string> buttons, handlers;
};

PanelButton read_button(const ButtonEntry& n, const std::string& panel, int wire, bool hide_self_default,
                        Taken& taken) {
  PanelButton button;
  const engine::yaml::Node& entry = n.node();
  std::string name = text_of(entry["button"], "button");
  if (!taken.buttons.insert(name).second) fail(entry, "button " + name + " is listed twice");
  std::string handler = n["handler"] ? text_of(n["handler"], name + " handler") : "";
  std::string sound_handler = n["sound_handler"] ? text_of(n["sound_handler"], name + " sound_handler") : "";
  if (handler.empty() && sound_handler.empty()) fail(entry, "button " + name + " needs handler");
  if (handler.empty()) handler = sound_handler, sound_handler.clear();
  for (auto& h : {handler, sound_handler})
    if (!h.empty() && taken.handlers.count(h)) fail(entry, "handler " + h + " is used twice in " + panel);
  if (!sound_handler.empty() && !suffix_of(sound_handler, kSoundFamily))
    fail(n["sound_handler"], "sound_handler must be of the " + kSoundFamily + " family");
  taken.handlers.insert(handler);
  if (!sound_handler.empty()) taken.handlers.insert(sound_handler);
  button.handler = handler;
  button.sound_handler = sound_handler;

  button.wire = n["wire"] ? whole_of(n["wire"], name + " wire") : wire;
  button.sound_wire = n["sound_wire"] ? whole_of(n["sound_wire"], name + " sound_wire") : button.wire;
  button.spec = button_of(entry, name, "", 90, 44);
  read_visible(button, n, panel, hide_self_default);
  read_sound(button, n);
  button.sound_first = n["sound_first"] && flag_of(n["sound_first"], name + " sound_first");
  return button;
}

PanelJump read_jump(const engine::yaml::Node& n) {
  check_keys(n, {"frame", "to", "action"}, "jump_parent");
  PanelJump jump;
  jump.frame = whole_of(n["frame"], "jump_parent frame");
  jump.to = destination_of(n["to"], "jump_parent to");
  jump.stop = n["action"] && text_of(n["action"], "jump_parent action") == "stop";
  return jump;
}

}  // namespace

PanelPlan read_button_panel(const std::string& name, const engine::yaml::Node& e, const PanelRules& rules) {
  std::set<std::string> keys{"wire", "stops", "stop_all_frames", "cues", "blink", "blink_at", "hide_first",
                             "jump_parent", "buttons", "hide_self"};
  keys.insert(rules.extra_keys.begin(), rules.extra_keys.end());
  check_keys(e, with_common(keys), rules.kind + " " + name);
  PanelPlan plan;
  plan.button_style = rules.button_style;
  read_timeline(plan, e);
  bool hide_self_default = e["hide_self"] && flag_of(e["hide_self"], "hide_self");

  engine::yaml::Node buttons = e["buttons"];
  if (!buttons || !buttons.IsSequence() || buttons.size() == 0) fail(e, rules.kind + " " + name + " needs buttons: a list");
  std::set<std::string> bkeys{"button", "handler", "at", "caption", "class", "size", "frames", "wire", "start",
                              "from", "action", "answer", "also", "hide_self", "hide", "show", "blink",
                              "stop_all", "sound", "statement", "slot", "play_stop", "flag", "sound_handler",
                              "sound_first", "sound_wire"};
  bkeys.insert(rules.extra_button_keys.begin(), rules.extra_button_keys.end());
  Taken taken;
  for (engine::yaml::Node entry : buttons) {
    if (!entry.IsMap()) fail(entry, "a button entry must be a mapping");
    ButtonEntry n(entry, rules.defaults ? rules.defaults(entry) : std::map<std::string, engine::yaml::Node>{});
    check_keys(entry, bkeys, "a button entry");
    plan.buttons.push_back(read_button(n, name, plan.wire, hide_self_default, taken));
  }
  if (engine::yaml::Node j = e["jump_parent"]) {
    if (j.IsSequence())
      for (auto n : j) plan.jump_parent.push_back(read_jump(n));
    else
      plan.jump_parent.push_back(read_jump(j));
  }
  return plan;
}

}  // namespace runtime

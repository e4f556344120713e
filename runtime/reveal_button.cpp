#include "runtime/reveal_button.h"

#include <functional>

#include "runtime/activity_pictures.h"
#include "runtime/yaml_text.h"

namespace runtime {

using namespace activity;

namespace {

const std::string kSoundFamily = "fl_ClickToPlayStopSound";

std::vector<int> frames_list(const YAML::Node& n, const std::string& what) {
  std::vector<int> out;
  if (n.IsScalar()) out.push_back(whole_of(n, what));
  else if (n.IsSequence())
    for (auto f : n) out.push_back(whole_of(f, what));
  else fail(n, what + " must be a frame or a list of frames");
  return out;
}

std::string path_text(const std::string& p) { return quote(p == "self" ? "" : p); }

// The sound steps of one handler: plain, or with a flag (every click plays
// while it is true; the play/stop form flips it on each click).
void sound_steps(ClassBuilder& b, const std::string& handler, const std::string& file, bool stop_all,
                 const std::string& flag, const std::string& slot, bool play_stop) {
  std::string play = "{play_sound: {file: " + quote(file) + (slot.empty() ? "" : ", field: " + quote(slot)) + "}}";
  if (flag.empty()) {
    if (stop_all) b.handler(handler, "stop_all");
    b.handler(handler, play);
    return;
  }
  std::string then = std::string("[") + (stop_all ? "stop_all, " : "") + play + "]";
  if (play_stop)
    b.handler(handler, "{if: {flag: " + quote(flag) + "}, then: " + then + ", else: [{stop_sound: " + quote(slot) + "}]}");
  else
    b.handler(handler, "{if: {flag: " + quote(flag) + "}, then: " + then + "}");
  if (play_stop) b.handler(handler, "{flip: " + quote(flag) + "}");
}

}  // namespace

void build_button_panel(ClassBuilder& b, const YAML::Node& e, const PanelRules& rules, engine::KindOutput& out) {
  std::set<std::string> keys{"wire", "stops", "stop_all_frames", "cues", "blink", "blink_at", "hide_first",
                             "jump_parent", "buttons", "hide_self"};
  keys.insert(rules.extra_keys.begin(), rules.extra_keys.end());
  check_keys(e, with_common(keys), rules.kind + " " + b.name());
  int wire = e["wire"] ? whole_of(e["wire"], "wire") : 1;
  b.need_frames(wire);
  std::vector<int> stops{wire};
  if (e["stops"]) stops = e["stops"].IsSequence() && e["stops"].size() == 0 ? std::vector<int>{}
                                                                              : frames_list(e["stops"], "stops");
  if (YAML::Node s = e["stop_all_frames"])
    for (int f : frames_list(s, "stop_all_frames")) b.step(f, "stop_all");
  if (YAML::Node cues = e["cues"]) {
    if (!cues.IsSequence()) fail(cues, "cues must be a list");
    for (auto c : cues) b.cue(cue_of(c, "cue", true));
  }
  std::string blink = e["blink"] ? text_of(e["blink"], "blink") : "";
  if (YAML::Node at = e["blink_at"]) {
    if (blink.empty() || blink.find('.') != std::string::npos) fail(at, "blink_at places a child: give blink: NAME");
    auto [x, y] = point_of(at, "blink_at");
    b.place(blink, "blink_hint", x, y);
  }
  if (YAML::Node h = e["hide_first"])
    for (auto& p : texts_of(h, "hide_first")) b.step(wire, "{hide: " + path_text(p) + "}");
  bool hide_self_default = e["hide_self"] && flag_of(e["hide_self"], "hide_self");

  YAML::Node buttons = e["buttons"];
  if (!buttons || !buttons.IsSequence() || buttons.size() == 0) fail(e, rules.kind + " " + b.name() + " needs buttons: a list");
  std::set<std::string> seen;
  // Wiring steps per frame, in button order, with the clip's stop first.
  std::map<int, std::vector<std::string>> wiring;
  std::set<std::string> bkeys{"button", "handler", "at", "caption", "class", "size", "frames", "wire", "start",
                              "from", "action", "answer", "also", "hide_self", "hide", "show", "blink",
                              "stop_all", "sound", "statement", "slot", "play_stop", "flag", "sound_handler",
                              "sound_first", "sound_wire"};
  bkeys.insert(rules.extra_button_keys.begin(), rules.extra_button_keys.end());
  for (YAML::Node entry : buttons) {
    YAML::Node prepared = YAML::Clone(entry);
    if (!prepared.IsMap()) fail(entry, "a button entry must be a mapping");
    if (rules.prepare) rules.prepare(prepared, entry);
    // Read through a const node: looking up an absent key in a non-const one
    // adds an empty pair to it, and every later lookup scans those too.
    const YAML::Node n = prepared;
    check_keys(n, bkeys, "a button entry");
    std::string button = text_of(n["button"], "button");
    if (!seen.insert(button).second) fail(entry, "button " + button + " is listed twice");
    std::string handler = n["handler"] ? text_of(n["handler"], button + " handler") : "";
    std::string sound_handler = n["sound_handler"] ? text_of(n["sound_handler"], button + " sound_handler") : "";
    if (handler.empty() && sound_handler.empty()) fail(entry, "button " + button + " needs handler");
    if (handler.empty()) handler = sound_handler, sound_handler.clear();
    for (auto& h : {handler, sound_handler})
      if (!h.empty() && b.has_handler(h)) fail(entry, "handler " + h + " is used twice in " + b.name());
    if (!sound_handler.empty() && !suffix_of(sound_handler, kSoundFamily))
      fail(n["sound_handler"], "sound_handler must be of the " + kSoundFamily + " family");

    int bw = n["wire"] ? whole_of(n["wire"], button + " wire") : wire;
    int sw = n["sound_wire"] ? whole_of(n["sound_wire"], button + " sound_wire") : bw;
    ButtonSpec spec = button_of(n, button, "", 90, 44);
    place_button(b, spec, out, rules.button_style);

    // The handler's visible steps.
    auto visible = [&](const std::string& h) {
      if (YAML::Node s = n["start"]) {
        std::string target = text_of(s, button + " start");
        std::string from = n["from"] ? destination_text_of(n["from"], button + " from") : "2";
        bool stop = n["action"] && text_of(n["action"], button + " action") == "stop";
        if (n["action"] && !stop && n["action"].Scalar() != "play") fail(n["action"], "action is play or stop");
        if ((target == "self" || target.empty()) && from[0] == '"') b.require_label(n["from"].Scalar(), n["from"]);
        b.handler(h, std::string("{") + (stop ? "goto_and_stop" : "goto_and_play") + ": {on: " + path_text(target) +
                         ", to: " + from + "}}");
        if (YAML::Node a = n["answer"]) {
          if (target == "self" || target.empty() || target.find('.') != std::string::npos)
            fail(a, "answer makes a child of this clip: start must name it");
          check_keys(a, {"at", "mark", "word", "stop", "frames", "cue"}, "answer");
          auto [x, y] = a["at"] ? point_of(a["at"], "answer at") : std::pair<double, double>{0, 0};
          YAML::Node cls(YAML::NodeType::Map);
          cls["kind"] = "answer_clip";
          for (const char* k : {"mark", "word", "stop", "cue"})
            if (a[k]) cls[k] = a[k];
          std::string cname = b.name() + "__" + target;
          out.add_class(cname, cls);
          int from_f = 0, to_f = 0;
          if (YAML::Node f = a["frames"]) {
            if (!f.IsSequence() || f.size() != 2) fail(f, "answer frames is [from, to]");
            from_f = whole_of(f[0], "answer frames"), to_f = whole_of(f[1], "answer frames");
          }
          b.place(target, cname, x, y, from_f, to_f);
        }
      } else if (n["answer"] || n["from"] || n["action"]) {
        fail(entry, "button " + button + ": answer, from and action need start");
      }
      if (YAML::Node a = n["also"])
        for (auto& p : texts_of(a, button + " also")) b.handler(h, "{goto_and_play: {on: " + path_text(p) + ", to: 2}}");
      bool hide_self = n["hide_self"] ? flag_of(n["hide_self"], button + " hide_self") : hide_self_default;
      if (hide_self) b.handler(h, "{hide: " + quote(button) + "}");
      if (YAML::Node l = n["hide"])
        for (auto& p : texts_of(l, button + " hide")) b.handler(h, "{hide: " + path_text(p) + "}");
      bool hides_blink = n["blink"] ? flag_of(n["blink"], button + " blink") : true;
      if (!blink.empty() && hides_blink) b.handler(h, "{hide: " + quote(blink) + "}");
      if (YAML::Node l = n["show"])
        for (auto& p : texts_of(l, button + " show")) b.handler(h, "{show: " + path_text(p) + "}");
    };
    visible(handler);

    // The sound.
    std::string file;
    if (n["sound"]) file = text_of(n["sound"], button + " sound");
    if (YAML::Node st = n["statement"]) {
      if (!file.empty()) fail(st, "a statement plays its fixed answer: give sound or statement");
      file = flag_of(st, button + " statement") ? "snd/true.mp3" : "snd/false.mp3";
    }
    bool stop_all = n["stop_all"] && flag_of(n["stop_all"], button + " stop_all");
    bool play_stop = n["play_stop"] && flag_of(n["play_stop"], button + " play_stop");
    std::string sound_owner = sound_handler.empty() ? handler : sound_handler;
    std::string flag, slot = n["slot"] ? text_of(n["slot"], button + " slot") : "";
    if (auto suffix = suffix_of(sound_owner, kSoundFamily)) {
      flag = "fl_ToPlay" + *suffix;
      if (slot.empty()) slot = "fl_SC" + *suffix;
    } else if (play_stop || n["flag"]) {
      flag = n["flag"] ? text_of(n["flag"], button + " flag") : "fl_ToPlay";
      if (slot.empty()) slot = "fl_SC";
    }
    if (n["flag"] && suffix_of(sound_owner, kSoundFamily)) fail(n["flag"], "the flag of a sound handler follows its name");
    if (!sound_handler.empty() && file.empty()) fail(entry, "button " + button + ": sound_handler needs sound");
    if (file.empty() && (stop_all || play_stop)) {
      if (play_stop) fail(entry, "button " + button + ": play_stop needs sound");
      b.handler(handler, "stop_all");
    }
    if (!file.empty()) sound_steps(b, sound_owner, file, stop_all, flag, slot, play_stop);
    if (!b.has_handler(handler)) b.handler(handler, "{set: {field: " + quote("__" + button) + ", value: 0}}");

    // The wiring: a handler, then its flag set true right after it.
    auto wire_one = [&](int frame, const std::string& h, bool with_flag) {
      wiring[frame].push_back("{wire: {control: " + quote(button) + ", event: click, handler: " + quote(h) + "}}");
      if (with_flag) wiring[frame].push_back("{set: {field: " + quote(flag) + ", value: true}}");
    };
    bool sound_first = n["sound_first"] && flag_of(n["sound_first"], button + " sound_first");
    if (!sound_handler.empty() && sound_first) wire_one(sw, sound_handler, true);
    wire_one(bw, handler, !flag.empty() && sound_handler.empty());
    if (!sound_handler.empty() && !sound_first) wire_one(sw, sound_handler, true);
  }
  for (int f : stops) b.step(f, "stop");
  for (auto& [f, steps] : wiring)
    for (auto& s : steps) b.step(f, s);
  if (YAML::Node j = e["jump_parent"]) {
    auto one = [&](const YAML::Node& n) {
      check_keys(n, {"frame", "to", "action"}, "jump_parent");
      int f = whole_of(n["frame"], "jump_parent frame");
      std::string to = destination_text_of(n["to"], "jump_parent to");
      bool stop = n["action"] && text_of(n["action"], "jump_parent action") == "stop";
      b.step(f, std::string("{") + (stop ? "goto_and_stop" : "goto_and_play") + ": {on: parent, to: " + to + "}}");
    };
    if (j.IsSequence())
      for (auto n : j) one(n);
    else
      one(j);
  }
}

namespace {

void expand_reveal(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  ClassBuilder b(name);
  PanelRules rules;
  rules.kind = "reveal";
  rules.extra_keys = {"caption"};
  build_button_panel(b, e, rules, out);
  if (e["caption"]) b.picture(activity_pictures::card(text_of(e["caption"], "caption"), 160, 60));
  b.finish(e, out);
}

}  // namespace

void register_reveal_button(engine::KindRegistry& kinds) { kinds.add_kind("reveal", expand_reveal); }

}  // namespace runtime

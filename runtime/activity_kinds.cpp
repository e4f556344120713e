#include "runtime/activity_kinds.h"

#include <cmath>

#include "runtime/activity_pictures.h"
#include "runtime/answer_clip.h"
#include "runtime/choice_buttons.h"
#include "runtime/drag_sorter.h"
#include "runtime/instruction_clip.h"
#include "runtime/tracing_pad.h"
#include "runtime/sound_button.h"
#include "runtime/reveal_button.h"
#include "runtime/jump_button.h"
#include "runtime/sound_toggle.h"
#include "runtime/reference_classes.h"
#include "runtime/scene_clip.h"
#include "runtime/yaml_text.h"

namespace runtime {

namespace activity {

std::string destination_of(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a label or a frame number");
  const std::string& s = n.Scalar();
  bool digits = n.Tag() != "!" && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 7;
  if (digits) {
    whole_of(n, what, 1, 100000);
    return s;
  }
  return quote(s);
}

const std::set<std::string> kCommonKeys = {"kind", "frames", "labels", "picture", "place", "scripts", "handlers"};

std::set<std::string> with_common(std::set<std::string> own) {
  own.insert(kCommonKeys.begin(), kCommonKeys.end());
  return own;
}

Cue cue_of(const YAML::Node& n, const std::string& what, bool default_stop_all) {
  check_keys(n, {"frame", "file", "field", "stop_all_before"}, what);
  Cue c;
  c.frame = whole_of(n["frame"], what + " frame", 1);
  c.file = text_of(n["file"], what + " file");
  if (n["field"]) c.number = text_of(n["field"], what + " field");
  c.stop_all_before = n["stop_all_before"] ? flag_of(n["stop_all_before"], what + " stop_all_before") : default_stop_all;
  if (c.stop_all_before && c.frame < 2) fail(n, what + ": a cue on frame 1 has no frame before it to stop all sounds");
  return c;
}

void ClassBuilder::step(int frame, const std::string& yaml) {
  need_frames(frame);
  scripts_[frame].push_back(yaml);
}

void ClassBuilder::cue(const Cue& c) {
  if (c.stop_all_before) step(c.frame - 1, "stop_all");
  step(c.frame, "{set: {field: amyExternalSound_" + c.number + ", value: " + quote(c.file) + "}}");
  step(c.frame, "{play_sound: {file: " + quote(c.file) + ", field: myChannel_" + c.number + "}}");
}

void ClassBuilder::handler(const std::string& name, const std::string& yaml) {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    handlers_[name] = handlers_order_.size();
    handlers_order_.push_back({name, {}});
    it = handlers_.find(name);
  }
  handlers_order_[it->second].second.push_back(yaml);
}

void ClassBuilder::place(const std::string& instance, const std::string& cls, double x, double y, int from, int to) {
  std::string frames = from ? "[" + std::to_string(from) + ", " + std::to_string(to) + "]" : "all";
  if (from) need_frames(from);
  if (to && to < kToEnd) need_frames(to);
  places_.push_back("{name: " + quote(instance) + ", class: " + quote(cls) + ", frames: " + frames + ", at: [" +
                    num(x) + ", " + num(y) + "]}");
}

std::string ClassBuilder::yaml() const {
  std::string s = std::string("kind: ") + (button_ ? "button" : "clip") + "\n";
  if (!button_) s += "frames: " + std::to_string(frames_) + "\n";
  if (!labels_.empty()) {
    s += "labels:\n";
    for (auto& [l, f] : labels_) s += "  " + quote(l) + ": " + std::to_string(f) + "\n";
  }
  if (!picture_.empty()) s += "picture: " + picture_ + "\n";
  if (!over_.empty()) s += "over: " + over_ + "\n";
  if (!down_.empty()) s += "down: " + down_ + "\n";
  if (!places_.empty()) {
    s += "place:\n";
    for (auto& p : places_) s += "  - " + p + "\n";
  }
  if (!scripts_.empty()) {
    s += "scripts:\n";
    for (auto& [f, steps] : scripts_) {
      s += "  " + std::to_string(f) + ":\n";
      for (auto& st : steps) s += "    - " + st + "\n";
    }
  }
  if (!handlers_order_.empty()) {
    s += "handlers:\n";
    for (auto& [h, steps] : handlers_order_) {
      s += "  " + quote(h) + ":\n";
      for (auto& st : steps) s += "    - " + st + "\n";
    }
  }
  return s;
}

void ClassBuilder::finish(const YAML::Node& entry, engine::KindOutput& out) {
  int line = engine::line_of(entry);
  YAML::Node node = parse_yaml(yaml(), line);
  int frames = frames_;
  if (YAML::Node f = entry["frames"]) {
    int want = whole_of(f, "frames", 1);
    if (want < frames_) fail(f, "frames must be at least " + std::to_string(frames_) + " for what this clip does");
    frames = want;
    node["frames"] = frames;
  }
  std::map<std::string, int> labels = labels_;
  if (YAML::Node l = entry["labels"]) {
    if (!l.IsMap()) fail(l, "labels must map label names to frames");
    for (auto it = l.begin(); it != l.end(); ++it) {
      std::string name = text_of(it->first, "label");
      labels[name] = whole_of(it->second, "label " + name, 1, frames);
      node["labels"][name] = labels[name];
    }
  }
  for (auto& [label, at] : required_)
    if (!labels.count(label)) fail(at, "label \"" + label + "\" is not on this clip's timeline: add it to labels");
  if (YAML::Node p = entry["picture"]) node["picture"] = p;
  if (YAML::Node p = entry["place"]) {
    if (!p.IsSequence()) fail(p, "place must be a list");
    YAML::Node all(YAML::NodeType::Sequence);
    for (auto e : p) all.push_back(e);
    if (node["place"])
      for (auto e : node["place"]) all.push_back(e);
    node["place"] = all;
  }
  if (YAML::Node s = entry["scripts"]) {
    if (!s.IsMap()) fail(s, "scripts must map frames to steps");
    for (auto it = s.begin(); it != s.end(); ++it) {
      int f = whole_of(it->first, "script frame", 1, frames);
      if (!it->second.IsSequence()) fail(it->second, "steps must be a list");
      std::string key = std::to_string(f);
      if (scripts_.count(f)) {
        YAML::Node steps = node["scripts"][key];
        const YAML::Node extra = it->second;  // the iterator's pair is a temporary
        for (const auto& st : extra) steps.push_back(st);
      } else {
        node["scripts"][key] = it->second;
      }
    }
  }
  if (YAML::Node h = entry["handlers"]) {
    if (!h.IsMap()) fail(h, "handlers must map names to steps");
    for (auto it = h.begin(); it != h.end(); ++it) {
      std::string name = text_of(it->first, "handler name");
      if (handlers_.count(name)) fail(it->first, "handler " + name + " is made by the kind already");
      node["handlers"][name] = it->second;
    }
  }
  out.add_class(name_, node);
}

ButtonSpec button_of(const YAML::Node& n, const std::string& instance, const std::string& default_caption, double w,
                     double h) {
  ButtonSpec s;
  s.instance = instance;
  s.caption = default_caption;
  s.w = w, s.h = h;
  if (!n || !n.IsMap()) return s;
  if (n["at"]) std::tie(s.x, s.y) = point_of(n["at"], instance + " at");
  if (n["caption"]) s.caption = text_of(n["caption"], instance + " caption");
  if (n["class"]) s.cls = text_of(n["class"], instance + " class");
  if (n["size"]) std::tie(s.w, s.h) = point_of(n["size"], instance + " size");
  if (YAML::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) s.from = whole_of(f[0], "first frame"), s.to = whole_of(f[1], "last frame");
    else s.from = s.to = whole_of(f, instance + " frames");
    if (s.from > s.to) fail(f, instance + " frames run backwards");
  }
  return s;
}

void place_button(ClassBuilder& b, const ButtonSpec& s, engine::KindOutput& out, const std::string& style) {
  std::string cls = s.cls;
  if (cls.empty()) {
    cls = b.name() + "__" + s.instance;
    ClassBuilder btn(cls, true);
    btn.picture(activity_pictures::button(s.caption, s.w, s.h, style, "up"));
    btn.over(activity_pictures::button(s.caption, s.w, s.h, style, "over"));
    btn.down(activity_pictures::button(s.caption, s.w, s.h, style, "down"));
    out.add_class(cls, parse_yaml(btn.yaml(), 0));
  }
  b.place(s.instance, cls, s.x, s.y, s.from, s.to);
}

int wire_jump_button(ClassBuilder& b, const YAML::Node& n, const JumpButtonDefaults& d, engine::KindOutput& out) {
  if (!n.IsMap()) fail(n, d.what + " must be a mapping");
  check_keys(n, {"button", "handler", "to", "action", "frame", "at", "caption", "class", "size", "frames"}, d.what);
  std::string button = n["button"] ? text_of(n["button"], d.what + " button") : d.button;
  std::string handler = n["handler"] ? text_of(n["handler"], d.what + " handler") : d.handler;
  if (button.empty()) fail(n, d.what + " needs button: its instance name");
  if (handler.empty()) fail(n, d.what + " needs handler: its handler name");
  if (!n["to"]) fail(n, d.what + " needs to: the label (or frame) it jumps to");
  std::string to = destination_of(n["to"], d.what + " to");
  if (d.on.empty() && to[0] == '"') b.require_label(n["to"].Scalar(), n["to"]);
  bool play = true;
  if (n["action"]) {
    std::string a = text_of(n["action"], d.what + " action");
    if (a != "play" && a != "stop") fail(n["action"], d.what + " action is play or stop");
    play = a == "play";
  }
  int frame = n["frame"] ? whole_of(n["frame"], d.what + " frame") : d.frame;
  ButtonSpec spec = button_of(n, button, d.caption, d.w, d.h);
  if (!spec.from) spec.from = frame, spec.to = kToEnd;
  place_button(b, spec, out, d.style);
  b.step(frame, "{wire: {control: " + quote(button) + ", event: click, handler: " + quote(handler) + "}}");
  if (b.has_handler(handler)) fail(n, "handler " + handler + " is used twice");
  std::string jump = play ? "goto_and_play" : "goto_and_stop";
  b.handler(handler, "{" + jump + ": " + (d.on.empty() ? to : "{on: " + quote(d.on) + ", to: " + to + "}") + "}");
  return frame;
}

std::optional<std::string> suffix_of(const std::string& handler, const std::string& family) {
  if (handler == family) return std::string();
  if (handler.rfind(family + "_", 0) == 0 && handler.size() > family.size() + 1) return handler.substr(family.size());
  return std::nullopt;
}

}  // namespace activity

void register_activity_kinds(engine::KindRegistry& kinds) {
  register_instruction_clip(kinds);
  register_scene_clip(kinds);
  register_sound_toggle(kinds);
  register_jump_button(kinds);
  register_answer_clip(kinds);
  register_reveal_button(kinds);
  register_choice_buttons(kinds);
  register_sound_button(kinds);
  register_drag_sorter(kinds);
  register_tracing_pad(kinds);
  register_reference_classes(kinds);
}

}  // namespace runtime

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

namespace runtime {

namespace activity {

engine::build::Destination destination_of(const engine::yaml::Node& n, const std::string& what) {
  if (!n || !n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a label or a frame number");
  const std::string& s = n.Scalar();
  bool digits = !n.quoted() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 7;
  if (digits) return engine::build::frame(whole_of(n, what, 1, 100000));
  return engine::build::label(s);
}

const std::set<std::string> kCommonKeys = {"kind", "frames", "labels", "picture", "place", "scripts", "handlers"};

std::set<std::string> with_common(std::set<std::string> own) {
  own.insert(kCommonKeys.begin(), kCommonKeys.end());
  return own;
}

Cue cue_of(const engine::yaml::Node& n, const std::string& what, bool default_stop_all) {
  check_keys(n, {"frame", "file", "field", "stop_all_before"}, what);
  Cue c;
  c.frame = whole_of(n["frame"], what + " frame", 1);
  c.file = text_of(n["file"], what + " file");
  if (n["field"]) c.number = text_of(n["field"], what + " field");
  c.stop_all_before = n["stop_all_before"] ? flag_of(n["stop_all_before"], what + " stop_all_before") : default_stop_all;
  if (c.stop_all_before && c.frame < 2) fail(n, what + ": a cue on frame 1 has no frame before it to stop all sounds");
  return c;
}

void KindClass::cue(const Cue& c) {
  namespace b = engine::build;
  if (c.stop_all_before) step(c.frame - 1, b::stop_all());
  step(c.frame, b::set("amyExternalSound_" + c.number, c.file));
  step(c.frame, b::play_sound(c.file, "myChannel_" + c.number));
}

void KindClass::place(const std::string& instance, const std::string& cls, double x, double y, int from, int to) {
  if (from) need_frames(from);
  if (to && to < engine::kToEnd) need_frames(to);
  def_.place(instance, cls, from ? engine::FrameRun{from, to} : engine::FrameRun{}, x, y);
}

void KindClass::finish(engine::KindOutput& out) { out.add_class(def_.finish()); }

void KindClass::finish(const engine::yaml::Node& entry, engine::KindOutput& out) {
  def_.line(engine::line_of(entry));
  def_.parts_at(engine::part_lines(entry));
  if (engine::yaml::Node f = entry["frames"]) {
    int want = whole_of(f, "frames", 1);
    if (want < def_.frames()) fail(f, "frames must be at least " + std::to_string(def_.frames()) + " for what this clip does");
    def_.set_frames(want);
  }
  const int frames = def_.frames();
  if (engine::yaml::Node l = entry["labels"]) {
    if (!l.IsMap()) fail(l, "labels must map label names to frames");
    for (auto it = l.begin(); it != l.end(); ++it) {
      std::string name = text_of(it->first, "label");
      def_.label(name, whole_of(it->second, "label " + name, 1, frames), engine::line_of(it->first));
    }
  }
  for (auto& [label, at] : required_)
    if (!def_.has_label(label)) fail(at, "label \"" + label + "\" is not on this clip's timeline: add it to labels");
  if (engine::yaml::Node p = entry["picture"]) def_.picture(out.read_picture(p));
  if (engine::yaml::Node p = entry["place"]) {
    if (!p.IsSequence()) fail(p, "place must be a list");
    std::vector<engine::Placement> own;
    for (auto e : p) own.push_back(out.read_placement(e));
    def_.place_beneath(std::move(own));
  }
  if (engine::yaml::Node s = entry["scripts"]) {
    if (!s.IsMap()) fail(s, "scripts must map frames to steps");
    for (auto it = s.begin(); it != s.end(); ++it) {
      int f = whole_of(it->first, "script frame", 1, frames);
      if (!it->second.IsSequence()) fail(it->second, "steps must be a list");
      def_.script(f, out.read_script(it->second), engine::line_of(it->first));
    }
  }
  if (engine::yaml::Node h = entry["handlers"]) {
    if (!h.IsMap()) fail(h, "handlers must map names to steps");
    for (auto it = h.begin(); it != h.end(); ++it) {
      std::string name = text_of(it->first, "handler name");
      if (def_.has_handler(name)) fail(it->first, "handler " + name + " is made by the kind already");
      def_.set_handler(name, out.read_script(it->second), engine::line_of(it->first));
    }
  }
  out.add_class(def_.finish());
}

namespace {

// The face of a button: at, caption, class and size.
ButtonSpec face_of(const engine::yaml::Node& n, const std::string& instance, const std::string& default_caption, double w,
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
  return s;
}

}  // namespace

ButtonSpec button_of(const engine::yaml::Node& n, const std::string& instance, const std::string& default_caption, double w,
                     double h) {
  ButtonSpec s = face_of(n, instance, default_caption, w, h);
  if (!n || !n.IsMap()) return s;
  if (engine::yaml::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) s.from = whole_of(f[0], "first frame"), s.to = whole_of(f[1], "last frame");
    else s.from = s.to = whole_of(f, instance + " frames");
    if (s.from > s.to) fail(f, instance + " frames run backwards");
  }
  return s;
}

void place_button(KindClass& b, const ButtonSpec& s, engine::KindOutput& out, const std::string& style) {
  std::string cls = s.cls;
  if (cls.empty()) {
    cls = b.name() + "__" + s.instance;
    KindClass btn(cls, true);
    btn.picture(activity_pictures::button(s.caption, s.w, s.h, style, "up"));
    btn.over(activity_pictures::button(s.caption, s.w, s.h, style, "over"));
    btn.down(activity_pictures::button(s.caption, s.w, s.h, style, "down"));
    btn.finish(out);
  }
  b.place(s.instance, cls, s.x, s.y, s.from, s.to);
}

namespace {

JumpButton read_jump(const engine::yaml::Node& n, const JumpButtonDefaults& d, bool own_entry) {
  const bool empty = !n || n.IsNull();
  if (own_entry && !(empty && d.empty_is_defaults)) {
    if (!n.IsMap()) fail(n, d.what + " must be a mapping");
    check_keys(n, {"button", "handler", "to", "action", "frame", "at", "caption", "class", "size", "frames"}, d.what);
  }
  JumpButton j;
  std::string button = n["button"] ? text_of(n["button"], d.what + " button") : d.button;
  j.handler = n["handler"] ? text_of(n["handler"], d.what + " handler") : d.handler;
  if (button.empty()) fail(n, d.what + " needs button: its instance name");
  if (j.handler.empty()) fail(n, d.what + " needs handler: its handler name");
  if (n["to"]) j.to = destination_of(n["to"], d.what + " to"), j.to_node = n["to"];
  else if (d.to) j.to = *d.to;
  else fail(n, d.what + " needs to: the label (or frame) it jumps to");
  if (own_entry && n["action"]) {
    std::string a = text_of(n["action"], d.what + " action");
    if (a != "play" && a != "stop") fail(n["action"], d.what + " action is play or stop");
    j.play = a == "play";
  }
  j.frame = n["frame"] ? whole_of(n["frame"], d.what + " frame") : d.frame;
  j.spec = own_entry ? button_of(n, button, d.caption, d.w, d.h) : face_of(n, button, d.caption, d.w, d.h);
  if (!j.spec.from) j.spec.from = d.from_first_frame ? 1 : j.frame, j.spec.to = engine::kToEnd;
  j.on = d.on;
  j.style = d.style;
  return j;
}

}  // namespace

JumpButton read_jump_button(const engine::yaml::Node& n, const JumpButtonDefaults& d) { return read_jump(n, d, true); }

JumpButton read_jump_button_keys(const engine::yaml::Node& entry, const JumpButtonDefaults& d) {
  return read_jump(entry, d, false);
}

void wire_jump_button(KindClass& b, const JumpButton& j, engine::KindOutput& out) {
  if (j.on.empty() && !j.to.label.empty()) b.require_label(j.to.label, j.to_node);
  place_button(b, j.spec, out, j.style);
  b.step(j.frame, engine::build::wire(j.spec.instance, engine::Event::Click, j.handler));
  b.handler(j.handler, j.play ? engine::build::goto_and_play(j.to, j.on) : engine::build::goto_and_stop(j.to, j.on));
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

#include "runtime/kind_buttons.h"

#include <cmath>
#include <tuple>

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

engine::build::Destination destination_of(const EntryValue& v) {
  const engine::yaml::Node& n = v.node();
  if (!n || !n.IsScalar() || n.Scalar().empty()) fail(n, v.label() + " must be a label or a frame number");
  const std::string& s = n.Scalar();
  bool digits = !n.quoted() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 7;
  if (digits) return engine::build::frame(v.frame());
  return engine::build::label(s);
}

Cue cue_of(const engine::yaml::Node& n, const std::string& what, bool default_stop_all) {
  EntryReader e(n, what, what + " ");
  EntryValue frame = e["frame"], file = e["file"], field = e["field"], stop_all_before = e["stop_all_before"];
  e.finish();
  Cue c;
  c.frame = frame.frame();
  c.file = file.text();
  c.number = field.text_or(c.number);
  c.stop_all_before = stop_all_before.flag_or(default_stop_all);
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

void KindClass::finish(EntryReader& entry, engine::KindOutput& out) {
  def_.line(engine::line_of(entry.node()));
  def_.parts_at(engine::part_lines(entry.node()));
  if (EntryValue frames = entry["frames"]) {
    int want = frames.frame();
    if (want < def_.frames()) fail(frames.node(), "frames must be at least " + std::to_string(def_.frames()) + " for what this clip does");
    def_.set_frames(want);
  }
  const int frames = def_.frames();
  if (engine::yaml::Node l = entry["labels"].node()) {
    if (!l.IsMap()) fail(l, "labels must map label names to frames");
    for (auto it = l.begin(); it != l.end(); ++it) {
      std::string name = text_of(it->first, "label");
      def_.label(name, engine::whole_of(it->second, "label " + name, 1, frames), engine::line_of(it->first));
    }
  }
  for (auto& [label, at] : required_)
    if (!def_.has_label(label)) fail(at, "label \"" + label + "\" is not on this clip's timeline: add it to labels");
  if (engine::yaml::Node p = entry["picture"].node()) def_.picture(out.read_picture(p));
  if (engine::yaml::Node p = entry["place"].node()) {
    if (!p.IsSequence()) fail(p, "place must be a list");
    std::vector<engine::Placement> own;
    for (auto e : p) own.push_back(out.read_placement(e));
    def_.place_beneath(std::move(own));
  }
  if (engine::yaml::Node s = entry["scripts"].node()) {
    if (!s.IsMap()) fail(s, "scripts must map frames to steps");
    for (auto it = s.begin(); it != s.end(); ++it) {
      int f = engine::whole_of(it->first, "script frame", 1, frames);
      if (!it->second.IsSequence()) fail(it->second, "steps must be a list");
      def_.script(f, out.read_script(it->second), engine::line_of(it->first));
    }
  }
  if (engine::yaml::Node h = entry["handlers"].node()) {
    if (!h.IsMap()) fail(h, "handlers must map names to steps");
    for (auto it = h.begin(); it != h.end(); ++it) {
      std::string name = text_of(it->first, "handler name");
      if (def_.has_handler(name)) fail(it->first, "handler " + name + " is made by the kind already");
      def_.set_handler(name, out.read_script(it->second), engine::line_of(it->first));
    }
  }
  out.add_class(def_.finish());
}

ButtonSpec face_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                   double h) {
  const std::string prefix = instance + " ";
  auto key = [&](const char* k) { return e[k].prefixed(prefix); };
  ButtonSpec s;
  s.instance = instance;
  std::tie(s.x, s.y) = key("at").point_or({s.x, s.y});
  s.caption = key("caption").text_or(default_caption);
  s.cls = key("class").text_or(s.cls);
  std::tie(s.w, s.h) = key("size").point_or({w, h});
  return s;
}

ButtonSpec button_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                     double h) {
  ButtonSpec s = face_of(e, instance, default_caption, w, h);
  const std::string prefix = instance + " ";
  if (EntryValue frames = e["frames"].prefixed(prefix)) {
    engine::FrameRun run = frames.run();
    s.from = run.from, s.to = run.to;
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

// `at` stands for the entry in errors about what it lacks.
JumpButton read_jump(EntryReader& e, const engine::yaml::Node& at, const JumpButtonDefaults& d, bool own_entry) {
  const std::string prefix = d.what + " ";
  auto key = [&](const char* k) { return e[k].prefixed(prefix); };
  JumpButton j;
  std::string button = key("button").text_or(d.button);
  j.handler = key("handler").text_or(d.handler);
  if (button.empty()) fail(at, d.what + " needs button: its instance name");
  if (j.handler.empty()) fail(at, d.what + " needs handler: its handler name");
  if (EntryValue to = key("to")) j.to = destination_of(to), j.to_node = to.node();
  else if (d.to) j.to = *d.to;
  else fail(at, d.what + " needs to: the label (or frame) it jumps to");
  if (own_entry) {
    if (EntryValue action = key("action")) {
      std::string a = action.text();
      if (a != "play" && a != "stop") fail(action.node(), d.what + " action is play or stop");
      j.play = a == "play";
    }
  }
  j.frame = key("frame").frame_or(d.frame);
  j.spec = own_entry ? button_of(e, button, d.caption, d.w, d.h) : face_of(e, button, d.caption, d.w, d.h);
  if (!j.spec.from) j.spec.from = d.from_first_frame ? 1 : j.frame, j.spec.to = engine::kToEnd;
  j.on = d.on;
  j.style = d.style;
  return j;
}

}  // namespace

JumpButton read_jump_button(const engine::yaml::Node& n, const JumpButtonDefaults& d) {
  const bool empty = !n || n.IsNull();
  EntryReader e = empty && d.empty_is_defaults ? EntryReader::or_empty(engine::yaml::Node(), d.what)
                                               : EntryReader(n, d.what);
  JumpButton j = read_jump(e, n, d, true);
  e.finish();
  return j;
}

JumpButton read_jump_button_keys(EntryReader& entry, const JumpButtonDefaults& d) {
  return read_jump(entry, entry.node(), d, false);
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

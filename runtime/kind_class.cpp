#include "runtime/kind_class.h"

namespace runtime::activity {

engine::build::Destination destination_of(const EntryValue& v) {
  const engine::yaml::Node& n = v.node();
  if (!n || !n.IsScalar() || n.Scalar().empty()) fail(n, v.label() + " must be a label or a frame number");
  const std::string& s = n.Scalar();
  bool digits = !n.quoted() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 7;
  if (digits) return engine::build::frame(v.frame());
  return engine::build::label(s);
}

Cue cue_of(const engine::yaml::Node& n, const std::string& what) {
  EntryReader e(n, what, what + " ");
  EntryValue frame = e["frame"], file = e["file"], field = e["field"], stop_all_before = e["stop_all_before"];
  e.finish();
  Cue c;
  c.frame = frame.frame();
  c.file = file.text();
  c.number = field.text_or(c.number);
  c.stop_all_before = stop_all_before.flag_or(c.stop_all_before);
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

}  // namespace runtime::activity

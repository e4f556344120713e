/*
 * Collects a kind's frames, steps, handlers and children in a class builder, and reads the cues
 * and jump destinations that feed it. Finishing with the entry merges the entry's parts before the
 * class goes to the output; helper classes skip that merge.
 */
#include "runtime/kind_class.h"

#include "engine/class_reader.h"

namespace runtime::activity {

engine::build::Destination destination_of(const EntryValue& v) {
  const engine::yaml::Node& n = v.node();
  if (!n || !n.IsScalar() || n.Scalar().empty()) fail(n, v.label() + " must be a label or a frame number");
  if (engine::is_frame_number(n)) return engine::build::frame(v.frame());
  return engine::build::label(n.Scalar());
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
  // The stop goes on the frame before the cue, which for frame 1 would be frame 0.
  if (c.stop_all_before && c.frame < 2) fail(n, what + ": a cue on frame 1 has no frame before it to stop all sounds");
  return c;
}

void KindClass::cue(const Cue& c) {
  namespace b = engine::build;
  if (c.stop_all_before) step(c.frame - 1, b::stop_all());
  // For frame 19 and number 2, frame 18 stops all sounds, then frame 19 sets amyExternalSound_2
  // and plays into myChannel_2.
  step(c.frame, b::set("amyExternalSound_" + c.number, c.file));
  step(c.frame, b::play_sound(c.file, "myChannel_" + c.number));
}

void KindClass::place(const std::string& instance, const std::string& cls, double x, double y, int from, int to) {
  if (from) need_frames(from);
  // kToEnd is no real frame, so it must not lengthen the timeline.
  if (to && to < engine::kToEnd) need_frames(to);
  def_.place(instance, cls, from ? engine::FrameRun{from, to} : engine::FrameRun{}, x, y);
}

void KindClass::finish(engine::KindOutput& out) { out.add_class(def_.finish()); }

void KindClass::finish(EntryReader& entry, engine::KindOutput& out) {
  engine::ClassReader(entry, out.budget()).add_to(def_);
  // Checked after the merge, since the entry itself may supply the label.
  for (auto& [label, at] : required_)
    if (!def_.has_label(label)) fail(at, "label \"" + label + "\" is not on this clip's timeline: add it to labels");
  out.add_class(def_.finish());
}

}  // namespace runtime::activity

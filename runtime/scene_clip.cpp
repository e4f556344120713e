#include "runtime/scene_clip.h"

#include "runtime/activity_kinds.h"
#include "runtime/activity_pictures.h"

namespace runtime {

using namespace activity;

namespace {

void expand_scene(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"stop", "stop_all_first", "cues", "replay", "start", "trailing_stop", "caption"}),
             "scene " + name);
  if (!e["stop"]) fail(e, "scene " + name + " needs stop: its final stop frame");
  ClassBuilder b(name);
  int stop = whole_of(e["stop"], "stop");
  b.need_frames(stop);
  if (e["stop_all_first"] && flag_of(e["stop_all_first"], "stop_all_first")) b.step(1, "stop_all");
  if (YAML::Node start = e["start"]) {
    wire_jump_button(b, start, {"start", "btn_1", "", "", 1, "Start", "start", 90, 40}, out);
    b.step(1, "stop");
  }
  if (YAML::Node cues = e["cues"]) {
    if (!cues.IsSequence()) fail(cues, "cues must be a list");
    for (auto c : cues) b.cue(cue_of(c, "cue", true));
  }
  // The wiring comes before the stop on the final frame.
  if (YAML::Node r = e["replay"]) {
    JumpButtonDefaults d{"replay", "", "", "", stop, "", "replay", 40, 40};
    if (r.IsSequence())
      for (auto one : r) wire_jump_button(b, one, d, out);
    else
      wire_jump_button(b, r, d, out);
  }
  b.step(stop, "stop");
  if (e["trailing_stop"] && flag_of(e["trailing_stop"], "trailing_stop")) b.step(stop + 1, "stop");
  std::string caption = e["caption"] ? text_of(e["caption"], "caption") : "";
  b.picture(activity_pictures::scene(caption, stop));
  b.finish(e, out);
}

}  // namespace

void register_scene_clip(engine::KindRegistry& kinds) { kinds.add_kind("scene", expand_scene); }

}  // namespace runtime

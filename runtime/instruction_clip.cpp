#include "runtime/instruction_clip.h"

#include <algorithm>

#include "runtime/activity_kinds.h"
#include "runtime/activity_pictures.h"

namespace runtime {

using namespace activity;

namespace {

constexpr int kEntranceFrames = 18;

void expand_instruction(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"cue", "rest", "replay", "caption"}), "instruction " + name);
  if (!e["cue"]) fail(e, "instruction " + name + " needs cue: {frame, file}");
  ClassBuilder b(name);
  Cue cue = cue_of(e["cue"], "cue", true);
  int rest = e["rest"] ? whole_of(e["rest"], "rest", cue.frame) : cue.frame;
  b.need_frames(rest);
  // The stop and the cue share the cue frame in the usual form; in the
  // later-stop form the clip plays on to its resting frame.
  if (rest == cue.frame) b.step(cue.frame, "stop");
  b.cue(cue);
  if (rest != cue.frame) b.step(rest, "stop");
  if (YAML::Node r = e["replay"])
    wire_jump_button(b, r, {"replay", "", "", "", cue.frame, "", "replay", 40, 40}, out);
  std::string caption = e["caption"] ? text_of(e["caption"], "caption") : "Listen!";
  // The default panel makes its entrance over the frames before the cue
  // (at most the first 18) and stands in full from the cue frame on.
  int entrance = std::min(kEntranceFrames, cue.frame - 1);
  b.picture(activity_pictures::instruction(caption, entrance));
  b.finish(e, out);
}

}  // namespace

void register_instruction_clip(engine::KindRegistry& kinds) { kinds.add_kind("instruction", expand_instruction); }

}  // namespace runtime

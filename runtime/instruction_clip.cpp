#include "runtime/instruction_clip.h"

#include <algorithm>
#include <optional>

#include "runtime/activity_pictures.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

constexpr int kEntranceFrames = 18;

struct InstructionPlan {
  Cue cue;
  int rest = 0;  // the resting frame: the cue frame, or a later one
  std::optional<JumpButton> replay;
  std::string caption;
};

InstructionPlan read_instruction(const std::string& name, EntryReader& e) {
  EntryValue cue = e["cue"];
  if (!cue) fail(e.node(), "instruction " + name + " needs cue: {frame, file}");
  InstructionPlan p;
  p.cue = cue_of(cue.node(), "cue");
  p.rest = e["rest"].whole_or(p.cue.frame, p.cue.frame, kMaxFrames);
  if (EntryValue r = e["replay_button"]) p.replay = read_jump_button(r.node(), {.what = "replay_button", .frame = p.cue.frame, .style = "replay", .w = 40, .h = 40});
  p.caption = e["caption"].text_or("Listen!");
  return p;
}

void expand_instruction(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  InstructionPlan p = read_instruction(name, e);
  KindClass b(name);
  b.need_frames(p.rest);
  // The stop and the cue share the cue frame in the usual form; in the
  // later-stop form the clip plays on to its resting frame.
  if (p.rest == p.cue.frame) b.step(p.cue.frame, make::stop());
  b.cue(p.cue);
  if (p.rest != p.cue.frame) b.step(p.rest, make::stop());
  if (p.replay) wire_jump_button(b, *p.replay, out);
  // The default panel makes its entrance over the frames before the cue
  // (at most the first 18) and stands in full from the cue frame on.
  int entrance = std::min(kEntranceFrames, p.cue.frame - 1);
  b.picture(activity_pictures::instruction(p.caption, entrance));
  b.finish(e, out);
}

}  // namespace

void register_instruction_clip(engine::KindRegistry& kinds) { kinds.add_kind("instruction", expand_instruction); }

}  // namespace runtime

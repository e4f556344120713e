// Answer clips and step clips.
//
//   kind: answer_clip        waits on frame 1, is started from frame 2 (or 3, 5)
//   stop: 12                 its stop frame (default 12)
//   mark: tick|cross|happy|sad|word|none   default picture (word when word is given)
//   word: "cat"
//   cue: {frame: 15, file: "snd/…", field: 9, stop_all_before: false}
//
//   kind: step_clip          jumps its parent on its jump frame
//   jump: 25                 the jump frame
//   to: "Sc02"               the parent's label, or a frame number
//   wait: true               frame 1 stops it (an answer step); false for an
//                            intro that plays by itself
//   stop_parent: true        stops itself and jumps the parent to its label
//                            and stops it there
//   mark, word, cue as above
#pragma once
#include <optional>
#include <string>

#include "engine/kinds.h"
#include "runtime/kind_class.h"

namespace runtime {

void register_answer_clip(engine::KindRegistry& kinds);

// What an answer clip says: its stop frame, its cue and its default picture.
struct AnswerClipPlan {
  int stop = 12;
  std::optional<activity::Cue> cue;
  std::string mark = "none", word;
};
// Reads stop, cue, mark and word of `n`; its other keys are the caller's.
AnswerClipPlan read_answer_clip(EntryReader& n);
// The answer clip's frames and picture, for a class of the kind or one that
// another kind brings along.
void build_answer_clip(activity::KindClass& b, const AnswerClipPlan& p);

}  // namespace runtime

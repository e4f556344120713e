/*
 * Turns answer_clip and step_clip entries into clip classes: the keys are read and checked,
 * frames, cue and picture go into a KindClass, and its finish passes the result to the output. An
 * answer clip is read into a plan first and built from it second, so another kind can do both
 * steps for a class it brings along. Both kinds choose their default picture from mark and word in
 * the same way.
 */
#include "runtime/answer_clip.h"

#include <set>

#include "runtime/activity_pictures.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

struct Face {
  std::string mark, word;
};

Face face_of(EntryReader& e) {
  Face f;
  f.word = e["word"].text_or("");
  EntryValue mark = e["mark"];
  // A given mark wins over the word: word "cat" alone shows the word, word "cat" with mark tick
  // shows the tick, and neither gives none.
  f.mark = mark.text_or(f.word.empty() ? "none" : "word");
  static const std::set<std::string> marks{"tick", "cross", "happy", "sad", "word", "none"};
  if (!marks.count(f.mark)) fail(mark.node(), "mark is tick, cross, happy, sad, word or none");
  return f;
}

engine::Picture picture_of(EntryReader& e, int last) {
  Face f = face_of(e);
  return activity_pictures::answer(f.mark, f.word, last);
}

void expand_answer(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  AnswerClipPlan p = read_answer_clip(e);
  KindClass b(name);
  build_answer_clip(b, p);
  b.finish(e, out);
}

void expand_step(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  EntryValue jump_value = e["jump"], to_value = e["to"];
  if (!jump_value || !to_value) fail(e.node(), "step_clip " + name + " needs jump (its frame) and to (the parent's label)");
  KindClass b(name);
  int jump = jump_value.whole(2, kMaxFrames);
  make::Destination to = destination_of(to_value);
  bool wait = e["wait"].flag_or(true);
  // With wait false no stop is set on frame 1, so the clip runs on to its jump frame unaided.
  if (wait) b.step(1, make::stop());
  if (EntryValue c = e["cue"]) b.cue(cue_of(c.node(), "cue"));
  if (e["stop_parent"].flag_or(false)) {
    b.step(jump, make::stop());
    b.step(jump, make::goto_and_stop(to, "parent"));
  } else {
    b.step(jump, make::goto_and_play(to, "parent"));
  }
  b.picture(picture_of(e, jump));
  b.finish(e, out);
}

}  // namespace

AnswerClipPlan read_answer_clip(EntryReader& n) {
  AnswerClipPlan p;
  // Frame 1 holds the waiting stop, so the closing stop starts at 2; a missing key keeps the
  // plan's 12.
  p.stop = n["stop"].whole_or(p.stop, 2, kMaxFrames);
  if (engine::yaml::Node c = n["cue"].node()) {
    p.cue = cue_of(c, "cue");
    // A cue on frame 1 would belong to the clip while it still waits to be started.
    if (p.cue->frame < 2) fail(c, "the cue of an answer clip lies after its waiting frame");
  }
  Face f = face_of(n);
  p.mark = f.mark;
  p.word = f.word;
  return p;
}

void build_answer_clip(KindClass& b, const AnswerClipPlan& p) {
  b.step(1, make::stop());
  if (p.cue) b.cue(*p.cue);
  b.step(p.stop, make::stop());
  b.picture(activity_pictures::answer(p.mark, p.word, p.stop));
}

void register_answer_clip(engine::KindRegistry& kinds) {
  kinds.add_kind("answer_clip", expand_answer);
  kinds.add_kind("step_clip", expand_step);
}

}  // namespace runtime

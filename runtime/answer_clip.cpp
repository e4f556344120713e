#include "runtime/answer_clip.h"

#include "runtime/activity_kinds.h"
#include "runtime/activity_pictures.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

engine::Picture picture_of(const YAML::Node& e, int last) {
  std::string word = e["word"] ? text_of(e["word"], "word") : "";
  std::string mark = e["mark"] ? text_of(e["mark"], "mark") : (word.empty() ? "none" : "word");
  static const std::set<std::string> marks{"tick", "cross", "happy", "sad", "word", "none"};
  if (!marks.count(mark)) fail(e["mark"], "mark is tick, cross, happy, sad, word or none");
  return activity_pictures::answer(mark, word, last);
}

void expand_answer(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"stop", "mark", "word", "cue"}), "answer_clip " + name);
  ClassBuilder b(name);
  int stop = e["stop"] ? whole_of(e["stop"], "stop", 2) : 12;
  b.step(1, make::stop());
  if (YAML::Node c = e["cue"]) {
    Cue cue = cue_of(c, "cue", false);
    if (cue.frame < 2) fail(c, "the cue of an answer clip lies after its waiting frame");
    b.cue(cue);
  }
  b.step(stop, make::stop());
  b.picture(picture_of(e, stop));
  b.finish(e, out);
}

void expand_step(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"jump", "to", "wait", "stop_parent", "mark", "word", "cue"}), "step_clip " + name);
  if (!e["jump"] || !e["to"]) fail(e, "step_clip " + name + " needs jump (its frame) and to (the parent's label)");
  ClassBuilder b(name);
  int jump = whole_of(e["jump"], "jump", 2);
  make::Destination to = destination_of(e["to"], "to");
  bool wait = e["wait"] ? flag_of(e["wait"], "wait") : true;
  if (wait) b.step(1, make::stop());
  if (YAML::Node c = e["cue"]) b.cue(cue_of(c, "cue", false));
  if (e["stop_parent"] && flag_of(e["stop_parent"], "stop_parent")) {
    b.step(jump, make::stop());
    b.step(jump, make::goto_and_stop(to, "parent"));
  } else {
    b.step(jump, make::goto_and_play(to, "parent"));
  }
  b.picture(picture_of(e, jump));
  b.finish(e, out);
}

}  // namespace

void register_answer_clip(engine::KindRegistry& kinds) {
  kinds.add_kind("answer_clip", expand_answer);
  kinds.add_kind("step_clip", expand_step);
}

AnswerClipPlan read_answer_clip(const YAML::Node& e) {
  AnswerClipPlan plan;
  if (e["stop"]) plan.stop = whole_of(e["stop"], "stop", 2);
  if (YAML::Node c = e["cue"]) {
    plan.cue = cue_of(c, "cue", false);
    if (plan.cue->frame < 2) fail(c, "the cue of an answer clip lies after its waiting frame");
  }
  plan.picture = picture_of(e, plan.stop);
  return plan;
}

void build_answer_clip(const std::string& name, const AnswerClipPlan& plan, engine::KindOutput& out) {
  ClassBuilder b(name);
  b.step(1, make::stop());
  if (plan.cue) b.cue(*plan.cue);
  b.step(plan.stop, make::stop());
  b.picture(plan.picture);
  b.finish(out);
}

}  // namespace runtime

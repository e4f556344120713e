/*
 * Reads a jump_button entry into a plan, then writes the plan as a button, its click handler and
 * an optional stop. The class parts the entry gives are merged last, when the class is finished.
 */
#include "runtime/jump_button.h"

#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

struct JumpPlan {
  JumpButton button;
  bool wait = true;  // the wiring frame stops the clip
};

JumpPlan read_jump_plan(const std::string& name, EntryReader& e) {
  if (!e.has("button") || !e.has("handler")) fail(e.node(), "jump_button " + name + " needs button and handler");
  JumpPlan p;
  // With `on` set to parent, wire_jump_button does not require the label on this clip's own
  // timeline.
  p.button = read_jump_button_keys(e, {.what = "jump_button " + name, .on = "parent", .frame = 1, .style = "start", .w = 60, .h = 36});
  p.wait = e["wait"].flag_or(p.wait);
  return p;
}

void expand_jump(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  JumpPlan p = read_jump_plan(name, e);
  KindClass b(name);
  wire_jump_button(b, p.button, out);
  if (p.wait) b.step(p.button.frame, make::stop());
  b.finish(e, out);
}

}  // namespace

void register_jump_button(engine::KindRegistry& kinds) { kinds.add_kind("jump_button", expand_jump); }

}  // namespace runtime

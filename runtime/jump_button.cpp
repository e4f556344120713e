#include "runtime/jump_button.h"

#include "runtime/activity_kinds.h"

namespace runtime {

using namespace activity;

namespace {

void expand_jump(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"button", "handler", "to", "frame", "stop", "at", "caption", "class", "size"}),
             "jump_button " + name);
  if (!e["button"] || !e["handler"]) fail(e, "jump_button " + name + " needs button and handler");
  ClassBuilder b(name);
  // The button's own keys, without the clip's.
  YAML::Node clean(YAML::NodeType::Map);
  for (const char* k : {"button", "handler", "to", "frame", "at", "caption", "class", "size"})
    if (e[k]) clean[k] = e[k];
  int frame = wire_jump_button(b, clean, {"jump_button " + name, "", "", "parent", 1, "", "start", 60, 36}, out);
  if (e["stop"] && flag_of(e["stop"], "stop")) b.step(frame, "stop");
  b.finish(e, out);
}

}  // namespace

void register_jump_button(engine::KindRegistry& kinds) { kinds.add_kind("jump_button", expand_jump); }

}  // namespace runtime

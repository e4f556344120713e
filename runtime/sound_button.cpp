#include "runtime/sound_button.h"

#include "runtime/activity_kinds.h"
#include "runtime/reveal_button.h"

namespace runtime {

using namespace activity;

namespace {

void expand_sound_buttons(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  ClassBuilder b(name);
  PanelRules rules;
  rules.kind = "sound_buttons";
  rules.extra_button_keys = {"lips"};
  rules.button_style = "sound";
  rules.prepare = [](YAML::Node& n, const YAML::Node& entry) {
    if (YAML::Node lips = n["lips"]) {
      if (n["also"]) fail(entry, "give lips or also, not both");
      n["also"] = lips;
      n.remove("lips");
    }
    if (!n["sound"]) fail(entry, "a sound button needs sound: its file");
  };
  build_button_panel(b, e, rules, out);
  b.finish(e, out);
}

}  // namespace

void register_sound_button(engine::KindRegistry& kinds) { kinds.add_kind("sound_buttons", expand_sound_buttons); }

}  // namespace runtime

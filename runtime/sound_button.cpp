/*
 * Builds sound buttons on the shared button panel: expand_sound_buttons sets the rules,
 * read_button_panel turns the entry into a plan, and build_button_panel adds that plan to the
 * class.
 */
#include "runtime/sound_button.h"

#include "runtime/kind_class.h"
#include "runtime/reveal_button.h"

namespace runtime {

using namespace activity;

namespace {

// A sound button needs its sound; its lips are the clips it starts.
std::map<std::string, engine::yaml::Node> sound_button_defaults(EntryReader& n) {
  std::map<std::string, engine::yaml::Node> defaults;
  // Lips are handed on under the key also, so an entry giving both would have two lists for one
  // key.
  if (EntryValue lips = n["lips"]) {
    if (n.has("also")) fail(n.node(), "give lips or also, not both");
    defaults["also"] = lips.node();
  }
  if (!n.has("sound")) fail(n.node(), "a sound button needs sound: its file");
  return defaults;
}

void expand_sound_buttons(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  PanelRules rules;
  rules.kind = "sound_buttons";
  rules.button_style = "sound";
  rules.defaults = sound_button_defaults;
  PanelPlan plan = read_button_panel(name, e, rules);
  KindClass b(name);
  build_button_panel(b, plan, out);
  b.finish(e, out);
}

}  // namespace

void register_sound_button(engine::KindRegistry& kinds) { kinds.add_kind("sound_buttons", expand_sound_buttons); }

}  // namespace runtime

#include "runtime/choice_buttons.h"

#include "runtime/activity_kinds.h"
#include "runtime/reveal_button.h"

namespace runtime {

using namespace activity;

namespace {

void expand_choice(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  ClassBuilder b(name);
  PanelRules rules;
  rules.kind = "choice";
  rules.extra_keys = {"right_answer", "wrong_answer", "right_sound", "right_answer_at", "wrong_answer_at", "marks"};
  rules.extra_button_keys = {"right"};
  std::string marks = e["marks"] ? text_of(e["marks"], "marks") : "faces";
  if (marks != "faces" && marks != "ticks") fail(e["marks"], "marks is faces or ticks");
  for (auto [key, at_key, good] : {std::tuple{"right_answer", "right_answer_at", true},
                                   std::tuple{"wrong_answer", "wrong_answer_at", false}}) {
    if (YAML::Node at = e[at_key]) {
      if (!e[key]) fail(at, std::string(at_key) + " places the clip that " + key + " names");
      auto [x, y] = point_of(at, at_key);
      std::string cls = marks == "faces" ? (good ? "happy_answer" : "sad_answer") : (good ? "tick_answer" : "cross_answer");
      b.place(text_of(e[key], key), cls, x, y);
    }
  }
  rules.defaults = [&e](const YAML::Node& n) {
    std::map<std::string, YAML::Node> defaults;
    if (!n["right"]) return defaults;  // a button that is not an option (a start button)
    bool right = flag_of(n["right"], "right");
    const char* key = right ? "right_answer" : "wrong_answer";
    if (e[key]) defaults["start"] = e[key];
    if (right && e["right_sound"]) defaults["sound"] = e["right_sound"];
    if (!right && (n["sound"] || n["statement"] || n["sound_handler"])) fail(n, "a wrong option plays no sound");
    return defaults;
  };
  build_button_panel(b, read_button_panel(name, e, rules), out);
  b.finish(e, out);
}

}  // namespace

void register_choice_buttons(engine::KindRegistry& kinds) { kinds.add_kind("choice", expand_choice); }

}  // namespace runtime

#include "runtime/choice_buttons.h"

#include "runtime/activity_kinds.h"
#include "runtime/reveal_button.h"

namespace runtime {

using namespace activity;

namespace {

// A default answer clip the entry places under the name of its right or
// wrong answer.
struct PlacedAnswer {
  std::string instance, cls;
  double x = 0, y = 0;
};

struct ChoicePlan {
  std::vector<PlacedAnswer> answers;
  PanelPlan panel;
};

std::vector<PlacedAnswer> read_answers(const engine::yaml::Node& e) {
  std::string marks = e["marks"] ? text_of(e["marks"], "marks") : "faces";
  if (marks != "faces" && marks != "ticks") fail(e["marks"], "marks is faces or ticks");
  std::vector<PlacedAnswer> answers;
  for (auto [key, at_key, good] : {std::tuple{"right_answer", "right_answer_at", true},
                                   std::tuple{"wrong_answer", "wrong_answer_at", false}}) {
    if (engine::yaml::Node at = e[at_key]) {
      if (!e[key]) fail(at, std::string(at_key) + " places the clip that " + key + " names");
      PlacedAnswer a;
      std::tie(a.x, a.y) = point_of(at, at_key);
      a.cls = marks == "faces" ? (good ? "happy_answer" : "sad_answer") : (good ? "tick_answer" : "cross_answer");
      a.instance = text_of(e[key], key);
      answers.push_back(a);
    }
  }
  return answers;
}

// An option starts the entry's right or wrong answer and a right one plays
// its right sound, unless it names its own; a wrong option plays nothing.
std::map<std::string, engine::yaml::Node> option_defaults(const engine::yaml::Node& e, const engine::yaml::Node& n) {
  std::map<std::string, engine::yaml::Node> defaults;
  if (!n["right"]) return defaults;  // a button that is not an option (a start button)
  bool right = flag_of(n["right"], "right");
  const char* key = right ? "right_answer" : "wrong_answer";
  if (e[key]) defaults["start"] = e[key];
  if (right && e["right_sound"]) defaults["sound"] = e["right_sound"];
  if (!right && (n["sound"] || n["statement"] || n["sound_handler"])) fail(n, "a wrong option plays no sound");
  return defaults;
}

ChoicePlan read_choice(const std::string& name, const engine::yaml::Node& e) {
  ChoicePlan plan;
  plan.answers = read_answers(e);
  PanelRules rules;
  rules.kind = "choice";
  rules.extra_keys = {"right_answer", "wrong_answer", "right_sound", "right_answer_at", "wrong_answer_at", "marks"};
  rules.extra_button_keys = {"right"};
  rules.defaults = [&e](const engine::yaml::Node& n) { return option_defaults(e, n); };
  plan.panel = read_button_panel(name, e, rules);
  return plan;
}

void expand_choice(const std::string& name, const engine::yaml::Node& e, engine::KindOutput& out) {
  ChoicePlan plan = read_choice(name, e);
  KindClass b(name);
  for (auto& a : plan.answers) b.place(a.instance, a.cls, a.x, a.y);
  build_button_panel(b, plan.panel, out);
  b.finish(e, out);
}

}  // namespace

void register_choice_buttons(engine::KindRegistry& kinds) { kinds.add_kind("choice", expand_choice); }

}  // namespace runtime

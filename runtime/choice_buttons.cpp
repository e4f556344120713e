#include "runtime/choice_buttons.h"

#include "runtime/kind_class.h"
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

// The clips an option starts, and the sound a right one plays.
struct OptionKeys {
  EntryValue right_answer, wrong_answer, right_sound;
};

std::vector<PlacedAnswer> read_answers(EntryReader& e, const OptionKeys& keys) {
  EntryValue marks_value = e["marks"];
  std::string marks = marks_value.text_or("faces");
  if (marks != "faces" && marks != "ticks") fail(marks_value.node(), "marks is faces or ticks");
  std::vector<PlacedAnswer> answers;
  for (auto [answer, at_key, good] : {std::tuple{&keys.right_answer, "right_answer_at", true},
                                      std::tuple{&keys.wrong_answer, "wrong_answer_at", false}}) {
    if (EntryValue at = e[at_key]) {
      if (!*answer) fail(at.node(), std::string(at_key) + " places the clip that " + answer->label() + " names");
      PlacedAnswer a;
      std::tie(a.x, a.y) = at.point();
      a.cls = marks == "faces" ? (good ? "happy_answer" : "sad_answer") : (good ? "tick_answer" : "cross_answer");
      a.instance = answer->text();
      answers.push_back(a);
    }
  }
  return answers;
}

// An option starts the entry's right or wrong answer and a right one plays
// its right sound, unless it names its own; a wrong option plays nothing.
std::map<std::string, engine::yaml::Node> option_defaults(const OptionKeys& keys, EntryReader& n) {
  std::map<std::string, engine::yaml::Node> defaults;
  EntryValue right_value = n["right"];
  if (!right_value) return defaults;  // a button that is not an option (a start button)
  bool right = right_value.flag();
  const EntryValue& answer = right ? keys.right_answer : keys.wrong_answer;
  if (answer) defaults["start"] = answer.node();
  if (right && keys.right_sound) defaults["sound"] = keys.right_sound.node();
  if (!right && (n.has("sound") || n.has("statement") || n.has("sound_handler"))) fail(n.node(), "a wrong option plays no sound");
  return defaults;
}

ChoicePlan read_choice(const std::string& name, EntryReader& e) {
  const OptionKeys keys{e["right_answer"], e["wrong_answer"], e["right_sound"]};
  ChoicePlan plan;
  plan.answers = read_answers(e, keys);
  PanelRules rules;
  rules.kind = "choice";
  rules.defaults = [&keys](EntryReader& n) { return option_defaults(keys, n); };
  plan.panel = read_button_panel(name, e, rules);
  return plan;
}

void expand_choice(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  ChoicePlan plan = read_choice(name, e);
  KindClass b(name);
  for (auto& a : plan.answers) b.place(a.instance, a.cls, a.x, a.y);
  build_button_panel(b, plan.panel, out);
  b.finish(e, out);
}

}  // namespace

void register_choice_buttons(engine::KindRegistry& kinds) { kinds.add_kind("choice", expand_choice); }

}  // namespace runtime

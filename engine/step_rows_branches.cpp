// The steps that choose what runs next. Written as
//   if: CONDITION, then: [...], else: [...]
//   switch: FIELD, on: PATH, cases: {0: [...], …}, default: [...]
// CONDITION is {flag: F}, {equals: [F, V]}, {less: [F, V]} or
// {hit: [PATH, PATH]}, each with `on: PATH` and `not: true` optional.
#include <cmath>

#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Condition flag(const std::string& field, const std::string& on) {
  Condition c;
  c.kind = Condition::Kind::Flag;
  c.field = field;
  c.path = on;
  return c;
}

Condition equals(const std::string& field, Value value, const std::string& on) {
  Condition c;
  c.kind = Condition::Kind::Equals;
  c.field = field;
  c.value = std::move(value);
  c.path = on;
  return c;
}

// A hit condition uses a and b alone; its path keeps the default and is not read when it runs.
Condition hit(const std::string& a, const std::string& b) {
  Condition c;
  c.kind = Condition::Kind::Hit;
  c.a = a;
  c.b = b;
  return c;
}

// Toggles rather than sets, so negating a condition twice gives back the first one.
Condition negated(Condition c) {
  c.negate = !c.negate;
  return c;
}

// The condition and both scripts are moved into the step's extras, where check_if, if_names and
// run_if look for them.
Step if_then(Condition condition, Script then_steps, Script else_steps) {
  Step s = step_on(Op::If);
  StepExtras& branches = s.edit_extras();
  branches.condition = std::move(condition);
  branches.then_steps = std::move(then_steps);
  branches.else_steps = std::move(else_steps);
  return s;
}

// The field to test and the object that holds it sit on the step itself, the scripts in its
// extras.
Step switch_on(const std::string& field, std::map<long long, Script> cases, Script default_steps,
               const std::string& on) {
  Step s = step_on(Op::Switch, on);
  s.field = field;
  StepExtras& branches = s.edit_extras();
  branches.cases = std::move(cases);
  branches.default_steps = std::move(default_steps);
  return s;
}

}  // namespace build

namespace {

// Fills in the target and the negation first, as they apply whichever kind is given; the kind then
// decides which other members are set.
Condition read_condition(const yaml::Node& n) {
  EntryReader e(n, "a condition");
  EntryValue flag = e["flag"], equals = e["equals"], less = e["less"], hit = e["hit"],
             on = e["on"].named("condition target"), negate = e["not"];
  e.finish();
  Condition c;
  c.path = on.text_or(c.path);
  c.negate = negate.flag_or(c.negate);
  // Checks the shape of a two-item list before its items are taken. Each use below calls it for
  // the first item, so the second can then be read straight from the same node.
  auto pair = [&](const EntryValue& v) {
    const yaml::Node& p = v.node();
    if (!p.IsSequence() || p.size() != 2) throw ReadError(line_of(p), "a comparison is [field, value]");
    return p;
  };
  if (flag) c.kind = Condition::Kind::Flag, c.field = flag.text();
  else if (equals) c.kind = Condition::Kind::Equals, c.field = text_of(pair(equals)[0], "field"), c.value = literal_of(equals.node()[1]);
  else if (less) c.kind = Condition::Kind::Less, c.field = text_of(pair(less)[0], "field"), c.value = literal_of(less.node()[1]);
  else if (hit) c.kind = Condition::Kind::Hit, c.a = text_of(pair(hit)[0], "path"), c.b = text_of(hit.node()[1], "path");
  else throw ReadError(line_of(n), "a condition is flag, equals, less or hit");
  return c;
}

Step read_if(const yaml::Node& n, const StepReading& reading) {
  EntryReader e(n, "an if step");
  EntryValue condition = e["if"], then_steps = e["then"], else_steps = e["else"];
  e.finish();
  Condition c = read_condition(condition.node());
  // An absent then or else leaves an empty script, so that outcome runs no steps.
  Script then_script, else_script;
  if (then_steps) then_script = reading.script(then_steps.node());
  if (else_steps) else_script = reading.script(else_steps.node());
  return build::if_then(std::move(c), std::move(then_script), std::move(else_script));
}

// if_names and run_if dereference the optional condition without testing it, so a step must pass
// this check before either is called.
std::optional<StepFault> check_if(const Step& s) {
  if (!s.extras().condition) return StepFault{nullptr, "an if step needs a condition"};
  return std::nullopt;
}

void nested_names(const Step& s, StepNames& out) {
  for_each_nested(s, [&](const Script& branch) { out.nested(branch); });
}

// Reports the paths that run_if will reach: both objects of a hit test, or else the one whose
// field is compared. The paths inside the branches follow.
void if_names(const Step& s, StepNames& out) {
  const Condition& c = *s.extras().condition;
  if (c.kind == Condition::Kind::Hit) {
    out.path(c.a, s.line);
    out.path(c.b, s.line);
  } else {
    out.path(c.path, s.line);
  }
  nested_names(s, out);
}

// A hit test compares the two bounding boxes (rule 17); a comparison reads
// the field of the condition's target.
bool run_if(Interpreter& in, const Step& s) {
  const StepExtras& branches = s.extras();
  const Condition& c = *branches.condition;
  bool result = false;
  if (c.kind == Condition::Kind::Hit) {
    Object* a = in.reach(c.a);
    Object* b = in.reach(c.b);
    // With an object out of reach neither branch runs, and negation does not apply: a negated hit
    // on a missing object does not count as true.
    if (!a || !b) return false;
    result = in.bounds(*a).overlaps(in.bounds(*b));
  } else {
    Object* o = in.reach(c.path);
    if (!o) return false;
    Value v = o->field(c.field);
    if (c.kind == Condition::Kind::Flag) result = truthy(v);
    else if (c.kind == Condition::Kind::Equals) result = value_equals(v, c.value);
    else result = number_in(v) < number_in(c.value);
  }
  // Negation comes after the comparison, so a less test on a field with no number is false, as NaN
  // compares false, and with not: true it runs the then steps.
  if (c.negate) result = !result;
  return in.run(result ? branches.then_steps : branches.else_steps);
}

Step read_switch(const yaml::Node& n, const StepReading& reading) {
  EntryReader e(n, "a switch step");
  EntryValue field = e["switch"].named("switch field"), cases_value = e["cases"], default_steps = e["default"],
             on = e["on"].named("switch target");
  e.finish();
  std::string name = field.text();
  std::string target = on.text_or("");
  std::map<long long, Script> cases;
  // Without cases the map stays empty and the step can only run its default.
  if (yaml::Node given = cases_value.node()) {
    if (!given.IsMap()) throw ReadError(line_of(given), "cases must map numbers to steps");
    for (auto it = given.begin(); it != given.end(); ++it) {
      int k = whole_of(it->first, "case");
      // Refused because the assignment below would replace the first script with the second.
      if (cases.count(k)) throw ReadError(line_of(it->first), "case " + std::to_string(k) + " given twice");
      cases[k] = reading.script(it->second);
    }
  }
  Script otherwise;
  if (default_steps) otherwise = reading.script(default_steps.node());
  return build::switch_on(name, std::move(cases), std::move(otherwise), target);
}

void switch_names(const Step& s, StepNames& out) {
  out.path(s.path, s.line);
  nested_names(s, out);
}

// Picks one script and returns what running it returns; an unreachable object gives false and runs
// nothing, not even the default.
bool run_switch(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  double v = number_in(obj->field(s.field));
  const StepExtras& branches = s.extras();
  // Starts at the default and is moved only by a matching case. It points into the step, so no
  // script is copied.
  const Script* branch = &branches.default_steps;
  // Only a whole number that fits a case's type is looked up; NaN and the
  // infinities fail the bound too.
  if (std::fabs(v) < 0x1p63 && v == std::floor(v)) {
    // A field holding 2 looks up case 2, while 2.5 fails the floor test above and keeps the
    // default. The bound matters because casting a double outside the range of long long is
    // undefined.
    auto it = branches.cases.find(static_cast<long long>(v));
    if (it != branches.cases.end()) branch = &it->second;
  }
  return in.run(*branch);
}

}  // namespace

namespace rows {

// There is no bare reader, so the word if alone is refused as a step. The true asks for the whole
// mapping, which read_if needs to find then and else beside if.
extern const StepRow if_then{Op::If, "if", nullptr, read_if, true, check_if, if_names, run_if};
// Reads the whole mapping for the same reason, as cases, default and on sit beside switch. It has
// no check of its own.
extern const StepRow switch_on{Op::Switch, "switch", nullptr, read_switch, true, nullptr, switch_names, run_switch};

}  // namespace rows

}  // namespace engine

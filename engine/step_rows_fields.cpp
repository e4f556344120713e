// The steps that write fields. Written as
//   set: {field: F, value: V | number: NUM, on: PATH}
//   add_one, flip: F
//   map_name: {of: PATH, into: FIELD, table: {item_a: hit_1, …}}
#include <cmath>

#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Step set(const std::string& field, Value value, const std::string& on) {
  Step s = step_on(Op::Set, on);
  s.field = field;
  s.value = std::move(value);
  return s;
}

// Stores a source that run_set evaluates each time the step runs, where set() stores a fixed
// value. The presence of number in the extras is what tells the two forms apart.
Step set_number(const std::string& field, NumberSource number, const std::string& on) {
  Step s = step_on(Op::Set, on);
  s.field = field;
  s.edit_extras().number = std::move(number);
  return s;
}

// Gives no path, so the step falls back to the empty one of step_on and acts on self.
Step add_one(const std::string& field) {
  Step s = step_on(Op::AddOne);
  s.field = field;
  return s;
}

Step flip(const std::string& field) {
  Step s = step_on(Op::Flip);
  s.field = field;
  return s;
}

// The object whose name is looked up becomes the step's path, and the field to write becomes its
// field.
Step map_name(const std::string& of, const std::string& into, std::map<std::string, std::string> table) {
  Step s = step_on(Op::MapName, of);
  s.field = into;
  s.edit_extras().table = std::move(table);
  return s;
}

}  // namespace build

namespace {

Step read_set(const yaml::Node& n, const StepReading& reading) {
  EntryReader e(n, "set");
  EntryValue field = e["field"], value = e["value"], number = e["number"], on = e["on"].named("target");
  e.finish();
  std::string name = field.text();
  std::string target = on.text_or("");
  if (value) return build::set(name, literal_of(value.node()), target);
  if (number) return build::set_number(name, read_number(number.node()), target);
  // Reported at the step's line, since there is no key to point at.
  throw ReadError(reading.line(), "set needs value or number");
}

// A number may itself refer to other objects, so it is reported along with the target.
void set_names(const Step& s, StepNames& out) {
  out.path(s.path, s.line);
  out.number(s.extras().number, s.line);
}

bool run_set(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  if (const auto& from = s.extras().number) {
    bool ok = true;
    double v = in.number(*from, ok);
    // A number that cannot be worked out leaves the field untouched.
    if (!ok) return false;
    obj->fields[s.field] = v;
  } else {
    obj->fields[s.field] = s.value;
  }
  return true;
}

// Takes the builder as a template argument, so that add_one and flip share one reader for a step
// whose value is just a field name.
template <Step (*make)(const std::string&)>
Step read_field(const yaml::Node& n, const StepReading&) {
  return make(text_of(n, "field"));
}

// A field that holds no number counts from 0.
bool run_add_one(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  double v = number_in(obj->field(s.field));
  // A field holding 4 becomes 5; one without a number reads as NaN, counts as 0 and becomes 1.
  obj->fields[s.field] = (std::isnan(v) ? 0 : v) + 1;
  return true;
}

bool run_flip(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  if (!obj) return false;
  // Stores a truth value whatever was there before, so a field holding 3 turns false and then
  // true, and does not return to 3.
  obj->fields[s.field] = !truthy(obj->field(s.field));
  return true;
}

Step read_map_name(const yaml::Node& n, const StepReading& reading) {
  EntryReader e(n, "map_name");
  EntryValue of = e["of"], into = e["into"], table = e["table"];
  e.finish();
  std::string path = of.text();
  std::string field = into.text();
  yaml::Node t = table.node();
  if (!t || !t.IsMap()) throw ReadError(reading.line(), "map_name needs a table");
  std::map<std::string, std::string> names;
  for (auto it = t.begin(); it != t.end(); ++it) {
    const std::string name = text_of(it->first, "name");
    // Refused because the later entry would overwrite the earlier one.
    if (names.count(name)) throw ReadError(line_of(it->first), "name " + name + " given twice in the table");
    names[name] = text_of(it->second, "target");
  }
  return build::map_name(path, field, std::move(names));
}

// A name the table lacks leaves the field as it is.
bool run_map_name(Interpreter& in, const Step& s) {
  Object* obj = in.reach(s.path);
  // An unreachable object gives false, while a name missing from the table still counts as
  // success.
  if (!obj) return false;
  const auto& table = s.extras().table;
  auto it = table.find(obj->name);
  // The name comes from the object at the step's path, but the result is written to self. With
  // item_a: hit_1 in the table, reaching an object named item_a sets self's field to hit_1.
  if (it != table.end()) in.self().fields[s.field] = it->second;
  return true;
}

}  // namespace

namespace rows {

// The false means read_set is handed only the mapping under the word set, so field, value, number
// and on belong inside it.
extern const StepRow set{Op::Set, "set", nullptr, read_set, false, nullptr, set_names, run_set};
extern const StepRow add_one{Op::AddOne, "add_one", nullptr, read_field<build::add_one>,
                             false, nullptr, path_names, run_add_one};
extern const StepRow flip{Op::Flip, "flip", nullptr, read_field<build::flip>, false, nullptr, path_names, run_flip};
// path_names covers the one object addressed; the names in the table are plain texts and are not
// reported as paths.
extern const StepRow map_name{Op::MapName, "map_name", nullptr, read_map_name,
                              false, nullptr, path_names, run_map_name};

}  // namespace rows

}  // namespace engine

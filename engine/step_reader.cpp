/*
 * Parses YAML step lists into Scripts by looking up each step's row in the step table and letting
 * that row read it. parse_script and parse_step call each other: a row that holds nested scripts
 * calls StepReading::script, which comes back to parse_script one level deeper. The same
 * NodeBudget goes down through the recursion, and each step is charged to it. read_number and
 * read_target are helpers for the rows' own readers.
 */
#include "engine/step_reader.h"

#include <vector>

#include "engine/entry_reader.h"
#include "engine/kinds.h"
#include "engine/step_table.h"

namespace engine {

namespace {

Step parse_step(const yaml::Node& n, int nesting, NodeBudget& budget);

Script parse_script(const yaml::Node& node, int nesting, NodeBudget& budget) {
  // The top-level script is at nesting 0 and each script inside a step adds 1, which bounds the
  // recursion of this parser.
  if (nesting > kMaxStepNesting) throw ReadError(line_of(node), "steps nested too deep");
  if (!node.IsSequence()) throw ReadError(line_of(node), "steps must be a list");
  Script s;
  s.reserve(node.size());
  for (auto step : node) s.push_back(parse_step(step, nesting, budget));
  return s;
}

// The rows whose word sits beside keys of their own in the step's mapping,
// in the order of the table: the first one given reads the step.
const std::vector<const StepRow*>& whole_mapping_rows() {
  // Built on the first call and reused after that, as the table is the same for every step.
  static const std::vector<const StepRow*> rows = [] {
    std::vector<const StepRow*> found;
    for (const StepRow* r : kStepRows)
      if (r->whole_mapping) found.push_back(r);
    return found;
  }();
  return rows;
}

// A step is its row's word alone, a one-key mapping from the word to what
// the row reads, or, for a row that reads the whole mapping, a mapping
// holding its word.
Step parse_step(const yaml::Node& n, int nesting, NodeBudget& budget) {
  budget.spend();
  const int line = line_of(n);
  if (n.IsScalar()) {
    const StepRow* row = step_row_named(n.Scalar());
    if (!row || !row->read_bare) throw ReadError(line, "unknown step \"" + n.Scalar() + "\"");
    Step s = row->read_bare();
    s.line = line;
    return s;
  }
  if (!n.IsMap() || n.size() == 0) throw ReadError(line, "a step is a word or a one-key mapping");
  const StepRow* row = nullptr;
  yaml::Node value = n;
  // These rows are tried before the one-key rule below, since a step such as if with then and else
  // has several keys. Their value stays the whole mapping.
  for (const StepRow* r : whole_mapping_rows())
    if (n[r->word]) {
      row = r;
      break;
    }
  if (!row) {
    if (n.size() != 1) throw ReadError(line, "a step has one key");
    const std::string word = n.begin()->first.Scalar();
    row = step_row_named(word);
    if (!row || !row->read || row->whole_mapping) throw ReadError(line, "unknown step \"" + word + "\"");
    value = n.begin()->second;
  }
  // The row's reader gets the step's line and nesting, so that it can report faults and read inner
  // scripts.
  Step s = row->read(value, StepReading(line, nesting, budget));
  s.line = line;
  // The check sees the finished step, so a rule on its values can be kept apart from the reading.
  if (row->check)
    if (auto fault = row->check(s)) {
      // A fault that names a key is reported at that key's line: a bad line_to width points at
      // width. Without a key, as when an if lacks its condition, the step's line is used.
      yaml::Node at = fault->key && value.IsMap() ? value[fault->key] : yaml::Node();
      throw ReadError(at ? line_of(at) : line, fault->message);
    }
  return s;
}

}  // namespace

Script StepReading::script(const yaml::Node& node) const { return parse_script(node, nesting_ + 1, budget_); }

NumberSource read_number(const yaml::Node& n, const std::string& what) {
  NumberSource src;
  if (n.IsScalar()) {
    // The two mouse words are matched first; any other scalar must be a literal number.
    if (n.Scalar() == "mouse_x") src.kind = NumberSource::Kind::MouseX;
    else if (n.Scalar() == "mouse_y") src.kind = NumberSource::Kind::MouseY;
    else src.value = number_of(n, what);
    return src;
  }
  EntryReader e(n, "a number");
  EntryValue field = e["field"], x_of = e["x_of"].named("path"), y_of = e["y_of"].named("path");
  e.finish();
  if (field) src.kind = NumberSource::Kind::Field, src.name = field.text();
  else if (x_of) src.kind = NumberSource::Kind::XOf, src.name = x_of.text();
  else if (y_of) src.kind = NumberSource::Kind::YOf, src.name = y_of.text();
  else throw ReadError(line_of(n), "a number is a literal, mouse_x, mouse_y, {field}, {x_of} or {y_of}");
  return src;
}

std::string read_target(const yaml::Node& n, const char* word) {
  return n.IsNull() ? "" : text_of(n, std::string(word) + " target");
}

Script read_script(const yaml::Node& node, NodeBudget& budget) { return parse_script(node, 0, budget); }

}  // namespace engine

// Reads scripts: lists of steps, each read by the row of its type (see
// engine/step_table.h; the rows' files say how each step is written).
#pragma once

#include "engine/definition.h"
#include "engine/yaml_fields.h"

namespace engine {

Script read_script(const yaml::Node& node, NodeBudget& budget);

// What a row's reading is given: the line of the step, where faults of the
// step as a whole are told, and the reading of the scripts nested in it,
// one level deeper, to a bounded depth, from the module's node budget.
class StepReading {
 public:
  StepReading(int line, int nesting, NodeBudget& budget) : line_(line), nesting_(nesting), budget_(budget) {}
  int line() const { return line_; }
  Script script(const yaml::Node& node) const;

 private:
  int line_;
  int nesting_;
  NodeBudget& budget_;
};

// A number a step reads: a literal, mouse_x, mouse_y, {field: F},
// {x_of: PATH} or {y_of: PATH}; `what` names a literal in its errors.
NumberSource read_number(const yaml::Node& n, const std::string& what = "a number");

// The object a step addresses by the value of its word: a path, or self
// when the value is empty; "<word> target must be a text" otherwise.
std::string read_target(const yaml::Node& n, const char* word);

}  // namespace engine

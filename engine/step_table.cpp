/*
 * Gathers the step rows into one table, looks rows up by their written word and holds a class's
 * steps to their rows' rules. The class check walks each frame script and handler depth first,
 * testing a step before the branches nested in it, and the first fault leaves as a ReadError at
 * that step's line.
 */
#include "engine/step_table.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/kinds.h"
#include "engine/step_rows.h"
#include "engine/yaml_fields.h"

namespace engine {

// step_row indexes this by the number of the Op, so a row out of place would run another step's
// code, and one left out would leave a null at the end.
const StepRow* const kStepRows[kStepTypes] = {
    &rows::goto_and_play, &rows::goto_and_stop, &rows::play,        &rows::stop,       &rows::next_frame,
    &rows::prev_frame,    &rows::show,          &rows::hide,        &rows::set_position, &rows::raise,
    &rows::hand_cursor,   &rows::wire,          &rows::wire_window, &rows::play_sound, &rows::stop_sound,
    &rows::stop_all,      &rows::fullscreen,    &rows::set,         &rows::add_one,    &rows::flip,
    &rows::if_then,       &rows::switch_on,     &rows::map_name,    &rows::start_drag, &rows::stop_drag,
    &rows::move_to,       &rows::line_to,       &rows::call,        &rows::load,
};

const StepRow* step_row_named(std::string_view word) {
  static const std::unordered_map<std::string_view, const StepRow*> by_word = [] {
    std::unordered_map<std::string_view, const StepRow*> words;
    for (const StepRow* row : kStepRows) words.emplace(row->word, row);
    return words;
  }();
  auto it = by_word.find(word);
  return it == by_word.end() ? nullptr : it->second;
}

std::optional<StepFault> position_fault(const std::optional<NumberSource>& n, const char* key) {
  // Only a literal can be judged before the run; NaN fails the comparison and so counts as a
  // fault.
  if (!n || n->kind != NumberSource::Kind::Literal || std::fabs(n->value) <= kLargestCoordinate) return std::nullopt;
  char range[64];
  std::snprintf(range, sizeof range, "%g to %g", -kLargestCoordinate, kLargestCoordinate);
  return StepFault{key, std::string(kPositionLiteral) + " must be from " + range};
}

namespace {

void check_script(const Script& script, int nesting) {
  for (const Step& s : script) {
    const StepRow& row = step_row(s.op);
    if (row.check)
      if (auto fault = row.check(s)) throw ReadError(s.line, fault->message);
    for_each_nested(s, [&](const Script& branch) {
      // A top script has nesting 0, so a branch at 16 passes and one at 17 throws, unless it is
      // empty.
      if (!branch.empty() && nesting + 1 > kMaxStepNesting) throw ReadError(s.line, "steps nested too deep");
      check_script(branch, nesting + 1);
    });
  }
}

}  // namespace

void check_steps(const ClassDef& cls) {
  for (auto& [frame, script] : cls.scripts) check_script(script, 0);
  for (auto& [name, script] : cls.handlers) check_script(script, 0);
}

}  // namespace engine

// What the files of the step rows share: the rows themselves, for the table
// to list, and the reading, naming and making common to many rows.
#pragma once
#include <string>

#include "engine/step_reader.h"
#include "engine/step_table.h"

namespace engine {

namespace rows {
extern const StepRow goto_and_play, goto_and_stop, play, stop, next_frame, prev_frame;   // step_rows_timeline
extern const StepRow show, hide, set_position, raise, hand_cursor, start_drag, stop_drag;  // step_rows_stage
extern const StepRow wire, wire_window, call;                                             // step_rows_handlers
extern const StepRow play_sound, stop_sound, stop_all, fullscreen, load;                  // step_rows_sound_host
extern const StepRow set, add_one, flip, map_name;                                        // step_rows_fields
extern const StepRow if_then, switch_on;                                                  // step_rows_branches
extern const StepRow move_to, line_to;                                                    // step_rows_drawing
}  // namespace rows

// A step of type `op` on the object `path` addresses.
inline Step step_on(Op op, const std::string& path = "") {
  Step s;
  s.op = op;
  s.path = path;
  return s;
}

// A step on the object its word's value addresses, or on self when bare.
template <Op op, Step (*make)(const std::string&)>
Step read_on(const yaml::Node& n, const StepReading&) {
  return make(read_target(n, step_row(op).word));
}
template <Step (*make)(const std::string&)>
Step read_self() {
  return make("");
}

// The object the step addresses.
inline void path_names(const Step& s, StepNames& out) { out.path(s.path, s.line); }

// A position a step gives as a literal keeps the bound of every coordinate
// a module gives; `key` is where it is written.
std::optional<StepFault> position_fault(const std::optional<NumberSource>& n, const char* key);
// How a literal position is named in the errors of its reading.
inline constexpr const char* kPositionLiteral = "a position";

}  // namespace engine

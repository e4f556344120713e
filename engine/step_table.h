// The steps: one row per step type, which owns its written word and keys,
// its reading, its checks, its run and its trace line. The reader, the
// builder's step makers, the class check, the module check and the player
// all go through the rows; the rows themselves live in step_rows_*.cpp, a
// few related ones to a file, each beside the maker that builds its step.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/definition.h"
#include "engine/yaml_tree.h"

namespace engine {

class Interpreter;
class StepReading;

// A rule a step breaks: the message, and the key of the written step it
// lies in (null: the step as a whole), so that the reader tells it at that
// key's line and the class check at the step's.
struct StepFault {
  const char* key = nullptr;
  std::string message;
};

// What a step names that the module check resolves: the objects its paths
// reach, the handlers it calls or wires and where it jumps.
class StepNames {
 public:
  virtual ~StepNames() = default;
  virtual void path(const std::string& path, int line) = 0;
  // A number read from where an object stands names that object.
  void number(const std::optional<NumberSource>& n, int line) {
    if (n && (n->kind == NumberSource::Kind::XOf || n->kind == NumberSource::Kind::YOf)) path(n->name, line);
  }
  virtual void handler(const std::string& name, int line) = 0;
  virtual void jump(const Step& step) = 0;
  virtual void nested(const Script& script) = 0;
};

struct StepRow {
  Op op;
  // The written word: the step's one key, or the step itself when bare.
  const char* word;
  // The step written as the bare word, or null when it must have a value.
  Step (*read_bare)();
  // Reads the step from the value of its one key, or null when the word
  // stands alone. A row that reads the whole step mapping (its key beside
  // keys of its own, as `if` and `then`) says so in `whole_mapping`.
  Step (*read)(const yaml::Node& value, const StepReading& reading);
  bool whole_mapping;
  // The rules a step keeps beyond what its reading enforces, or null when
  // reading says all; a step built in code keeps them too.
  std::optional<StepFault> (*check)(const Step& step);
  // What the step names, for the module check.
  void (*names)(const Step& step, StepNames& out);
  // Runs the step; false ends the rest of the script or handler.
  bool (*run)(Interpreter& in, const Step& step);
};

inline constexpr std::size_t kStepTypes = static_cast<std::size_t>(Op::Load) + 1;

// The rows in the order of Op.
extern const StepRow* const kStepRows[kStepTypes];

inline const StepRow& step_row(Op op) { return *kStepRows[static_cast<std::size_t>(op)]; }
// The row written as `word`, or null.
const StepRow* step_row_named(std::string_view word);

// Deepest nesting of scripts in a step's branches.
inline constexpr int kMaxStepNesting = 16;

// Holds every step of the class, nested ones included, to its row's rules.
// Throws ReadError at the first fault, at the step's line.
void check_steps(const ClassDef& cls);

}  // namespace engine

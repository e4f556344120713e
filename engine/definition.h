// Immutable module definitions: classes, timelines, labels, placements,
// scripts, handlers and pictures. Read once per placement, never changed.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/frame_run.h"
#include "engine/picture.h"
#include "engine/value.h"

namespace engine {

struct Step;
using Script = std::vector<Step>;

// Where a number comes from in a step.
struct NumberSource {
  enum class Kind { Literal, Field, MouseX, MouseY, XOf, YOf };
  Kind kind = Kind::Literal;
  double value = 0;
  std::string name;  // Field: the field; XOf/YOf: the path
};

struct Condition {
  enum class Kind { Flag, Equals, Hit, Less };
  Kind kind = Kind::Flag;
  bool negate = false;
  std::string field;          // Flag, Equals, Less: a field of `path`
  std::string path;           // whose field (self by default)
  Value value;                // Equals, Less
  std::string a, b;           // Hit: two paths
};

enum class Op {
  GotoPlay,     // jump `path` to label or frame, then play
  GotoStop,     // jump `path` to label or frame, then stop
  Play,
  Stop,
  NextFrame,
  PrevFrame,
  Show,
  Hide,
  SetPosition,  // x and/or y
  Raise,        // to the top of its parent's children
  HandCursor,
  Wire,         // control `path`, event, handler of the running class
  WireWindow,   // event, handler
  PlaySound,    // file, into field (optional)
  StopSound,    // the playback held in field
  StopAll,
  Fullscreen,
  Set,          // field of path := value or number source
  AddOne,
  Flip,
  If,
  Switch,       // on a number field: cases, default
  MapName,      // field := table[instance name of path], others keep it
  StartDrag,
  StopDrag,
  MoveTo,       // drawing layer of path: pen to x, y
  LineTo,       // drawing layer of path: line to x, y with width and colour
  Call,         // run another handler of the running class
  Load,         // load `module` into this clip (fields loader_field, request_field)
};

struct Step {
  Op op = Op::Stop;
  int line = 0;
  std::string path;      // the object addressed ("" = self)
  std::string label;     // jump destination, when by label
  int frame = 0;         // jump destination, when by number
  Event event = Event::Click;  // Wire, WireWindow
  std::string handler;
  std::string file;                  // PlaySound: the sound file
  std::string field;                 // the field a step reads or writes
  std::string module;                // Load: the module to load
  std::string loader_field;          // Load: the field given the loader
  std::string request_field;         // Load: the field given the request
  Value value;                       // Set: a literal
  std::optional<NumberSource> number;  // Set: a number in place of `value`
  std::optional<NumberSource> x, y;  // SetPosition, MoveTo, LineTo
  double width = 1;
  Color color = 0x000000FF;
  std::optional<Condition> condition;
  Script then_steps, else_steps;     // If
  std::map<long long, Script> cases;  // Switch
  Script default_steps;              // Switch: when no case holds
  std::map<std::string, std::string> table;
};

// Calls `f` on each script nested in a step: both arms of an if, then a
// switch's cases and its default.
template <typename S, typename F>
void for_each_nested(S& step, F&& f) {
  f(step.then_steps);
  f(step.else_steps);
  for (auto& [value, branch] : step.cases) f(branch);
  f(step.default_steps);
}

enum class ClassType { Clip, Button };

// A child of a timeline: a run of its parent's frames, not a name.
struct Placement : FrameRun {
  std::string instance;
  std::string class_name;
  double x = 0, y = 0;
  int line = 0;
};

struct TimelineSound {
  std::string file;
  int frame = 1;  // where the sound starts on the clip's timeline
};

struct ClassDef {
  std::string name;
  ClassType type = ClassType::Clip;
  int frames = 1;
  std::vector<std::pair<std::string, int>> labels;  // several may share a frame
  std::vector<Placement> placements;                 // bottom to top
  std::map<int, Script> scripts;                     // one per frame at most
  std::map<std::string, Script> handlers;
  Picture picture;                                   // clips; a button's up state
  Picture over, down;                                // a button's other states
  std::optional<TimelineSound> sound;
  int line = 0;

  std::optional<int> frame_of(const std::string& label) const {
    for (auto& [name, f] : labels)
      if (name == label) return f;
    return std::nullopt;
  }
};

struct Module {
  std::string name;
  std::string root;  // class of the root timeline
  std::string file;
  std::map<std::string, std::shared_ptr<const ClassDef>> classes;

  const ClassDef* find(const std::string& cls) const {
    auto it = classes.find(cls);
    return it == classes.end() ? nullptr : it->second.get();
  }
};

}  // namespace engine

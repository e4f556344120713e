// Immutable module definitions: classes, timelines, labels, placements,
// scripts, handlers and pictures. Read once per placement, never changed.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/boxed.h"
#include "engine/event.h"
#include "engine/frame_run.h"
#include "engine/picture.h"
#include "engine/picture_frames.h"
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

// The parts of the rarer steps, kept apart so that the common ones stay
// small: a step carries them only when it needs them.
struct StepExtras {
  std::optional<NumberSource> number;  // Set: a number in place of `value`
  std::optional<NumberSource> x, y;    // SetPosition, MoveTo, LineTo
  double width = 1;                    // LineTo
  Color color = 0x000000FF;            // LineTo
  std::optional<Condition> condition;  // If
  Script then_steps, else_steps;       // If
  std::map<long long, Script> cases;   // Switch
  Script default_steps;                // Switch: when no case holds
  std::map<std::string, std::string> table;  // MapName
  std::string module;                  // Load: the module to load
  std::string loader_field;            // Load: the field given the loader
  std::string request_field;           // Load: the field given the request
};

struct Step {
  Op op = Op::Stop;
  Event event = Event::Click;  // Wire, WireWindow
  int line = 0;
  int frame = 0;               // jump destination, when by number
  std::string path;            // the object addressed ("" = self)
  std::string label;           // jump destination, when by label
  std::string handler;         // Wire, WireWindow, Call
  std::string file;            // PlaySound: the sound file
  std::string field;           // the field a step reads or writes
  Value value;                 // Set: a literal

  // The rarer parts; a step without its own reads their defaults.
  const StepExtras& extras() const { return extras_.get() ? *extras_.get() : no_extras(); }
  // The rarer parts to write: the step gets its own on first use.
  StepExtras& edit_extras() { return extras_.make(); }
  // The step's own extras, or null when it has none.
  const StepExtras* extras_if_any() const { return extras_.get(); }
  StepExtras* extras_if_any() { return extras_.get(); }

 private:
  static const StepExtras& no_extras() {
    static const StepExtras none;
    return none;
  }
  Boxed<StepExtras> extras_;
};

// Calls `f` on each script nested in a step: both arms of an if, then a
// switch's cases and its default.
template <typename S, typename F>
void for_each_nested(S& step, F&& f) {
  auto* e = step.extras_if_any();
  if (!e) return;
  f(e->then_steps);
  f(e->else_steps);
  for (auto& [value, branch] : e->cases) f(branch);
  f(e->default_steps);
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
  // The labels by name, which a class builder fills as it finishes the
  // class, so that a lookup costs the same however many labels there are; a
  // class made by hand, without it, is searched in order.
  std::unordered_map<std::string, int> label_index;
  // Which frames show the same shapes of `picture`, which a class builder
  // makes as it finishes the class; a class made by hand, without it, is
  // compared shape by shape.
  PictureFrames picture_frames;

  std::optional<int> frame_of(const std::string& label) const {
    if (!label_index.empty()) {
      auto it = label_index.find(label);
      if (it == label_index.end()) return std::nullopt;
      return it->second;
    }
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

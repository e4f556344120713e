// Building definitions in code: what a module file can say, as typed values.
// The runtime's kinds and the shell's screens make their classes with these,
// never by writing module text to parse.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/class_check.h"
#include "engine/definition.h"
#include "engine/frame_run.h"

namespace engine::build {

// Numbers a step reads: a literal, a field of the running clip, the mouse,
// or where a clip stands.
NumberSource number(double value);
NumberSource field(const std::string& name);
NumberSource x_of(const std::string& path);
NumberSource y_of(const std::string& path);
NumberSource mouse_x();
NumberSource mouse_y();

// Where a jump goes: a label, or a frame.
struct Destination {
  std::string label;
  int frame = 0;
};
Destination label(const std::string& name);
Destination frame(int number);

// Conditions of `if`.
Condition flag(const std::string& field, const std::string& on = "");
Condition equals(const std::string& field, Value value, const std::string& on = "");
Condition hit(const std::string& a, const std::string& b);
Condition negated(Condition c);

// Steps; `on` or `path` is the clip addressed ("" is the running clip).
// Each maker is its row's constructor, and lives with the row in
// engine/step_rows_*.cpp; the reader builds its steps with them too.
Step goto_and_play(const Destination& to, const std::string& on = "");
Step goto_and_stop(const Destination& to, const std::string& on = "");
Step play(const std::string& path = "");
Step stop(const std::string& path = "");
Step next_frame(const std::string& path = "");
Step prev_frame(const std::string& path = "");
Step show(const std::string& path);
Step hide(const std::string& path);
Step raise(const std::string& path);
Step hand_cursor(const std::string& path);
Step start_drag(const std::string& path);
Step stop_drag();
Step stop_all();
Step fullscreen();
Step set_position(const std::string& on, std::optional<NumberSource> x, std::optional<NumberSource> y);
Step wire(const std::string& control, Event event, const std::string& handler);
Step wire_window(Event event, const std::string& handler);
Step play_sound(const std::string& file, const std::string& into_field = "");
Step stop_sound(const std::string& field);
Step set(const std::string& field, Value value, const std::string& on = "");
Step set_number(const std::string& field, NumberSource number, const std::string& on = "");
Step add_one(const std::string& field);
Step flip(const std::string& field);
Step if_then(Condition condition, Script then_steps, Script else_steps = {});
Step map_name(const std::string& of, const std::string& into, std::map<std::string, std::string> table);
Step call(const std::string& handler);
// Runs the case whose number the field holds, else the default steps.
Step switch_on(const std::string& field, std::map<long long, Script> cases, Script default_steps = {},
               const std::string& on = "");
// Drawing into the layer of `on`: the pen moves to (x, y), or draws a line there.
Step move_to(const std::string& on, NumberSource x, NumberSource y);
Step line_to(const std::string& on, NumberSource x, NumberSource y, double width, Color color);
// Loads `module` into the running clip, leaving the loader and the request
// in the fields named (none when empty).
Step load(const std::string& module, const std::string& loader_field = "", const std::string& request_field = "");

// Shapes of a picture, from named fields:
//   rect({.box = {0, 0, 96, 30}, .fill = c, .stroke = edge, .width = 1.5, .radius = 8})
// Colours are 0xRRGGBBAA (alpha 0: none); `colour("#rrggbb")` reads the
// written form.
Color colour(const std::string& hex);
struct RectSpec {
  Rect box;
  Color fill = 0, stroke = 0;
  double width = 1, radius = 0;
};
struct EllipseSpec {
  Rect box;
  Color fill = 0, stroke = 0;
  double width = 1;
};
struct TextSpec {
  std::string words;
  Rect box;
  double size = 18;
  Color color = 0x000000FF;
  bool bold = false;
};
Shape rect(const RectSpec& spec);
Shape ellipse(const EllipseSpec& spec);
Shape text(const TextSpec& spec);
Shape polygon(std::vector<Point> points, Color fill);
Shape line(std::vector<Point> points, Color stroke, double width);
// The shape shows on the frames of `run` of its owner's timeline only; a
// run of every frame leaves it showing on all.
Shape on_frames(Shape s, FrameRun run);

// A class under construction. Scripts and handlers collect steps in the
// order given; placements stack bottom to top in the order given. finish()
// holds the class to the rules of check_class, as the module reader does.
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name, ClassType type = ClassType::Clip);

  const std::string& name() const { return def_->name; }
  ClassType type() const { return def_->type; }
  // The line of the module entry the class comes from: its steps carry it,
  // and faults are reported there when nothing nearer is known.
  void line(int l) { def_->line = l; }
  // Where the entry writes each part of the class.
  void parts_at(const PartLines& at) { lines_.parts = at; }
  // A kind's steps (step, steps) grow the timeline to hold their frames, and
  // frames set later may not cut them off; all else must lie within the
  // frames set or grown, as finish() checks.
  void need_frames(int frames);
  void set_frames(int frames) { def_->frames = frames; }
  int frames() const { return def_->frames; }
  // Sets a label, at the line `at` of the entry; a label is set once.
  void label(const std::string& name, int frame, int at = 0);
  bool has_label(const std::string& name) const { return label_names_.count(name) > 0; }
  // A kind's own steps, appended to the script of `frame`.
  void step(int frame, Step&& s);
  void step(int frame, const Step& s) { step(frame, Step(s)); }
  void steps(int frame, Script s);
  // The entry's own script for `frame`, written at line `at`: appended after
  // the kind's steps there; an entry writes one script per frame.
  void script(int frame, Script s, int at);
  void handler(const std::string& name, Step&& s);
  void handler(const std::string& name, const Step& s) { handler(name, Step(s)); }
  // Sets a handler's whole script, at the line `at`; a handler is set once.
  void set_handler(const std::string& name, Script s, int at = 0);
  bool has_handler(const std::string& name) const { return def_->handlers.count(name) > 0; }
  // Placements: a run of frames; a run past the timeline ends at its last frame.
  void place(const std::string& instance, const std::string& cls, FrameRun run, double x, double y);
  void place(Placement p) { def_->placements.push_back(std::move(p)); }
  void place_beneath(std::vector<Placement> below);
  void picture(Picture p) { def_->picture = std::move(p); }
  void over(Picture p) { def_->over = std::move(p); }
  void down(Picture p) { def_->down = std::move(p); }
  void sound(TimelineSound s) { def_->sound = std::move(s); }

  // The finished class; the builder is empty afterwards. Throws ReadError
  // at the first rule the class breaks.
  std::shared_ptr<ClassDef> finish();

 private:
  std::shared_ptr<ClassDef> def_;
  ClassLines lines_;
  std::unordered_set<std::string> label_names_;  // the labels set, looked up at once however many
};

}  // namespace engine::build

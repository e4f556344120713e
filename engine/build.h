// Building definitions in code: what a module file can say, as typed values.
// The runtime's kinds and the shell's screens make their classes with these,
// never by writing module text to parse.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/definition.h"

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

// Shapes of a picture. Colours are 0xRRGGBBAA; `colour("#rrggbb")` reads
// the written form.
Color colour(const std::string& hex);
Shape rect(double x, double y, double w, double h, Color fill, Color stroke, double width, double radius);
Shape ellipse(double x, double y, double w, double h, Color fill, Color stroke, double width);
Shape polygon(std::vector<Point> points, Color fill);
Shape line(std::vector<Point> points, Color stroke, double width);
Shape text(const std::string& words, double x, double y, double w, double h, double size, Color color, bool bold);
// The shape shows on frames `from` to `to` of its owner's timeline only.
Shape on_frames(Shape s, int from, int to);

// A class under construction. Scripts and handlers collect steps in the
// order given; placements stack bottom to top in the order given.
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name, ClassType type = ClassType::Clip);

  const std::string& name() const { return def_->name; }
  ClassType type() const { return def_->type; }
  // The timeline grows to hold every frame used.
  void need_frames(int frames);
  void set_frames(int frames) { def_->frames = frames; }
  int frames() const { return def_->frames; }
  // Sets (or moves) a label.
  void label(const std::string& name, int frame);
  bool has_label(const std::string& name) const { return def_->frame_of(name).has_value(); }
  void step(int frame, Step s);
  void steps(int frame, const Script& s);
  void handler(const std::string& name, Step s);
  // Sets a handler's whole script, replacing any it had.
  void set_handler(const std::string& name, Script s) { def_->handlers[name] = std::move(s); }
  bool has_handler(const std::string& name) const { return def_->handlers.count(name) > 0; }
  // Placements: a run of frames [from, to]; `to` past the timeline runs to
  // its last frame.
  void place(const std::string& instance, const std::string& cls, int from, int to, double x, double y);
  void place_beneath(std::vector<Placement> below);
  void picture(Picture p) { def_->picture = std::move(p); }
  void over(Picture p) { def_->over = std::move(p); }
  void down(Picture p) { def_->down = std::move(p); }
  void sound(TimelineSound s) { def_->sound = std::move(s); }
  // The line of the module file the class comes from, given to its steps.
  void line(int l) { def_->line = l; }

  // The finished class; the builder is empty afterwards.
  std::shared_ptr<ClassDef> finish();

 private:
  std::shared_ptr<ClassDef> def_;
};

}  // namespace engine::build

// What a step's run is given: the clip that runs it, the objects its paths
// reach, the numbers it reads, and the player's operations a step may ask
// for. Each row's run (engine/step_rows_*.cpp) works through this alone.
#pragma once
#include <memory>
#include <string>

#include "engine/player.h"

namespace engine {

// A field's value as a number: a number, a flag as 0 or 1, or a text that
// reads as a number; NaN otherwise.
double number_in(const Value& v);

class Interpreter {
 public:
  Interpreter(Player& player, const Player::Context& ctx) : player_(player), ctx_(ctx) {}

  // The clip whose script or handler runs.
  Object& self() const { return *ctx_.self; }
  // The object `path` reaches from the running clip; null when it is not
  // placed (rule 10: the step then ends its script).
  Object* reach(const std::string& path) const { return player_.resolve(path, ctx_); }
  // The number `src` reads (NaN from a field that holds none); `ok` turns
  // false when it reads where an object stands that is not placed.
  double number(const NumberSource& src, bool& ok) const;
  Point pointer() const { return player_.pointer_; }
  Rect bounds(const Object& obj) const { return player_.bounds(obj); }

  // Runs a script nested in the step, in the step's own context; false
  // when it ended.
  bool run(const Script& script) { return player_.run(script, ctx_) == Player::Flow::Go; }
  // Runs another handler of the running clip's class.
  bool call(const std::string& handler) {
    return player_.run_handler(*ctx_.self, handler, ctx_.target, ctx_.depth) == Player::Flow::Go;
  }

  // Timelines.
  bool jump(Object& obj, const Step& step, bool play) {
    return player_.jump_to(obj, step, play, ctx_.depth) == Player::Flow::Go;
  }
  void step_frame(Object& obj, int delta) { player_.step_frame(obj, delta, ctx_.depth); }
  void set_playing(Object& obj, bool playing) { player_.set_playing(obj, playing); }

  // Wiring; true when it attached something new.
  bool wire(Object& control, Event event, const std::string& handler) {
    return player_.wire(control, event, *ctx_.self, handler);
  }
  bool wire_window(Event event, const std::string& handler) {
    return player_.wire_window(event, *ctx_.self, handler);
  }

  // Dragging: one drag at a time, keeping the grasp offset.
  void start_drag(Object& obj) {
    Point at = obj.stage_position();
    player_.grasp_ = {player_.pointer_.x - at.x, player_.pointer_.y - at.y};
    player_.dragged_ = obj.shared_from_this();
  }
  void stop_drag() { player_.dragged_.reset(); }

  // Loading: the children code placed in the running clip leave; the root
  // of `module` comes on top, to arrive at frame 1 after the running script.
  void remove(Object& obj) { player_.remove(obj); }
  bool place_root(const std::shared_ptr<const Module>& module) {
    const ClassDef* root = module->find(module->root);
    if (!root) return false;
    auto obj = player_.create(module, root, "", ctx_.self, -1, 0, 0);
    if (!obj) return false;
    player_.add_on_top(*ctx_.self, obj);
    return true;
  }

  Sound& sound() { return player_.sound_; }
  Host& host() { return player_.host_; }
  ModuleSource& modules() { return player_.modules_; }

  // The trace line of a step, when the player traces.
  void trace(const std::string& line) const { player_.log(line); }
  bool tracing() const { return static_cast<bool>(player_.trace); }

 private:
  Player& player_;
  Player::Context ctx_;
};

}  // namespace engine

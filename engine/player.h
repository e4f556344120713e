// The player: advances the display tree frame by frame, runs frame scripts
// and handlers, dispatches the mouse, drags, hit-tests and draws.
//
// The engine's rules, each stated once where it is implemented:
//   timelines (1-8)      player.cpp   arrival, tick, jumps, steps, placements
//   scripts (9-11)       steps.cpp    the step interpreter; each step's run in its row
//   mouse (12-15)        mouse.cpp    wiring, targets, bubbling, roll-over
//   geometry (16-19)     geometry.cpp bounds, overlap, drag, raise, layers
//   sound (20-22)        player.cpp   timeline sounds; playbacks are the Sound's
//   loading, host (23-24) step_rows_sound_host.cpp  the load step and the full-screen request
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/host.h"
#include "engine/object.h"
#include "engine/sound.h"

namespace engine {

// Where the load step gets its modules: a fresh definition per call, or
// nothing when the file is missing or unreadable. The source also says what
// the load step leaves in the loading clip's fields for its scripts to read:
// the loader that reads the module, and the request it reads the module by.
class ModuleSource {
 public:
  virtual ~ModuleSource() = default;
  virtual std::shared_ptr<const Module> load(const std::string& module_name) = 0;
  virtual std::string loader() const = 0;
  virtual std::string request(const std::string& module_name) const = 0;
};

struct WindowListener {
  Event event;
  std::weak_ptr<Object> owner;
  std::string handler;
};

class Player {
 public:
  static constexpr double kStageWidth = engine::kStageWidth, kStageHeight = engine::kStageHeight;
  static constexpr int kFrameRate = 24;
  static constexpr int kMaxArrivalDepth = 64;
  // Bounds that keep a faulty module from hanging or exhausting the player:
  // nesting of the display tree, live objects, and steps plus arrivals run
  // in one turn (a tick, a pointer event, a placement or a jump from outside).
  static constexpr int kMaxTreeDepth = 128;
  static constexpr long kMaxLiveObjects = 200'000;
  static constexpr long kMaxWorkPerTurn = 250'000;

  Player(Sound& sound, Host& host, ModuleSource& modules);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  Object& stage() { return *stage_; }
  const Object& stage() const { return *stage_; }

  // Places `cls` of `module` as the topmost child of `parent` and lets it
  // arrive at its frame 1, as the authored placement of a timeline would.
  std::shared_ptr<Object> place(Object& parent, std::shared_ptr<const Module> module,
                                const std::string& cls, const std::string& name, double x, double y);
  // Removes a child placed by `place` (its playbacks play on).
  void remove(Object& child);

  void tick();
  long long ticks() const { return tick_; }

  // Moves on whenever what the stage shows may have changed: an arrival at a
  // frame that looks otherwise, a placement or removal, a show or hide, a
  // move, a line drawn, a button's face. A window draws only when it moved.
  unsigned long long picture_changes() const { return changes_.count; }

  // Pointer input in stage coordinates.
  void pointer_move(double x, double y);
  void pointer_down(double x, double y);
  void pointer_up(double x, double y);
  Point pointer() const { return pointer_; }
  bool pointer_is_down() const { return pointer_down_; }
  bool hand_cursor() const;
  Object* target_at(double x, double y) const;

  // Jumps a timeline as a jump step does (play or stop, then arrive).
  bool jump(Object& obj, const std::string& label, bool play);

  // Geometry, in stage coordinates.
  Rect bounds(const Object& obj) const;
  void draw(Canvas& canvas) const;

  Sound& sound() { return sound_; }
  Host& host() { return host_; }
  ModuleSource& modules() { return modules_; }

  std::function<void(const std::string&)> trace;
  // Told once, as `course check` tells it, of the first placement the
  // live-object limit leaves out.
  std::function<void(const std::string&)> on_fault;

  // Checks the engine's invariants over the live tree; returns the faults.
  std::vector<std::string> check_invariants() const;

 private:
  friend class Interpreter;
  friend class Dispatcher;

  // One turn of outside input: the outermost one resets the work budget and,
  // when it ends, frees the objects removed meanwhile.
  struct Turn {
    explicit Turn(Player& p);
    ~Turn();
    Player& player;
  };

  struct Context {
    Object* self;
    Object* target;  // the control whose handler runs (the event's current target)
    int depth;
  };
  enum class Flow { Go, End };

  // Timelines.
  std::shared_ptr<Object> create(std::shared_ptr<const Module> module, const ClassDef* def,
                                 const std::string& name, Object* parent, int placement_index,
                                 double x, double y);
  void sync_children(Object& obj);
  void insert_in_depth_order(Object& obj, std::vector<std::shared_ptr<Object>>& fresh);
  // A child placed by code goes on top of its parent's children.
  void add_on_top(Object& parent, std::shared_ptr<Object> child);
  void remove_children(Object& parent, const std::function<bool(const Object&)>& leaves);
  void remove_subtree(Object& obj);
  void arrive(Object& obj, int frame, int depth);
  void run_first_scripts(Object& obj, int depth);
  void run_frame_script(Object& obj, int depth);
  void advance(Object& obj);
  void set_playing(Object& obj, bool playing);
  void start_timeline_sound(Object& obj);
  Flow jump_to(Object& obj, const Step& step, bool play, int depth);
  Flow step_frame(Object& obj, int delta, int depth);

  // Steps.
  Flow run(const Script& script, Context ctx);
  Flow run_handler(Object& owner, const std::string& handler, Object* target, int depth);
  Object* resolve(const std::string& path, const Context& ctx) const;

  // Mouse.
  void dispatch(Object& target, Event event, int depth);
  void settle(Object& owner, int depth);
  void dispatch_window(Event event);
  void update_over();
  // Attaches a wiring; false when it was there already (rule 12).
  bool wire(Object& control, Event event, Object& owner, const std::string& handler);
  bool wire_window(Event event, Object& owner, const std::string& handler);

  void tell_live_limit(const Module& module, const ClassDef& def, const std::string& name, const Object* parent,
                       int placement_index);
  void log(const std::string& line) const {
    if (trace) trace(line);
  }

  Sound& sound_;
  Host& host_;
  ModuleSource& modules_;
  std::shared_ptr<Module> stage_module_;
  std::shared_ptr<Object> stage_;
  PictureChanges changes_;
  long long tick_ = 0;
  int dispatch_depth_ = 0;
  long work_left_ = kMaxWorkPerTurn;
  long live_objects_ = 0;
  bool told_live_limit_ = false;
  std::vector<std::shared_ptr<Object>> graveyard_;  // removed while a dispatch runs

  Point pointer_{-1, -1};
  bool pointer_down_ = false;
  std::weak_ptr<Object> pressed_;
  std::vector<std::weak_ptr<Object>> over_chain_;
  std::weak_ptr<Object> dragged_;
  Point grasp_{0, 0};
  std::vector<WindowListener> window_listeners_;
};

}  // namespace engine

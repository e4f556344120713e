// Live instances: every clip, button and loaded module root on the stage.
// All state lives here; definitions are shared and never change.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/child_list.h"
#include "engine/definition.h"
#include "engine/drawing_layer.h"
#include "engine/sound.h"
#include "engine/value.h"

namespace engine {

class Object;

// Counts the changes to what the stage shows: the window draws again only
// when the count has moved since it last drew. Objects on the stage count
// their own visible changes; the player counts arrivals, placements,
// removals and button states.
struct PictureChanges {
  unsigned long long count = 0;
};

// (control, event, handler): the handler is a handler of the owner's class
// and runs with the owner as its self.
struct Wiring {
  Event event;
  std::weak_ptr<Object> owner;
  std::string handler;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(std::shared_ptr<const Module> module, const ClassDef* def, std::string name);

  std::shared_ptr<const Module> module;  // keeps the definitions alive
  const ClassDef* def;
  std::string name;
  Object* parent = nullptr;
  int placement_index = -1;  // index into the parent's placements; -1 when placed by code
  // Bottom to top. Changed only by the player.
  ChildList children;

  // Read freely; written through the setters below, which count a change
  // that shows.
  double x = 0, y = 0;
  bool visible = true;
  int frame = 1;
  bool playing = true;
  bool removed = false;
  bool raised = false;  // raised by code: stays above authored depth order
  std::map<std::string, Value> fields;
  std::vector<Wiring> wirings;
  bool hand_cursor = false;
  DrawingLayer layer;
  std::optional<Point> pen;

  // Arrival bookkeeping (see Player).
  long long arrived_tick = -1;
  unsigned arrivals = 0;
  bool first_script_pending = false;

  PlaybackId timeline_sound = 0;
  bool timeline_sound_started = false;

  PictureChanges* changes = nullptr;  // the player's, for every object it creates

  void set_visible(bool shown);
  void set_position(double nx, double ny);
  void add_stroke(const Stroke& stroke);
  // Counts a change to how this object, or anything inside it, is drawn,
  // when it shows on the stage.
  void mark_changed() const;
  // Shown, with every ancestor shown, and none removed.
  bool shown_on_stage() const;

  bool is_button() const { return def->type == ClassType::Button; }
  bool takes_mouse() const;
  // The lowest child placed under that name, or null.
  Object* child(const std::string& instance) const { return children.find(instance); }
  Point stage_position() const;
  Value field(const std::string& name) const;
  std::string path() const;  // instance names from the root of its module

 private:
  friend class ChildList;
  std::uint64_t depth_ = 0;  // its place among its parent's children, kept by them
};

}  // namespace engine

#include "engine/player.h"

#include <algorithm>

#include "engine/live_object_check.h"

namespace engine {

Player::Player(Sound& sound, Host& host, ModuleSource& modules)
    : sound_(sound), host_(host), modules_(modules) {
  stage_module_ = std::make_shared<Module>();
  stage_module_->name = "(stage)";
  auto cls = std::make_shared<ClassDef>();
  cls->name = "(stage)";
  stage_module_->root = cls->name;
  stage_module_->classes[cls->name] = cls;
  stage_ = std::make_shared<Object>(stage_module_, cls.get(), "");
  stage_->playing = false;
  stage_->changes = &changes_;
}

Player::Turn::Turn(Player& p) : player(p) {
  if (player.dispatch_depth_++ == 0) player.work_left_ = kMaxWorkPerTurn;
}

Player::Turn::~Turn() {
  if (--player.dispatch_depth_ == 0) player.graveyard_.clear();
}

Player::~Player() {
  for (auto& c : stage_->children) remove_subtree(*c);
}

// Rule 8: a child is its placement, a run of its parent's frames. A fresh
// child is shown, at its authored place, on frame 1, playing, with no fields,
// handlers or ink, and with its own frame-1 children, recursively. Its
// frame-1 script waits until its parent's arrival has run its own script.
std::shared_ptr<Object> Player::create(std::shared_ptr<const Module> module, const ClassDef* def,
                                       const std::string& name, Object* parent, int placement_index,
                                       double x, double y) {
  if (live_objects_ >= kMaxLiveObjects) {
    tell_live_limit(*module, *def, name, parent, placement_index);
    return nullptr;
  }
  ++live_objects_;
  auto obj = std::make_shared<Object>(module, def, name);
  obj->changes = &changes_;
  obj->parent = parent;
  obj->placement_index = placement_index;
  obj->x = x;
  obj->y = y;
  obj->arrived_tick = tick_;
  obj->arrivals = 1;
  obj->first_script_pending = true;
  obj->playing = def->type == ClassType::Clip;
  sync_children(*obj);
  // Its timeline sound starts with its frame-1 script, after the script of
  // the arrival that placed it: a stop-all there does not silence it.
  return obj;
}

void Player::tell_live_limit(const Module& module, const ClassDef& def, const std::string& name, const Object* parent,
                             int placement_index) {
  if (told_live_limit_ || !on_fault) return;
  told_live_limit_ = true;
  const int line = parent && placement_index >= 0 ? parent->def->placements[placement_index].line : def.line;
  on_fault(past_live_limit(module.file, line, name, def.name));
}

// Rule 2, first half: children whose run no longer holds the frame leave;
// children whose run holds it and that are not placed are created, in
// placement order. Each pass over the children is one walk, however many
// leave or come.
void Player::sync_children(Object& obj) {
  if (obj.is_button()) return;
  int depth = 0;
  for (Object* a = obj.parent; a; a = a->parent) ++depth;
  const auto& placements = obj.def->placements;
  remove_children(obj, [&](const Object& c) {
    return c.placement_index >= 0 && !placements[c.placement_index].holds(obj.frame);
  });

  std::vector<bool> placed(placements.size());
  for (auto& c : obj.children)
    if (c->placement_index >= 0) placed[c->placement_index] = true;
  std::vector<std::shared_ptr<Object>> fresh;
  for (int i = 0; i < static_cast<int>(placements.size()); ++i) {
    const Placement& p = placements[i];
    if (placed[i] || !p.holds(obj.frame)) continue;
    const ClassDef* def = obj.module->find(p.class_name);
    if (!def) continue;  // an unresolved class shows nothing; `course check` reports it
    if (depth >= kMaxTreeDepth) continue;  // a class that places itself, endlessly
    if (auto child = create(obj.module, def, p.instance, &obj, i, p.x, p.y)) fresh.push_back(std::move(child));
  }
  if (fresh.empty()) return;
  insert_in_depth_order(obj, fresh);
  for (auto& c : fresh) c->mark_changed();
}

// Authored depth: a fresh child goes below the first child that was raised,
// placed by code or comes from a later placement. The fresh children come in
// placement order, so each one's place is at or after the previous one's:
// one merge of the two lists.
void Player::insert_in_depth_order(Object& obj, std::vector<std::shared_ptr<Object>>& fresh) {
  std::vector<std::shared_ptr<Object>> merged;
  merged.reserve(obj.children.size() + fresh.size());
  auto old = obj.children.begin();
  for (auto& child : fresh) {
    const int i = child->placement_index;
    for (; old != obj.children.end(); ++old) {
      const Object& c = **old;
      if (c.raised || c.placement_index < 0 || c.placement_index > i) break;
      merged.push_back(*old);
    }
    merged.push_back(child);
  }
  merged.insert(merged.end(), old, obj.children.end());
  obj.children.assign(std::move(merged));
}

void Player::add_on_top(Object& parent, std::shared_ptr<Object> child) {
  const Object& added = *child;
  parent.children.push_back(std::move(child));
  added.mark_changed();
}

void Player::remove_subtree(Object& obj) {
  if (obj.removed) return;
  obj.removed = true;
  --live_objects_;
  if (obj.timeline_sound) sound_.stop(obj.timeline_sound), obj.timeline_sound = 0;
  for (auto& c : obj.children) remove_subtree(*c);
}

void Player::remove(Object& child) {
  if (!child.parent) return;
  remove_children(*child.parent, [&](const Object& c) { return &c == &child; });
}

// Removes the children that `leaves` picks, in one pass over the list.
void Player::remove_children(Object& parent, const std::function<bool(const Object&)>& leaves) {
  auto leaving = parent.children.take_if(leaves);
  if (leaving.empty()) return;
  for (auto& c : leaving) {
    c->mark_changed();
    remove_subtree(*c);
    // Rule 11: removed objects live until the outermost dispatch returns.
    if (dispatch_depth_ > 0) graveyard_.push_back(std::move(c));
  }
  if (auto d = dragged_.lock(); d && d->removed) dragged_.reset();
}

// Rule 2: arriving at a frame removes and creates children, runs the frame
// script, then the frame-1 scripts of the children created, in depth order.
// Rule 3: arriving at the frame a timeline stands on runs its script again.
// Rule 11: nested arrivals are bounded; past the bound they stop silently.
void Player::arrive(Object& obj, int frame, int depth) {
  if (depth > kMaxArrivalDepth || obj.removed || --work_left_ < 0) return;
  auto keep = obj.shared_from_this();
  // A frame that shows the same shapes changes nothing in the picture; the
  // children that leave or come count themselves.
  if (frame != obj.frame && !obj.def->picture_frames.same_on(obj.def->picture, obj.frame, frame)) obj.mark_changed();
  obj.frame = frame;
  obj.arrived_tick = tick_;
  obj.arrivals++;
  obj.first_script_pending = false;
  log("arrive " + (obj.path().empty() ? std::string("(root)") : obj.path()) + " " + std::to_string(frame));
  sync_children(obj);
  start_timeline_sound(obj);
  run_frame_script(obj, depth);
  run_first_scripts(obj, depth);
}

// The frame-1 scripts of fresh children, depth first, skipping a child that
// was removed meanwhile or that a script has already moved (its own arrival
// ran its scripts).
void Player::run_first_scripts(Object& obj, int depth) {
  auto snapshot = obj.children.ordered();
  for (auto& c : snapshot) {
    if (c->removed || !c->first_script_pending) continue;
    c->first_script_pending = false;
    if (c->arrivals != 1) continue;
    start_timeline_sound(*c);
    run_frame_script(*c, depth + 1);
    if (c->arrivals == 1) run_first_scripts(*c, depth + 1);
  }
}

void Player::run_frame_script(Object& obj, int depth) {
  auto it = obj.def->scripts.find(obj.frame);
  if (it == obj.def->scripts.end() || obj.removed) return;
  log("script " + (obj.path().empty() ? std::string("(root)") : obj.path()) + " frame " + std::to_string(obj.frame));
  run(it->second, Context{&obj, nullptr, depth + 1});
}

// Rule 21: a timeline sound starts when its clip reaches the sound's frame,
// sounds while the clip plays and pauses while it stands.
void Player::start_timeline_sound(Object& obj) {
  const auto& s = obj.def->sound;
  if (!s || obj.timeline_sound_started || obj.frame != s->frame) return;
  obj.timeline_sound_started = true;
  obj.timeline_sound = sound_.start_timeline(s->file);
  log("sound start " + s->file + " (timeline of " + obj.path() + ")");
  if (!obj.playing) sound_.pause(obj.timeline_sound);
}

void Player::set_playing(Object& obj, bool playing) {
  if (obj.is_button()) return;
  obj.playing = playing;
  if (obj.timeline_sound) playing ? sound_.resume(obj.timeline_sound) : sound_.pause(obj.timeline_sound);
}

// Rule 4: a jump sets the play state, then arrives; a stop in the
// destination script wins. A label the timeline lacks, or a frame outside
// it, changes nothing and ends the script or handler that asked.
Player::Flow Player::jump_to(Object& obj, const Step& step, bool play, int depth) {
  int frame = step.frame;
  if (!step.label.empty()) {
    auto f = obj.def->frame_of(step.label);
    if (!f) return Flow::End;
    frame = *f;
  }
  if (obj.is_button() || frame < 1 || frame > obj.def->frames) return Flow::End;
  if (depth > kMaxArrivalDepth) return Flow::End;
  log("jump " + obj.path() + " " + (step.label.empty() ? std::to_string(frame) : step.label) +
      (play ? " play" : " stop"));
  set_playing(obj, play);
  arrive(obj, frame, depth);
  return Flow::Go;
}

bool Player::jump(Object& obj, const std::string& label, bool play) {
  Step s;
  s.label = label;
  bool done;
  {
    Turn turn(*this);
    done = jump_to(obj, s, play, 0) == Flow::Go;
  }
  if (done) update_over();
  return done;
}

// Rule 6: a step stops the timeline and arrives at the neighbouring frame;
// at either end it does nothing.
Player::Flow Player::step_frame(Object& obj, int delta, int depth) {
  int to = obj.frame + delta;
  if (obj.is_button() || to < 1 || to > obj.def->frames) return Flow::Go;
  set_playing(obj, false);
  arrive(obj, to, depth);
  return Flow::Go;
}

// Rule 5: a playing timeline moves one frame a tick and past its last frame
// arrives at frame 1; a one-frame timeline never re-arrives by playing.
// Rule 7: the tick walks the tree depth first, parent before children,
// bottom to top; a timeline that arrived during this tick is not moved again.
// Hidden clips advance; removed clips do not.
void Player::advance(Object& obj) {
  if (obj.removed) return;
  auto keep = obj.shared_from_this();
  if (obj.playing && !obj.is_button() && obj.arrived_tick != tick_ && obj.def->frames > 1) {
    int next = obj.frame < obj.def->frames ? obj.frame + 1 : 1;
    arrive(obj, next, 0);
  }
  auto snapshot = obj.children.ordered();
  for (auto& c : snapshot) advance(*c);
}

void Player::tick() {
  ++tick_;
  {
    Turn turn(*this);
    advance(*stage_);
  }
  update_over();
  sound_.on_tick();
}

std::shared_ptr<Object> Player::place(Object& parent, std::shared_ptr<const Module> module,
                                      const std::string& cls, const std::string& name, double x,
                                      double y) {
  const ClassDef* def = module ? module->find(cls) : nullptr;
  if (!def) return nullptr;
  auto obj = create(module, def, name, &parent, -1, x, y);
  if (!obj) return nullptr;
  add_on_top(parent, obj);
  {
    Turn turn(*this);
    obj->first_script_pending = false;
    start_timeline_sound(*obj);
    run_frame_script(*obj, 0);
    if (obj->arrivals == 1) run_first_scripts(*obj, 0);
  }
  update_over();
  return obj;
}

std::vector<std::string> Player::check_invariants() const {
  std::vector<std::string> faults;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    if (o.removed) faults.push_back("removed object still in the tree: " + o.path());
    if (o.arrived_tick > tick_) faults.push_back("arrival in the future: " + o.path());
    if (o.frame < 1 || o.frame > std::max(1, o.def->frames)) faults.push_back("frame outside timeline: " + o.path());
    for (size_t i = 0; i < o.wirings.size(); ++i)
      for (size_t j = i + 1; j < o.wirings.size(); ++j) {
        auto a = o.wirings[i].owner.lock(), b = o.wirings[j].owner.lock();
        if (a == b && o.wirings[i].event == o.wirings[j].event && o.wirings[i].handler == o.wirings[j].handler)
          faults.push_back("handler wired twice: " + o.path() + " " + o.wirings[i].handler);
      }
    for (auto& c : o.children) {
      if (c->parent != &o) faults.push_back("child with a wrong parent: " + c->path());
      walk(*c);
    }
  };
  walk(*stage_);
  return faults;
}

}  // namespace engine

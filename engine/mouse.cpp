// Mouse dispatch.
//
// Rule 12: wiring attaches (control, event, handler); wiring the same handler
// again adds nothing; handlers of one control and event run in the order
// first wired; nothing is ever removed. A handler is known by its written
// name within the class that owns it.
// Rule 13: the pointer's target is the topmost shown object under it that
// takes the mouse (a button, or a clip with a mouse handler); a hidden object
// and all inside it take nothing. Press goes to the target, release to the
// object under the pointer (while dragging, the dragged clip), click when
// press and release hit the same object. Click, press and release bubble
// from the target through its ancestors. Roll-over and roll-out follow the
// chain under the pointer, re-evaluated on each move and after each tick.
// Rule 14: window listeners get press, move and release anywhere, after the
// controls' own handling.
// Rule 15: the hand cursor shows over buttons and over clips given it.
#include <algorithm>
#include <functional>

#include "engine/player.h"

namespace engine {

void Player::wire(Object& control, Event event, Object& owner, const std::string& handler) {
  for (auto& w : control.wirings)
    if (w.event == event && w.handler == handler && w.owner.lock().get() == &owner) return;
  control.wirings.push_back(Wiring{event, owner.shared_from_this(), handler});
  log("wire " + control.path() + " " + event_name(event) + " " + handler);
}

void Player::wire_window(Event event, Object& owner, const std::string& handler) {
  for (auto& w : window_listeners_)
    if (w.event == event && w.handler == handler && w.owner.lock().get() == &owner) return;
  window_listeners_.push_back(WindowListener{event, owner.shared_from_this(), handler});
  log("wire window " + std::string(event_name(event)) + " " + handler);
}

namespace {

bool own_hit(const Object& o, double lx, double ly) {
  return picture_contains(o.def->picture, o.frame, lx, ly);
}

}  // namespace

Object* Player::target_at(double x, double y) const {
  // Depth first from the top: the deepest object that takes the mouse and
  // whose picture, or a shown descendant's, lies under the point.
  std::function<Object*(Object&, double, double, bool&)> find = [&](Object& o, double px, double py,
                                                                    bool& hit) -> Object* {
    hit = false;
    if (!o.visible || o.removed) return nullptr;
    double lx = px - o.x, ly = py - o.y;
    for (auto it = o.children.rbegin(); it != o.children.rend(); ++it) {
      bool child_hit = false;
      if (Object* t = find(**it, lx, ly, child_hit)) return t;
      if (child_hit) {
        hit = true;
        break;
      }
    }
    if (!hit) hit = own_hit(o, lx, ly);
    if (hit && o.takes_mouse()) return &o;
    return nullptr;
  };
  bool hit = false;
  return find(*stage_, x, y, hit);
}

bool Player::hand_cursor() const {
  for (auto& w : over_chain_)
    if (auto o = w.lock(); o && !o->removed && (o->is_button() || o->hand_cursor)) return true;
  return false;
}

void Player::dispatch(Object& target, Event event, int depth) {
  std::vector<std::shared_ptr<Object>> chain;
  for (Object* o = &target; o; o = o->parent) chain.push_back(o->shared_from_this());
  bool bubbles = event == Event::Click || event == Event::Press || event == Event::Release;
  if (!bubbles) chain.resize(1);
  ++dispatch_depth_;
  for (auto& control : chain) {
    auto wirings = control->wirings;  // copied when dispatch starts
    for (auto& w : wirings) {
      if (w.event != event) continue;
      auto owner = w.owner.lock();
      if (!owner) continue;
      run_handler(*owner, w.handler, control.get(), depth);
    }
  }
  --dispatch_depth_;
  if (dispatch_depth_ == 0) graveyard_.clear();
}

void Player::dispatch_window(Event event) {
  auto listeners = window_listeners_;
  ++dispatch_depth_;
  for (auto& l : listeners) {
    if (l.event != event) continue;
    auto owner = l.owner.lock();
    if (!owner || owner->removed) continue;
    run_handler(*owner, l.handler, nullptr, 0);
  }
  --dispatch_depth_;
  if (dispatch_depth_ == 0) graveyard_.clear();
  // Listeners whose clip has left the stage can never be reached again.
  std::erase_if(window_listeners_, [](const WindowListener& l) {
    auto o = l.owner.lock();
    return !o || o->removed;
  });
}

void Player::update_over() {
  std::vector<std::shared_ptr<Object>> chain;
  if (Object* t = target_at(pointer_.x, pointer_.y))
    for (Object* o = t; o; o = o->parent) chain.push_back(o->shared_from_this());
  std::vector<std::shared_ptr<Object>> old;
  for (auto& w : over_chain_)
    if (auto o = w.lock()) old.push_back(o);
  over_chain_.clear();
  for (auto& o : chain) over_chain_.push_back(o);
  auto contains = [](auto& list, const std::shared_ptr<Object>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  for (auto& o : old)
    if (!o->removed && !contains(chain, o) && o->visible) dispatch(*o, Event::Out, 0);
  for (auto& o : chain)
    if (!contains(old, o) && !o->removed) dispatch(*o, Event::Over, 0);
}

void Player::pointer_move(double x, double y) {
  pointer_ = {x, y};
  if (auto d = dragged_.lock(); d && !d->removed) {
    Point origin = d->parent ? d->parent->stage_position() : Point{0, 0};
    d->x = x - grasp_.x - origin.x;
    d->y = y - grasp_.y - origin.y;
  }
  update_over();
  dispatch_window(Event::Move);
}

void Player::pointer_down(double x, double y) {
  pointer_move(x, y);
  pointer_down_ = true;
  Object* t = target_at(x, y);
  pressed_.reset();
  if (t) {
    pressed_ = t->shared_from_this();
    dispatch(*t, Event::Press, 0);
  }
  dispatch_window(Event::Press);
}

void Player::pointer_up(double x, double y) {
  pointer_move(x, y);
  pointer_down_ = false;
  std::shared_ptr<Object> released;
  if (auto d = dragged_.lock(); d && !d->removed) released = d;
  else if (Object* t = target_at(x, y)) released = t->shared_from_this();
  auto pressed = pressed_.lock();
  pressed_.reset();
  if (released) dispatch(*released, Event::Release, 0);
  dispatch_window(Event::Release);
  if (released && pressed == released && !released->removed) dispatch(*released, Event::Click, 0);
  update_over();
}

}  // namespace engine

// Mouse dispatch.
//
// Rule 12: wiring attaches (control, event, handler); wiring the same handler
// again adds nothing; handlers of one control and event run in the order
// first wired; nothing is ever removed. A handler is known by its written
// name within the class that owns it.
// Rule 13: the pointer's target is the topmost shown object under it that
// takes the mouse (a button, or a clip with a mouse handler): the picture
// of a clip that neither takes the mouse nor lies inside one that does lets
// the pointer through. A hidden object and all inside it take nothing, not
// even a roll-out. Press goes to the target, release to the object under
// the pointer (while dragging, the dragged clip), click when press and
// release hit the same object. Click, press and release bubble from the
// target through its ancestors. Roll-over and roll-out follow the chain
// under the pointer, re-evaluated on each move and after each tick.
// Rule 14: window listeners get press, move and release anywhere, after the
// controls' own handling; a move only when the pointer moved.
// Rule 15: the hand cursor shows over buttons and over clips given it.
// Rule 18 (its mouse half): the release ends the drag going on.
#include <algorithm>
#include <functional>

#include "engine/player.h"

namespace engine {

bool Player::wire(Object& control, Event event, Object& owner, const std::string& handler) {
  for (auto& w : control.wirings)
    if (w.event == event && w.handler == handler && w.owner.lock().get() == &owner) return false;
  control.wirings.push_back(Wiring{event, owner.shared_from_this(), handler});
  return true;
}

bool Player::wire_window(Event event, Object& owner, const std::string& handler) {
  for (auto& w : window_listeners_)
    if (w.event == event && w.handler == handler && w.owner.lock().get() == &owner) return false;
  window_listeners_.push_back(WindowListener{event, owner.shared_from_this(), handler});
  return true;
}

namespace {

bool own_hit(const Object& o, double lx, double ly) {
  return picture_contains(o.def->picture, o.frame, lx, ly);
}

// Rule 15: a button that has an over or a down picture shows another face
// when the pointer comes, goes, presses or lets go.
void mark_face(const Object& o) {
  if (o.is_button() && (!o.def->over.empty() || !o.def->down.empty())) o.mark_changed();
}

}  // namespace

Object* Player::target_at(double x, double y) const {
  // From the top of the painting order down: the first picture under the
  // point that belongs to an object taking the mouse, or to something inside
  // one, gives that object (the innermost such). Pictures of objects that
  // take nothing, and nothing inside one, let the pointer through.
  std::function<Object*(Object&, double, double, Object*)> find = [&](Object& o, double px, double py,
                                                                     Object* taker) -> Object* {
    if (!o.visible || o.removed) return nullptr;
    if (o.takes_mouse()) taker = &o;
    double lx = px - o.x, ly = py - o.y;
    for (auto it = o.children.rbegin(); it != o.children.rend(); ++it)
      if (Object* t = find(**it, lx, ly, taker)) return t;
    if (taker && own_hit(o, lx, ly)) return taker;
    return nullptr;
  };
  return find(*stage_, x, y, nullptr);
}

bool Player::hand_cursor() const {
  for (auto& w : over_chain_)
    if (auto o = w.lock(); o && !o->removed && (o->is_button() || o->hand_cursor)) return true;
  return false;
}

// A module that a handler loaded arrives at its frame 1 when the handler
// ends, as one loaded by a frame script does when that script ends.
void Player::settle(Object& owner, int depth) {
  if (!owner.removed) run_first_scripts(owner, depth);
}

void Player::dispatch(Object& target, Event event, int depth) {
  // Rule 11: the chain and every handler list along it are copied when
  // dispatch starts, with their owners kept alive: handlers wired meanwhile
  // wait for the next event, and a handler whose clip or control a previous
  // handler removed still runs.
  bool bubbles = event == Event::Click || event == Event::Press || event == Event::Release;
  struct Call {
    std::shared_ptr<Object> control, owner;
    std::string handler;
  };
  std::vector<Call> calls;
  for (Object* o = &target; o; o = o->parent) {
    for (auto& w : o->wirings)
      if (auto owner = w.owner.lock(); owner && !owner->removed && w.event == event)
        calls.push_back(Call{o->shared_from_this(), owner, w.handler});
    if (!bubbles) break;
  }
  Turn turn(*this);
  for (auto& c : calls) {
    run_handler(*c.owner, c.handler, c.control.get(), depth);
    settle(*c.owner, depth);
  }
}

void Player::dispatch_window(Event event) {
  std::vector<std::pair<std::shared_ptr<Object>, std::string>> calls;
  for (auto& l : window_listeners_)
    if (auto owner = l.owner.lock(); owner && !owner->removed && l.event == event) calls.emplace_back(owner, l.handler);
  {
    Turn turn(*this);
    for (auto& [owner, handler] : calls) {
      run_handler(*owner, handler, nullptr, 0);
      settle(*owner, 0);
    }
  }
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
    if (!contains(chain, o)) mark_face(*o);
  for (auto& o : chain)
    if (!contains(old, o)) mark_face(*o);
  // A hidden control, or one inside a hidden clip, takes no roll-out.
  for (auto& o : old)
    if (!contains(chain, o) && o->shown_on_stage()) dispatch(*o, Event::Out, 0);
  for (auto& o : chain)
    if (!contains(old, o) && !o->removed) dispatch(*o, Event::Over, 0);
}

void Player::pointer_move(double x, double y) {
  pointer_ = {x, y};
  if (auto d = dragged_.lock(); d && !d->removed) {
    Point origin = d->parent ? d->parent->stage_position() : Point{0, 0};
    d->set_position(x - grasp_.x - origin.x, y - grasp_.y - origin.y);
  }
  update_over();
  dispatch_window(Event::Move);
}

void Player::pointer_down(double x, double y) {
  if (x != pointer_.x || y != pointer_.y) pointer_move(x, y);
  pointer_down_ = true;
  Object* t = target_at(x, y);
  pressed_.reset();
  if (t) {
    pressed_ = t->shared_from_this();
    mark_face(*t);
    dispatch(*t, Event::Press, 0);
  }
  dispatch_window(Event::Press);
}

void Player::pointer_up(double x, double y) {
  if (x != pointer_.x || y != pointer_.y) pointer_move(x, y);
  pointer_down_ = false;
  std::shared_ptr<Object> released;
  auto dragged = dragged_.lock();
  if (dragged && dragged->removed) dragged.reset();
  if (dragged) released = dragged;
  else if (Object* t = target_at(x, y)) released = t->shared_from_this();
  auto pressed = pressed_.lock();
  pressed_.reset();
  if (pressed) mark_face(*pressed);
  if (released) dispatch(*released, Event::Release, 0);
  dispatch_window(Event::Release);
  // Rule 18: the release ends the drag that was going on, wherever it happens.
  if (dragged && dragged_.lock() == dragged) dragged_.reset();
  if (released && pressed == released && !released->removed) dispatch(*released, Event::Click, 0);
  update_over();
}

}  // namespace engine

/*
 * Reads the steps of press and release handlers, without running them, to tell whether an item is
 * dragged and where it is to be dropped. drop_target_of first searches a press handler for a
 * StartDrag and for name tables that list the item, then the same owner's release handlers for a
 * hit test of the item. The name found there is followed from the owner down to a child.
 */
#include "check/drop_targets.h"

#include <functional>
#include <map>
#include <set>

namespace check {

namespace {

using engine::Op;

// Calls `f` on every step of a handler, those of the handlers it calls
// (once each) and those nested in its conditions included.
void for_each_step(const engine::ClassDef& cls, const std::string& handler,
                   const std::function<void(const engine::Step&)>& f) {
  std::set<std::string> seen;
  std::function<void(const engine::Script&)> walk = [&](const engine::Script& script) {
    for (auto& step : script) {
      f(step);
      engine::for_each_nested(step, walk);
      if (step.op == Op::Call && seen.insert(step.handler).second) {
        auto it = cls.handlers.find(step.handler);
        if (it != cls.handlers.end()) walk(it->second);
      }
    }
  };
  // The first handler counts as met, so one that calls itself is not walked again.
  seen.insert(handler);
  auto it = cls.handlers.find(handler);
  if (it != cls.handlers.end()) walk(it->second);
}

// A child path of `from`, instance names joined by ".".
engine::Object* child_at(const engine::Object& from, const std::string& path) {
  const engine::Object* at = &from;
  size_t start = 0;
  // For "a.b" the first turn takes the child "a" and sets start to 2, the second takes "b" and
  // finds no further dot. A missing child makes `at` null, which ends the loop.
  while (at) {
    size_t dot = path.find('.', start);
    at = at->child(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return const_cast<engine::Object*>(at);
}

// Whether the press wiring's handler starts a drag.
bool drags(const engine::Wiring& press) {
  auto owner = press.owner.lock();
  if (press.event != engine::Event::Press || !owner || owner->removed) return false;
  bool found = false;
  for_each_step(*owner->def, press.handler, [&](const engine::Step& s) { found = found || s.op == Op::StartDrag; });
  return found;
}

}  // namespace

bool starts_drag(const engine::Object& item) {
  for (auto& press : item.wirings)
    if (drags(press)) return true;
  return false;
}

engine::Object* drop_target_of(const engine::Object& item) {
  for (auto& press : item.wirings) {
    auto owner = press.owner.lock();
    if (press.event != engine::Event::Press || !owner || owner->removed) continue;
    bool drags = false;
    std::map<std::string, std::string> chosen;  // field -> target, from the press's name tables
    for_each_step(*owner->def, press.handler, [&](const engine::Step& s) {
      drags = drags || s.op == Op::StartDrag;
      if (s.op == Op::MapName)
        if (auto it = s.extras().table.find(item.name); it != s.extras().table.end()) chosen[s.field] = it->second;
    });
    if (!drags) continue;
    for (auto& release : item.wirings) {
      // The owner must be the same one, since `chosen` was filled from its press handler and the
      // target's path starts at it.
      if (release.event != engine::Event::Release || release.owner.lock() != owner) continue;
      std::string target;
      for_each_step(*owner->def, release.handler, [&](const engine::Step& s) {
        const auto& c = s.extras().condition;
        if (!target.empty() || !c || c->kind != engine::Condition::Kind::Hit || c->a != item.name) return;
        // A plain name is the path itself; "$chosen" is looked up as the field "chosen". A field
        // no table filled leaves the target empty, so a later hit test may still give it.
        if (c->b.empty() || c->b[0] != '$') target = c->b;
        else if (auto it = chosen.find(c->b.substr(1)); it != chosen.end()) target = it->second;
      });
      if (engine::Object* t = target.empty() ? nullptr : child_at(*owner, target)) return t;
    }
  }
  return nullptr;
}

}  // namespace check

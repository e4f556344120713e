#include "engine/object.h"

namespace engine {

Object::Object(std::shared_ptr<const Module> m, const ClassDef* d, std::string n)
    : module(std::move(m)), def(d), name(std::move(n)) {}

bool Object::takes_mouse() const {
  if (is_button()) return true;
  for (auto& w : wirings)
    if (w.event != Event::Move) return true;
  return false;
}

void Object::set_visible(bool shown) {
  if (visible == shown) return;
  visible = shown;
  // Shown or hidden, it changes the picture when all above it shows.
  if (changes && !removed && (!parent || parent->shown_on_stage())) ++changes->count;
}

void Object::set_position(double nx, double ny) {
  if (nx == x && ny == y) return;
  x = nx;
  y = ny;
  mark_changed();
}

void Object::add_stroke(const Stroke& stroke) {
  layer.add(stroke);
  mark_changed();
}

void Object::mark_changed() const {
  if (changes && shown_on_stage()) ++changes->count;
}

bool Object::shown_on_stage() const {
  for (const Object* o = this; o; o = o->parent)
    if (!o->visible || o->removed) return false;
  return true;
}

Point Object::stage_position() const {
  Point p{x, y};
  for (Object* a = parent; a; a = a->parent) p.x += a->x, p.y += a->y;
  return p;
}

Value Object::field(const std::string& n) const {
  auto it = fields.find(n);
  return it == fields.end() ? Value{} : it->second;
}

std::string Object::path() const {
  std::string p;
  // Up to the root of this object's module (a loaded module's root has no name).
  for (const Object* o = this; o && o->parent && o->parent->module == o->module; o = o->parent)
    p = p.empty() ? o->name : o->name + "." + p;
  return p;
}

}  // namespace engine

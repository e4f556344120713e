// Geometry and drawing.
//
// Rule 16: all code sees stage coordinates, an 800x600 stage; the canvas
// scales it into the window.
// Rule 17: a bounding box is the union of an object's picture, drawing layer
// and shown children, in stage coordinates; boxes overlap when their
// intersection has positive width and height.
// Rule 19: each clip has a drawing layer above its own picture and beneath
// its children; only a fresh placement clears it.
#include <algorithm>
#include <functional>

#include "engine/player.h"

namespace engine {

namespace {

Rect local_bounds(const Object& o) {
  Rect r = picture_bounds(o.def->picture, o.frame);
  r = r.united(o.layer.bounds());
  for (auto& c : o.children) {
    if (!c->visible || c->removed) continue;
    Rect cr = local_bounds(*c);
    cr.x += c->x;
    cr.y += c->y;
    r = r.united(cr);
  }
  return r;
}

}  // namespace

Rect Player::bounds(const Object& obj) const {
  Rect r = local_bounds(obj);
  Point at = obj.stage_position();
  r.x += at.x;
  r.y += at.y;
  return r;
}

void Player::draw(Canvas& canvas) const {
  auto pressed = pressed_.lock();
  auto hovered = [&](const Object& o) {
    for (auto& w : over_chain_)
      if (w.lock().get() == &o) return true;
    return false;
  };
  std::function<void(const Object&)> walk = [&](const Object& o) {
    if (!o.visible || o.removed) return;
    canvas.push_translate(o.x, o.y);
    const Picture* picture = &o.def->picture;
    if (o.is_button()) {
      bool over = hovered(o);
      if (over && pressed.get() == &o && !o.def->down.empty()) picture = &o.def->down;
      else if (over && !o.def->over.empty()) picture = &o.def->over;
    }
    for (auto& shape : *picture)
      if (shape.shows_on(o.frame)) canvas.draw_shape(shape);
    if (!o.layer.empty()) canvas.draw_layer(o.layer);
    for (auto& c : o.children) walk(*c);
    canvas.pop();
  };
  walk(*stage_);
}

}  // namespace engine

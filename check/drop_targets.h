// Where a drag item belongs, read from the handlers it is wired to, so that
// a headless walk can drop each item of a drag activity on its target.
#pragma once
#include "engine/object.h"

namespace check {

// The object the item's release handler tests it against (a hit test of the
// item), or, where the test names a field of its owner ("$chosen"), the
// object that a name table of the item's press handler gives the item. Null
// when the item starts no drag or its handlers name no target.
engine::Object* drop_target_of(const engine::Object& item);

// Whether a press on the item starts a drag of it.
bool starts_drag(const engine::Object& item);

}  // namespace check

// Reads pictures: lists of shapes, each one of rect, ellipse, polygon, line,
// text or image, with only the keys its type uses.
#pragma once

#include "engine/picture.h"
#include "engine/yaml_fields.h"

namespace engine {

Picture read_picture(const yaml::Node& node, NodeBudget& budget);

}  // namespace engine

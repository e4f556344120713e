// Reads pictures: lists of shapes, each one of rect, ellipse, polygon, line,
// text or image, with only the keys its type uses.
#pragma once
#include <yaml-cpp/yaml.h>

#include "engine/picture.h"
#include "engine/yaml_fields.h"

namespace engine {

Picture read_picture(const YAML::Node& node, NodeBudget& budget);

}  // namespace engine

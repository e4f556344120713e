// Reads scripts: lists of steps of the closed step vocabulary (see
// parse_step in step_reader.cpp for the vocabulary).
#pragma once

#include "engine/definition.h"
#include "engine/yaml_fields.h"

namespace engine {

Script read_script(const yaml::Node& node, NodeBudget& budget);

}  // namespace engine

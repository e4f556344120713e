// Resolves what a module's steps name: classes of placements, children on
// paths, labels of jumps and handlers of wiring; frames that would place
// past the live-object limit (live_object_check.h); and reports media names
// that leave the program's folder. One message per problem.
#pragma once
#include <string>
#include <vector>

#include "engine/definition.h"

namespace engine {

std::vector<std::string> check_module(const Module& module);

}  // namespace engine

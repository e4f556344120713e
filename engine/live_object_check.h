// The live-object limit, as `course check` and the player tell it: a
// timeline that stands on its frame 1, or on a frame one of its labels
// opens, places its children there and each child its own frame-1
// children, recursively; past Player::kMaxLiveObjects objects so placed
// the player places no more. The check names the first placement past the
// limit, at its line.
#pragma once
#include <string>
#include <vector>

#include "engine/definition.h"

namespace engine {

// "file:line: placing NAME of class CLASS goes past the limit of 200000
// live objects", in the one wording of both.
std::string past_live_limit(const std::string& file, int line, const std::string& instance,
                            const std::string& class_name);

// One message per timeline whose frame 1 (the root's) or a labelled frame
// would place past the limit, naming the placement.
std::vector<std::string> check_live_objects(const Module& module);

}  // namespace engine

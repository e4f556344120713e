// The media files a module names, as `course check` sees them: every image
// and sound name must stay inside the program's folder and hold no NUL, and
// a sound must be an .mp3 file. One message per name that does not. Whether
// a picture file there draws is the check's to judge (check/picture_check.h).
#pragma once
#include <string>
#include <vector>

#include "engine/definition.h"

namespace engine {

std::vector<std::string> check_media_names(const Module& module);

}  // namespace engine

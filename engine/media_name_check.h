// The media files a module names, as `course check` sees them: every image
// and sound name must stay inside the program's folder and hold no NUL, and
// a sound must be an .mp3 file. One message per name that does not. Given
// the program's folder, each image there is opened too, and one whose header
// the player refuses (see image_header.h) is named with why, at the shape's
// line.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/definition.h"

namespace engine {

std::vector<std::string> check_media_names(const Module& module, const std::filesystem::path& program_folder = {});

}  // namespace engine

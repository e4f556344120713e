// Renders the stage of a player to a PNG file.
#pragma once
#include <filesystem>
#include <string>

#include "engine/player.h"

namespace session {

bool write_stage_snapshot(const engine::Player& player, const std::string& png_path,
                          const std::filesystem::path& root, std::string& error);

}  // namespace session

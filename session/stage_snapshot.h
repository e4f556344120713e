// Renders the stage of a player to a PNG file.
#pragma once
#include <filesystem>
#include <string>

#include "draw/image_cache.h"
#include "engine/player.h"

namespace session {

// Pictures come from `images` and stay there for the next snapshot.
bool write_stage_snapshot(const engine::Player& player, const std::string& png_path, draw::ImageCache& images,
                          std::string& error);

}  // namespace session

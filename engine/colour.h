// The written form of a colour, for module files and pictures built in code
// alike: "#RRGGBB" (opaque), "#RRGGBBAA", or "none" (nothing drawn).
#pragma once
#include <optional>
#include <string_view>

#include "engine/picture.h"

namespace engine {

// 0xRRGGBBAA, or nothing for a text that is no colour.
std::optional<Color> parse_colour(std::string_view text);

}  // namespace engine

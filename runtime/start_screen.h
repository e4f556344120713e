// The start screen: a large start button and a caption naming the module.
#pragma once
#include <map>
#include <string>

namespace runtime {

constexpr double kStartX = 400, kStartY = 380, kTitleX = 0, kTitleY = 0;

// Class entries (YAML text): `<prefix>_start` (the start button) and
// `<prefix>_title` (the caption), by class name.
std::map<std::string, std::string> start_screen_classes(const std::string& prefix, const std::string& title);

}  // namespace runtime

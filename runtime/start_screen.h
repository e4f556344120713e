// The start screen: a large start button and a caption naming the module.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/definition.h"

namespace runtime {

constexpr double kStartX = 400, kStartY = 380, kTitleX = 0, kTitleY = 0;

// The classes `<prefix>_start` (the start button) and `<prefix>_title` (the
// caption).
std::vector<std::shared_ptr<engine::ClassDef>> start_screen_classes(const std::string& prefix, const std::string& title);

}  // namespace runtime

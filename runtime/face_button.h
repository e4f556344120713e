// Buttons whose three states (up, over, down) draw one face in three fills.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/definition.h"

namespace runtime {

struct FaceFills {
  std::string up, over, down;  // "#rrggbb"
};

// The lesson's own blue buttons: tabs and button_15.
inline const FaceFills kLessonButtonFills = {"#e8eef7", "#cfe0f5", "#a9c6ea"};
// Their edge and their captions' ink: #1f6fb2 and #123a5e.
inline constexpr engine::Color kLessonEdge = 0x1f6fb2FF, kLessonInk = 0x123a5eFF;

std::shared_ptr<engine::ClassDef> face_button(const std::string& name,
                                              const std::function<engine::Picture(const std::string& fill)>& face,
                                              const FaceFills& fills);

}  // namespace runtime

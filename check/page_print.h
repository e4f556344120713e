// What a page draws, in brief, so that a page the same as the last one
// looked at is not measured again: every object shown, in drawing order,
// with its class, name, place, whether it takes the mouse, the frame where its
// picture changes with the frame, and its drawing layer.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace check {

class PagePrints {
 public:
  using Print = std::vector<std::uint64_t>;
  // Two pages of equal prints draw the same.
  Print of(const engine::Object& root);

 private:
  bool changes_with_frame(const engine::ClassDef& def);
  std::unordered_map<const engine::ClassDef*, bool> framed_;  // classes are shared by the pages of a module
};

}  // namespace check

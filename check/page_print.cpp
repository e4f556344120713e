/*
 * Flattens the tree of shown objects into a list of 64-bit numbers, so that two pages are compared
 * as plain vectors. Each object writes its own values, then its strokes, then its children.
 */
#include "check/page_print.h"

#include <bit>
#include <functional>

namespace check {

bool PagePrints::changes_with_frame(const engine::ClassDef& def) {
  auto [at, fresh] = framed_.emplace(&def, false);
  if (fresh)
    for (auto& shape : def.picture)
      if (shape.from_frame || shape.to_frame) at->second = true;
  return at->second;
}

PagePrints::Print PagePrints::of(const engine::Object& root) {
  Print print;
  // The exact bits are kept, so the smallest move gives a different print.
  auto number = [&](double v) { print.push_back(std::bit_cast<std::uint64_t>(v)); };
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    if (!o.visible || o.removed) return;
    print.push_back(reinterpret_cast<std::uintptr_t>(o.def));
    print.push_back(std::hash<std::string>{}(o.name));  // a fault names what it finds by path and line
    print.push_back(static_cast<std::uint64_t>(o.placement_index));
    number(o.x), number(o.y);
    print.push_back(o.takes_mouse());
    // A frame that does not alter the picture is written as 0, or a running timeline would make
    // equal pages differ.
    print.push_back(changes_with_frame(*o.def) ? static_cast<std::uint64_t>(o.frame) : 0);
    print.push_back(o.layer.revision());
    for (auto& s : o.layer.kept()) number(s.x1), number(s.y1), number(s.x2), number(s.y2), number(s.width), print.push_back(s.color);
    print.push_back(o.children.size());
    for (auto& c : o.children) walk(*c);
    print.push_back(~std::uint64_t{0});  // the end of its children
  };
  // Positions are relative to the parent, so the place the root hangs from is written too.
  if (root.parent) {
    engine::Point at = root.parent->stage_position();
    number(at.x), number(at.y);
  }
  walk(root);
  return print;
}

}  // namespace check

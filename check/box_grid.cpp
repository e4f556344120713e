/*
 * Sizes the grid to cover the stage, a part cell at the edge rounded up, and files each box under
 * the cells it touches.
 */
#include "check/box_grid.h"

namespace check {

BoxGrid::BoxGrid(long& budget)
    : budget_(budget),
      cells_(((static_cast<int>(engine::kStageWidth) + kCell - 1) / kCell) *
             ((static_cast<int>(engine::kStageHeight) + kCell - 1) / kCell)) {}

void BoxGrid::add(int value, const draw::PixelBox& box) {
  if (box.empty()) return;
  int e = static_cast<int>(entries_.size());
  entries_.push_back({value, box});
  // No query has the number 0, as each raises query_ first.
  seen_.push_back(0);
  each_cell(box, [&](std::vector<int>& cell) { cell.push_back(e); });
}

}  // namespace check

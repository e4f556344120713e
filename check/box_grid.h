// Boxes of whole stage pixels sorted into the cells of a coarse grid, so
// that a box meets only the boxes near it, never every box of the page.
// Its work is bounded: every box a query looks at spends one of a budget
// the caller holds, and once it is spent the queries stop (the page is too
// crowded to check).
#pragma once
#include <vector>

#include "draw/ink_mask.h"

namespace check {

class BoxGrid {
 public:
  static constexpr int kCell = 50;  // stage pixels

  explicit BoxGrid(long& budget);
  void add(int value, const draw::PixelBox& box);
  // Calls f(value) once for every box added so far that overlaps `box`;
  // false when the budget ran out on the way.
  template <class F>
  bool each_overlapping(const draw::PixelBox& box, F&& f);

 private:
  struct Entry {
    int value;
    draw::PixelBox box;
  };
  template <class F>
  void each_cell(const draw::PixelBox& box, F&& f);

  long& budget_;
  std::vector<std::vector<int>> cells_;  // entries by cell
  std::vector<Entry> entries_;
  std::vector<unsigned> seen_;  // per entry: the query that last met it
  unsigned query_ = 0;
};

template <class F>
void BoxGrid::each_cell(const draw::PixelBox& b, F&& f) {
  if (b.empty()) return;
  constexpr int columns = (static_cast<int>(engine::kStageWidth) + kCell - 1) / kCell;
  constexpr int rows = (static_cast<int>(engine::kStageHeight) + kCell - 1) / kCell;
  for (int row = b.y / kCell; row <= (b.y + b.h - 1) / kCell && row < rows; ++row)
    for (int col = b.x / kCell; col <= (b.x + b.w - 1) / kCell && col < columns; ++col) f(cells_[row * columns + col]);
}

template <class F>
bool BoxGrid::each_overlapping(const draw::PixelBox& box, F&& f) {
  ++query_;
  bool within = budget_ >= 0;
  each_cell(box, [&](std::vector<int>& cell) {
    for (int e : cell) {
      if (!within) return;
      if (--budget_ < 0) {
        within = false;
        return;
      }
      if (seen_[e] == query_) continue;
      seen_[e] = query_;
      if (!draw::intersection(entries_[e].box, box).empty()) f(entries_[e].value);
    }
  });
  return within;
}

}  // namespace check

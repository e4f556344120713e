// Segments of a drawing layer flattened into pixels, so that a layer drawn
// on for hours holds a bounded picture rather than an ever longer list.
//
// The pixels lie on a grid of kPixelsPerUnit pixels per unit of the layer's
// own coordinates, fixed whatever the window's size, so every window and
// snapshot draws the same picture from them. Each pixel is premultiplied
// ARGB in one 32-bit word, alpha in the top byte, the layout image surfaces
// use. Segments are painted in order, each over what is there, with round
// caps and edges smoothed by the distance of a pixel's centre from the
// segment. The grid grows to hold what is painted, but never past kReach
// units beyond the stage on any side: ink further out is dropped.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/canvas.h"

namespace engine {

class FlatStrokes {
 public:
  static constexpr int kPixelsPerUnit = 2;
  static constexpr double kReach = 200;

  void paint(std::span<const Stroke> strokes);

  bool empty() const { return pixels_.empty(); }
  // The grid: pixel (i, j) of width() x height() covers the layer's units
  // from (x0() + i, y0() + j) / kPixelsPerUnit, one pixel further on.
  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int width() const { return w_; }
  int height() const { return h_; }
  const std::uint32_t* pixels() const { return pixels_.data(); }
  // Segments painted in all.
  std::uint64_t painted() const { return painted_; }

 private:
  void cover(int x0, int y0, int x1, int y1);
  void paint_one(const Stroke& s);

  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t painted_ = 0;
};

}  // namespace engine

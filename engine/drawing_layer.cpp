/*
 * Holds a clip's strokes in a bounded list while the oldest move, a few at a time, into pixels.
 * add() paints them into a second picture, which becomes the shown one only as its batch leaves
 * the list, so no stroke is in both or in neither.
 */
#include "engine/drawing_layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::uint64_t next_layer_id() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

Rect stroke_box(const Stroke& s) {
  double pad = s.width / 2;
  return {std::min(s.x1, s.x2) - pad, std::min(s.y1, s.y2) - pad, std::abs(s.x2 - s.x1) + 2 * pad,
          std::abs(s.y2 - s.y1) + 2 * pad};
}

DrawingLayer::DrawingLayer() : id_(next_layer_id()) {}

void DrawingLayer::add(const Stroke& stroke) {
  bounds_ = bounds_.united(stroke_box(stroke));
  kept_.push_back(stroke);
  if (kept_.size() <= kKept) return;
  // At two per add, a batch of 16384 takes 8192 adds: the list grows from 32768 to 40960, then
  // drops to 24576.
  for (int i = 0; i < 2 && next_painted_ < kBatch; ++i) next_.paint(std::span<const Stroke>(kept_).subspan(next_painted_++, 1));
  if (next_painted_ < kBatch) return;
  flat_ = next_;
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(kBatch));
  first_kept_ += kBatch;
  next_painted_ = 0;
}

void Canvas::draw_layer(const DrawingLayer& layer) {
  for (const Stroke& s : layer.kept()) draw_stroke(s);
}

Rect DrawingLayer::bounds_since(std::uint64_t since) const {
  Rect r;
  // Some strokes asked for have left the list, so the whole layer's box stands in.
  if (since < first_kept_) return bounds_;
  for (std::uint64_t i = since - first_kept_; i < kept_.size(); ++i) r = r.united(stroke_box(kept_[i]));
  return r;
}

}  // namespace engine

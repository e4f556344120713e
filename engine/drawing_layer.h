// A clip's drawing layer (rule 19): the lines its steps drew, in the clip's
// own coordinates, oldest first.
//
// A canvas paints a layer once and then only what was added since, so the
// layer tells what is new: its revision counts every segment ever added, and
// its id stays the same for the layer's whole life (a fresh placement makes
// a fresh layer with a fresh id).
//
// Memory stays bounded: past kKept segments the oldest are flattened into
// the layer's own pixels (see flat_strokes.h), kBatch at a time, and dropped
// from the list, so a layer holds at most kKept + kBatch / 2 segments and
// two pictures of the older ones (the one shown and the one being painted),
// whatever has been drawn. The painting is spread out, two old segments
// for each new one, so no step waits for a whole batch. The first segment
// kept is always a whole number of batches in. Drawing the layer means
// drawing its flattened pixels, then its kept segments over them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/canvas.h"
#include "engine/flat_strokes.h"

namespace engine {

class DrawingLayer {
 public:
  static constexpr std::size_t kKept = std::size_t{1} << 15;
  static constexpr std::size_t kBatch = std::size_t{1} << 14;

  DrawingLayer();

  void add(const Stroke& stroke);

  // The segments kept, oldest first: those added from first_kept() on.
  std::span<const Stroke> kept() const { return kept_; }
  std::uint64_t revision() const { return first_kept_ + kept_.size(); }
  std::uint64_t first_kept() const { return first_kept_; }
  std::uint64_t id() const { return id_; }
  bool empty() const { return revision() == 0; }
  // The older segments in pixels; empty until the first flattening.
  const FlatStrokes& flat() const { return flat_; }

  // The union of every segment's box, round caps included, flattened ones too.
  Rect bounds() const { return bounds_; }
  // The box of the segments added from `since` on, while all of them are kept.
  Rect bounds_since(std::uint64_t since) const;

 private:
  std::uint64_t id_;
  std::uint64_t first_kept_ = 0;
  std::vector<Stroke> kept_;
  FlatStrokes flat_;
  FlatStrokes next_;              // flat_ with the next batch being painted in
  std::size_t next_painted_ = 0;  // of the next batch, painted into next_
  Rect bounds_{};
};

// The box a segment touches, its round caps included.
Rect stroke_box(const Stroke& s);

}  // namespace engine

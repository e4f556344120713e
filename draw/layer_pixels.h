// Drawing layers kept as pixels from frame to frame, at the target's
// resolution, so that each segment is painted once.
//
// A layer is painted into a surface of its own covering the pixels it may
// touch (its box rounded out to whole blocks of kBlock pixels), then laid
// over the target. The next draw of the same layer under the same transform
// on a target of the same size paints only the segments added since; any
// other draw, or one after the layer flattened segments, paints it anew.
// Either way every segment is painted on its own, oldest first, over the
// flattened pixels, so the surface holds the same pixels however often it
// was drawn in between.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/drawing_layer.h"

namespace draw {

class LayerPixels {
 public:
  static constexpr int kBlock = 256;  // pixels

  LayerPixels() = default;
  ~LayerPixels();
  LayerPixels(const LayerPixels&) = delete;
  LayerPixels& operator=(const LayerPixels&) = delete;

  // Draws the layer on cr, whose matrix maps the layer's coordinates to the
  // target's pixels, within cr's clip.
  void draw(cairo_t* cr, const engine::DrawingLayer& layer);
  // Counts the layer as drawn, so that its pixels stay.
  void keep(std::uint64_t layer_id);
  // Lets go of the layers neither drawn nor kept since the last call.
  void forget_undrawn();

  std::size_t layers() const { return entries_.size(); }
  std::size_t bytes() const;
  // Segments painted in all: a measure of the work done.
  std::uint64_t segments_painted() const { return segments_painted_; }

 private:
  struct Entry {
    cairo_surface_t* surface = nullptr;
    cairo_matrix_t matrix{};
    int target_w = 0, target_h = 0;
    int x = 0, y = 0, w = 0, h = 0;  // the target pixels the surface covers
    std::uint64_t painted = 0;       // the layer's revision painted up to
    std::uint64_t flattened = 0;     // the layer's segments flattened when painted anew
    bool drawn = false;
  };
  void paint(Entry& e, const engine::DrawingLayer& layer, std::uint64_t from);

  std::unordered_map<std::uint64_t, Entry> entries_;  // by layer id
  std::uint64_t segments_painted_ = 0;
};

}  // namespace draw

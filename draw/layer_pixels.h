// Drawing layers kept as pixels from frame to frame, at the target's
// resolution, so that each segment is painted once.
//
// A layer is painted into surfaces of its own that cover the pixels it may
// touch (its box rounded out to whole blocks of kBlock pixels): one holds
// its flattened pixels, scaled to the target, and one each batch of its
// kept segments (see drawing_layer.h), every segment painted on its own,
// oldest first; a last one holds them all laid over one another in that
// order, and is what is laid over the target. The next draw
// of the same layer under the same transform on a target of the same size
// paints only the segments added since, and the flattened pixels when they
// changed; any other draw paints it anew. Either way the surfaces hold the
// same pixels however often the layer was drawn in between. The clip of
// the context drawn on (the stage) is applied as they are painted, not as
// they are laid: laid pixel on pixel, unclipped, they give each pixel the
// same value whatever part of them is laid.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/drawing_layer.h"

namespace draw {

class LayerPixels {
 public:
  static constexpr int kBlock = 256;  // pixels

  LayerPixels() = default;
  ~LayerPixels();
  LayerPixels(const LayerPixels&) = delete;
  LayerPixels& operator=(const LayerPixels&) = delete;

  // A box of target pixels, [x, x + w) x [y, y + h).
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Draws the layer on cr, whose matrix maps the layer's coordinates to the
  // target's pixels, within cr's clip; with `only`, just the pixels in those
  // boxes.
  void draw(cairo_t* cr, const engine::DrawingLayer& layer, const std::vector<Box>* only = nullptr);
  // Counts the layer as drawn, so that its pixels stay.
  void keep(std::uint64_t layer_id);
  // Lets go of the layers neither drawn nor kept since the last call.
  void forget_undrawn();

  std::size_t layers() const { return entries_.size(); }
  // Segments painted in all: a measure of the work done.
  std::uint64_t segments_painted() const { return segments_painted_; }

 private:
  struct Batch {
    cairo_surface_t* surface = nullptr;
    std::uint64_t painted = 0;  // the layer's revision painted up to
  };
  struct Entry {
    cairo_matrix_t matrix{};
    int target_w = 0, target_h = 0;
    Box box;  // the target pixels the surfaces cover
    double clip[4] = {0, 0, 0, 0};  // the extents of the clip drawn under, in target pixels
    cairo_surface_t* flat = nullptr;
    cairo_surface_t* whole = nullptr;  // flat and batches laid over one another
    Box stale;  // of `whole`, in the surfaces' pixels: what is to be laid again
    std::uint64_t flat_painted = 0;  // the layer's first kept segment when the flattened pixels were painted
    std::map<std::uint64_t, Batch> batches;  // by the index of the batch's first segment
    bool drawn = false;
  };
  static void clear(Entry& e);
  cairo_surface_t* new_surface(const Entry& e);
  cairo_t* painter(const Entry& e, cairo_surface_t* on);
  void paint_flat(Entry& e, const engine::DrawingLayer& layer);
  void paint_segments(Entry& e, Batch& b, std::uint64_t first, const engine::DrawingLayer& layer);
  static void make_stale(Entry& e, Box b);
  void lay_again(Entry& e);

  std::unordered_map<std::uint64_t, Entry> entries_;  // by layer id
  std::uint64_t segments_painted_ = 0;
};

}  // namespace draw

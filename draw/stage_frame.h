// The stage drawn into a window's pixels, again only where it changed.
//
// Each update records what the engine draws once (every shape, line and
// drawing layer, with the transform it is drawn under and the box of pixels
// it may touch, all its ink), compares it with what the previous update
// drew, and marks the tiles of the target that a shape which came, went or
// changed touches, before or after; of a drawing layer that only grew, the
// tiles its new segments touch. Then it draws, in one pass over the
// recording, every item that touches a marked tile.
//
// A full update draws straight into the target, as one untiled pass would.
// Cairo smooths an edge, and even rounds a colour, differently where a clip
// or the end of a surface cuts a shape, so a partial update clips nothing:
// it draws the items that touch marked tiles whole, into a scratch image
// the size of the target whose marked tiles hold the bare stage, and copies
// the marked tiles into the target. Every pixel of a marked tile is thus
// drawn by the very operations of an untiled pass, and a target kept up to
// date this way holds the very pixels one untiled pass gives.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "draw/cairo_canvas.h"

namespace draw {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class StageFrame {
 public:
  static constexpr int kTileWidth = 256, kTileHeight = 128;  // pixels

  StageFrame(ImageCache& images, TextLayoutCache& texts);
  ~StageFrame();
  StageFrame(const StageFrame&) = delete;
  StageFrame& operator=(const StageFrame&) = delete;

  // Brings the image surface `target` (RGB24 or ARGB32) up to date with
  // what `paint` draws on a canvas, the stage letterboxed into the whole
  // target. The first update, one on another target or of another size, and
  // one after invalidate() draw every tile. Returns the changed pixels as
  // rectangles (runs of tiles), none when nothing changed.
  std::vector<PixelRect> update(cairo_surface_t* target, const std::function<void(engine::Canvas&)>& paint);
  // The next update draws everything (the target's pixels were lost).
  void invalidate() { valid_ = false; }

  // Tiles of the target of the last update; drawn by it, and in all.
  int tiles() const { return cols_ * rows_; }
  int tiles_drawn() const { return last_tiles_; }
  long long tiles_drawn_in_all() const { return all_tiles_; }

  // Segments of drawing layers painted in all (each is painted once while
  // its layer stays on the stage under the same transform).
  std::uint64_t layer_segments_painted() const { return layers_.segments_painted(); }

  // One shape, line or drawing layer as drawn. Only the key, the counts, the
  // box and the transform are read after the update that recorded it: what
  // it points to may be gone by then.
  struct Item {
    const engine::Shape* shape = nullptr;
    const engine::DrawingLayer* layer = nullptr;
    engine::Stroke stroke{};  // when neither shape nor layer
    cairo_matrix_t transform{};
    // What it looks like: the shape's or line's content, or the layer's id,
    // and the transform.
    std::uint64_t key = 0;
    std::uint64_t revision = 0, flattened = 0;  // of a layer
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it may touch, [x0, x1) x [y0, y1)
    // Looks the same, or is the same drawing layer (which may have grown).
    bool same_as(const Item& o) const {
      return key == o.key && (layer || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1));
    }
  };
  // What the last update drew, in painting order.
  const std::vector<Item>& drawn() const { return drawn_; }

 private:
  void record(cairo_t* cr, const StageTransform& t, const std::function<void(engine::Canvas&)>& paint);
  void mark_changes();
  void mark(const Item& item);
  void mark(int x0, int y0, int x1, int y1);
  void mark_growth(const Item& before, const Item& now);
  bool touches_marked(const Item& item) const;
  // Draws the background and the items recorded, all or those touching a
  // marked tile, unclipped.
  void draw_items(cairo_surface_t* on, const StageTransform& t, const std::vector<PixelRect>* marked);
  void redraw_marked(cairo_surface_t* target, const StageTransform& t, const std::vector<PixelRect>& runs);

  ImageCache& images_;
  TextLayoutCache& texts_;
  bool valid_ = false;
  cairo_surface_t* target_ = nullptr;  // compared, never used: the target of the last update
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  std::vector<Item> drawn_, items_;  // the last update's and this one's
  std::vector<char> dirty_;          // per tile, row by row
  LayerPixels layers_;
  // For partial updates, made at the target's size and format: the bare
  // stage, and the image the marked tiles are drawn in.
  cairo_surface_t* background_ = nullptr;
  cairo_surface_t* scratch_ = nullptr;
  int last_tiles_ = 0;
  long long all_tiles_ = 0;
};

}  // namespace draw

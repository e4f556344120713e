// The stage drawn into a window's pixels, again only where it changed.
//
// Each update records what the engine draws (every shape and line, with the
// transform it is drawn under and the box of pixels it may touch), compares
// it with what the previous update drew, and redraws only the tiles of the
// target that a shape which came, went or changed touches, before or after.
// A tile is always drawn whole and clipped to itself, in the full redraw as
// in a partial one, so that a target kept up to date tile by tile holds the
// very pixels a full redraw would give.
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

  // One shape or line as drawn. Only `key`, `box` and `transform` are read
  // after the update that recorded it: the shape may be gone by then.
  struct Item {
    const engine::Shape* shape = nullptr;  // null for a drawing-layer line
    engine::Stroke stroke{};
    cairo_matrix_t transform{};
    std::uint64_t key = 0;  // what it looks like: the shape's or line's content and its transform
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it may touch, [x0, x1) x [y0, y1)
    bool operator==(const Item& o) const {
      return key == o.key && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
  };

 private:
  void record(cairo_t* cr, const StageTransform& t, const std::function<void(engine::Canvas&)>& paint);
  void mark_changes();
  void mark(const Item& item);
  void draw_tile(cairo_t* cr, const StageTransform& t, int col, int row);

  ImageCache& images_;
  TextLayoutCache& texts_;
  bool valid_ = false;
  cairo_surface_t* target_ = nullptr;  // compared, never used: the target of the last update
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  std::vector<Item> drawn_, items_;  // the last update's and this one's
  std::vector<char> dirty_;          // per tile, row by row
  int last_tiles_ = 0;
  long long all_tiles_ = 0;
};

}  // namespace draw

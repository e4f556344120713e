// Rendering the stage off screen into a PNG file.
#pragma once
#include <functional>
#include <string>

#include "draw/image_cache.h"
#include "engine/canvas.h"

namespace draw {

// Draws the stage letterboxed into a w x h image through a stage frame, as
// a window of that size draws it, so that the image holds the very pixels
// such a window shows; then writes the image to `path`. Images in pictures
// come from `images`, which keeps them for the next snapshot, or are read
// relative to `root_folder`. The shapes `draw` draws must live until the
// call returns, since they are drawn after they are recorded. False when
// the image cannot be made or written.
bool write_stage_png(const std::function<void(engine::Canvas&)>& draw, int w, int h,
                     const std::string& path, ImageCache& images);
bool write_stage_png(const std::function<void(engine::Canvas&)>& draw, int w, int h,
                     const std::string& path, const std::string& root_folder);

}  // namespace draw

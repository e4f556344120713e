// Rendering the stage off screen into a PNG file.
#pragma once
#include <functional>
#include <string>

#include "engine/canvas.h"

namespace draw {

// Renders the stage letterboxed into a w x h image, white stage on black,
// runs `draw` on it and writes the image to `path`. Images in pictures are
// read relative to `root_folder`. False when the image cannot be made or
// written.
bool write_stage_png(const std::function<void(engine::Canvas&)>& draw, int w, int h,
                     const std::string& path, const std::string& root_folder);

}  // namespace draw

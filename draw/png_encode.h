// An RGB24 image surface written as an 8-bit RGB PNG file, quickly: the
// fastest deflate level and one simple row filter, since a snapshot is
// written far more often than it is kept.
#pragma once
#include <cairo.h>

#include <string>

namespace draw {

// False when the surface is not RGB24 or the file cannot be written.
bool write_rgb_png(cairo_surface_t* rgb24, const std::string& path);

}  // namespace draw

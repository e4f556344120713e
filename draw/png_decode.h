// PNG bytes decoded into a picture cairo draws: 32-bit ARGB, premultiplied.
//
// Every valid bit depth and colour type is taken (palettes, transparency,
// grey, 16 bits a channel cut to 8, interlacing); colour profiles and gamma
// are not applied, so a pixel holds the value the file writes. The header's
// bounds (engine/image_header.h) are judged before anything is decoded,
// and libpng's own limits hold the rest: the picture's sides, the memory a
// chunk may take, the number of ancillary chunks kept. Ancillary chunks
// other than transparency are passed over unread (text chunks are never
// inflated), but their checksums are still taken; a critical chunk with a
// bad checksum, data cut short or data that does not inflate to the rows
// the header declares ends the decode.
#pragma once
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace draw {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct DecodedPng {
  SurfacePtr picture;  // null when the bytes do not decode
  std::string why;     // why not, worded to follow a file's name ("ends before its picture does")
  int own_width = 0, own_height = 0;  // the picture's size in the file
};

// The picture for showing at shown_width x shown_height pixels: made
// smaller to that size, rounded, as it is decoded (see picture_shrink.h),
// or at its own size when that is not larger. By default at its own size.
DecodedPng decode_png(std::string_view bytes, double shown_width = INFINITY, double shown_height = INFINITY);

}  // namespace draw

/*
 * Cleaning up is kept apart from encoding: write_rgb_png owns the file and libpng's structures,
 * while run makes the calls that may fail and jump. However run ends, control comes back to
 * write_rgb_png, which frees and closes everything.
 */
#include "draw/png_encode.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>

namespace draw {
namespace {

// libpng requires that an error handler does not return, so this jumps to the setjmp in run.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// Writes the rows; false on any failure. No object with a destructor may
// live in this frame, which longjmp leaves.
bool run(png_structp png, png_infop info, std::FILE* file, cairo_surface_t* s) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Each pixel is a 32-bit word 0x__RRGGBB in the machine's byte order.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    // When writing, a filler makes libpng drop a byte of every four. The word 0x__112233 lies in
    // memory as 33 22 11 __, so the byte after the colours goes.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) png_write_row(png, data + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool write_rgb_png(cairo_surface_t* s, const std::string& path) {
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24)
    return false;
  // Drawing that cairo still holds back must reach the pixels before run reads them directly.
  cairo_surface_flush(s);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && run(png, info, file, s);
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed even after a failure; it also writes out
  // buffered bytes, so its own failure counts.
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

}  // namespace draw

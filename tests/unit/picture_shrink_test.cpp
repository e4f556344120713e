// A picture made smaller as it is decoded: each pixel the mean of what it
// covers, one colour staying that colour, and a decoded picture made smaller
// looking as cairo's own scaling of it does.
#include "draw/picture_shrink.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/png_decode.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Feeds the whole picture row by row from the top, exactly h rows of w pixels, and returns what
// was written into out. The reducer writes straight into that buffer, so out must keep its size
// while s is in use.
Pixels shrink(const Pixels& in, int w, int h, int to_w, int to_h) {
  // The filler makes a pixel that was not written stand out in the comparison.
  Pixels out(static_cast<size_t>(to_w) * to_h, 0xDEADBEEF);
  draw::PictureShrink s(w, h, to_w, to_h, reinterpret_cast<unsigned char*>(out.data()), to_w * 4);
  for (int y = 0; y < h; ++y) s.add_row(reinterpret_cast<const unsigned char*>(in.data() + static_cast<size_t>(y) * w));
  return out;
}

// With three pixels into two, each result covers one and a half: a whole black and half of the
// white, 0.5 * 255 / 1.5 = 85, or 0x55. Two black and two white give 127.5, rounded up to 0x80.
TEST(PictureShrink, EachPixelIsTheMeanOfWhatItCovers) {
  const struct {
    const char* what;
    Pixels in;
    int w, h, to_w, to_h;
    Pixels out;
  } cases[] = {
      {"the same size", {0xFF102030, 0xFF405060}, 2, 1, 2, 1, {0xFF102030, 0xFF405060}},
      {"two by two into one", {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}, 2, 2, 1, 1, {0xFF808080}},
      {"three into two, the middle shared", {0xFF000000, 0xFFFFFFFF, 0xFF000000}, 3, 1, 2, 1, {0xFF555555, 0xFF555555}},
      {"three rows into two", {0xFF000000, 0xFFFFFFFF, 0xFF000000}, 1, 3, 1, 2, {0xFF555555, 0xFF555555}},
      {"premultiplied alpha averaged", {0x00000000, 0xFF0000FF}, 2, 1, 1, 1, {0x80000080}},
      {"one colour stays itself", Pixels(7 * 5, 0xC8336699), 7, 5, 3, 2, Pixels(3 * 2, 0xC8336699)},
  };
  for (auto& c : cases) EXPECT_EQ(shrink(c.in, c.w, c.h, c.to_w, c.to_h), c.out) << c.what;
}

// A large picture of one colour, made smaller to many sizes, stays that
// colour everywhere: the shares of every pixel add up whatever the ratio.
TEST(PictureShrink, OneColourStaysItselfAtEveryRatio) {
  // Both sizes are prime, so except for 1 no target divides them evenly: at 7 a pixel covers about
  // 142.4 columns and 71.9 rows.
  const int w = 997, h = 503;
  Pixels in(static_cast<size_t>(w) * h, 0xFF7F3F1F);
  for (int to : {1, 2, 3, 7, 100, 333, 499, 502})
    EXPECT_EQ(shrink(in, w, h, std::min(to, w), to), Pixels(static_cast<size_t>(std::min(to, w)) * to, 0xFF7F3F1F)) << to;
}

// libpng hands over the file piece by piece; the io pointer is the string given to
// png_set_write_fn.
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A smooth RGBA picture, interlaced or not.
std::string smooth_png(int w, int h, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, where the structs are freed and an empty string
  // is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, write_bytes, nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      png_byte* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<png_byte>(x * 255 / w), p[1] = static_cast<png_byte>(y * 255 / h);
      // At 640 by 480 blue runs from 69 to 207 and alpha from 255 down to 128, so no channel wraps
      // round its byte and neighbours differ little.
      p[2] = static_cast<png_byte>(128 + (x - y) / 8), p[3] = static_cast<png_byte>(255 - x * 128 / w);
    }
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = &pixels[static_cast<size_t>(y) * w * 4];
  // Takes all rows at once and makes the Adam7 passes itself, so both kinds of picture are written
  // by the same code.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
  std::uint32_t v;
  // Rows are found by the stride, which may be larger than 4 * width.
  std::memcpy(&v, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
  return v;
}

// Compares the four 8-bit channels separately, as signed numbers. The size is taken from a, so b
// must be at least as large.
int largest_difference(cairo_surface_t* a, cairo_surface_t* b) {
  int most = 0;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(a); ++x)
      for (int c = 0; c < 32; c += 8)
        most = std::max(most, std::abs(static_cast<int>(pixel(a, x, y) >> c & 0xFF) - static_cast<int>(pixel(b, x, y) >> c & 0xFF)));
  return most;
}

// Decoded straight to a smaller size, interlaced or not, a picture comes
// out as the whole picture scaled by cairo does, but for smoothing.
TEST(PictureShrink, DecodedSmallerLooksAsCairoScalesIt) {
  const int w = 640, h = 480;
  for (bool interlaced : {false, true}) {
    const std::string png = smooth_png(w, h, interlaced);
    draw::DecodedPng whole = draw::decode_png(png);
    ASSERT_NE(whole.picture, nullptr) << whole.why;
    // 160x120 takes exactly 4 by 4 pixels into one, 333x250 gives no whole ratio, and 40x400
    // shrinks 16 times across but only 1.2 times down.
    for (auto [to_w, to_h] : {std::pair{160, 120}, std::pair{333, 250}, std::pair{40, 400}}) {
      draw::DecodedPng small = draw::decode_png(png, to_w, to_h);
      ASSERT_NE(small.picture, nullptr) << small.why;
      ASSERT_EQ(cairo_image_surface_get_width(small.picture.get()), to_w);
      ASSERT_EQ(cairo_image_surface_get_height(small.picture.get()), to_h);
      // The width of the file itself is still told, though the surface is smaller.
      EXPECT_EQ(small.own_width, w);
      draw::SurfacePtr scaled(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, to_w, to_h));
      cairo_t* cr = cairo_create(scaled.get());
      // Must come before the source is set, because cairo fixes the pattern to the matrix in force
      // at that moment.
      cairo_scale(cr, static_cast<double>(to_w) / w, static_cast<double>(to_h) / h);
      cairo_set_source_surface(cr, whole.picture.get(), 0, 0);
      // Repeats the edge pixels outwards; otherwise the borders would be mixed with transparency
      // from outside the picture.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      // cairo asks for a flush before the pixels are read directly.
      cairo_surface_flush(scaled.get());
      // The two filters weigh pixels differently, so a channel may be off by up to 3 of 255.
      EXPECT_LE(largest_difference(small.picture.get(), scaled.get()), 3)
          << to_w << "x" << to_h << (interlaced ? " interlaced" : "");
    }
  }
}

}  // namespace

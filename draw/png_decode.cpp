#include "draw/png_decode.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "draw/picture_shrink.h"
#include "engine/image_header.h"

namespace draw {
namespace {

// The most memory one ancillary chunk may take, and the most ancillary
// chunks kept. Nothing the player uses comes near either.
constexpr png_alloc_size_t kChunkMemory = png_alloc_size_t{1} << 20;
constexpr png_uint_32 kChunksKept = 16;

// All the decode touches after setjmp lives here, outside the frame that
// longjmp returns to.
struct Decode {
  std::string_view bytes;
  std::size_t at = 0;
  bool ran_out = false;
  char message[160] = {};
  double shown_width = 0, shown_height = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  cairo_surface_t* surface = nullptr;
  int own_width = 0, own_height = 0;
  std::vector<unsigned char> rows;  // what is decoded before it is made smaller
  std::optional<PictureShrink> shrink;
};

void on_error(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decode*>(png_get_error_ptr(png));
  std::snprintf(d->message, sizeof d->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* d = static_cast<Decode*>(png_get_io_ptr(png));
  if (d->bytes.size() - d->at < length) {
    d->ran_out = true;
    png_error(png, "read past the end");
  }
  std::memcpy(out, d->bytes.data() + d->at, length);
  d->at += length;
}

// Rows come out of libpng as cairo keeps pixels, 32-bit words 0xAARRGGBB
// in the machine's byte order; where alpha is below 255 each colour is then
// multiplied by it.
void premultiply(unsigned char* row, int width) {
  auto times = [](std::uint32_t alpha, std::uint32_t colour) {
    std::uint32_t t = alpha * colour + 0x80;
    return (t + (t >> 8)) >> 8;
  };
  for (int x = 0; x < width; ++x) {
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    std::uint32_t a = v >> 24;
    if (a == 0xFF) continue;
    v = a << 24 | times(a, v >> 16 & 0xFF) << 16 | times(a, v >> 8 & 0xFF) << 8 | times(a, v & 0xFF);
    std::memcpy(row + 4 * x, &v, 4);
  }
}

// Decodes into d.surface; false, with d.message set, on any failure. No
// object with a destructor may live in this frame.
bool run(Decode& d) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d, read_bytes);
  png_set_user_limits(d.png, engine::kMaxImageSide, engine::kMaxImageSide);
  png_set_chunk_malloc_max(d.png, kChunkMemory);
  png_set_chunk_cache_max(d.png, kChunksKept);
  png_set_benign_errors(d.png, 1);
  // Every ancillary chunk but transparency is passed over unread.
  png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

  png_read_info(d.png, d.info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(d.png, d.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
  if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
  if (depth == 16) png_set_strip_16(d.png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(d.png);  // B, G, R, A
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(d.png);  // A, R, G, B
    png_set_filler(d.png, 0xFF, PNG_FILLER_BEFORE);
  }
  const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
  int passes = png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  if (png_get_rowbytes(d.png, d.info) != std::size_t{width} * 4) png_error(d.png, "unexpected row layout");

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  d.own_width = w, d.own_height = h;
  const int to_w = kept_side(d.shown_width, w), to_h = kept_side(d.shown_height, h);
  d.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, to_w, to_h);
  if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) png_error(d.png, "out of memory");
  unsigned char* pixels = cairo_image_surface_get_data(d.surface);
  const int stride = cairo_image_surface_get_stride(d.surface);
  const std::size_t row_bytes = std::size_t{width} * 4;
  if (to_w == w && to_h == h) {
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < h; ++y) {
        png_read_row(d.png, pixels + static_cast<std::size_t>(y) * stride, nullptr);
        if (alpha && passes == 1) premultiply(pixels + static_cast<std::size_t>(y) * stride, w);
      }
    // An interlaced picture is whole only after its last pass.
    if (alpha && passes > 1)
      for (int y = 0; y < h; ++y) premultiply(pixels + static_cast<std::size_t>(y) * stride, w);
  } else {
    // Made smaller as it is decoded; an interlaced picture is whole only
    // after its last pass, so it is held whole first.
    d.shrink.emplace(w, h, to_w, to_h, pixels, stride);
    d.rows.resize(passes == 1 ? row_bytes : row_bytes * h);
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < h; ++y) {
        unsigned char* row = d.rows.data() + (passes == 1 ? 0 : y * row_bytes);
        png_read_row(d.png, row, nullptr);
        if (passes > 1) continue;
        if (alpha) premultiply(row, w);
        d.shrink->add_row(row);
      }
    if (passes > 1)
      for (int y = 0; y < h; ++y) {
        unsigned char* row = d.rows.data() + y * row_bytes;
        if (alpha) premultiply(row, w);
        d.shrink->add_row(row);
      }
  }
  cairo_surface_mark_dirty(d.surface);
  return true;
}

// libpng's message, as a person reading `course check` would put it.
std::string why_not(const Decode& d) {
  std::string m = d.message;
  if (d.ran_out) return "ends before its picture does";
  if (auto crc = m.find(": CRC error"); crc != std::string::npos)
    return "has a bad checksum in its " + m.substr(0, crc) + " chunk";
  if (m == "Not enough image data") return "holds less picture data than its header declares";
  if (m == "IEND: out of place") return "holds no picture data";
  if (m == "out of memory") return "does not fit in memory";
  return "does not decode (" + m + ")";
}

}  // namespace

DecodedPng decode_png(std::string_view bytes, double shown_width, double shown_height) {
  if (std::string refusal = engine::png_refusal(bytes); !refusal.empty()) return {nullptr, refusal};
  Decode d;
  d.bytes = bytes;
  d.shown_width = shown_width, d.shown_height = shown_height;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, on_error, on_warning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.png || !d.info) {
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    return {nullptr, "does not fit in memory"};
  }
  bool ok = run(d);
  png_destroy_read_struct(&d.png, &d.info, nullptr);
  if (ok) return {SurfacePtr(d.surface), "", d.own_width, d.own_height};
  if (d.surface) cairo_surface_destroy(d.surface);
  return {nullptr, why_not(d)};
}

}  // namespace draw

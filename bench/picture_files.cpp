/*
 * Makes PNG files in two ways. The smooth and noise writers hand write_png() a function that
 * colours one pixel, and cairo encodes the result. The text chunk writer starts from a finished
 * smooth file, reads it back and splices in chunks built by hand: deflated_run() makes the
 * compressed stream and chunk() frames it.
 */
#include "bench/picture_files.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace bench {
namespace {

// `pixel` returns 0xRRGGBB and is called row by row from the left, so one that keeps state gives
// the same picture each time.
bool write_png(const std::filesystem::path& path, int w, int h, auto&& pixel) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may exceed 4 * w, so rows are found through it.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
  }
  // Cairo has to be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

std::uint32_t crc32(const std::string& bytes) {
  // Built on the first call and kept for the later ones.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Big-endian, as PNG and the zlib trailer want it: 258 becomes 00 00 01 02.
void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data.
std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = type + data;
  out += body;
  put_u32(out, crc32(body));
  return out;
}

// A zlib stream of one fixed-code deflate block: the letter a, then
// `repeats` copies of the longest match (258 bytes, one back).
std::string deflated_run(int repeats) {
  std::string out = "\x78\x01";
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](std::uint32_t v, int n) {  // n bits of v, least significant first
    for (int i = 0; i < n; ++i) {
      bits |= (v >> i & 1) << count;
      if (++count == 8) out += static_cast<char>(bits), bits = 0, count = 0;
    }
  };
  auto code = [&](std::uint32_t v, int n) {  // a Huffman code, most significant bit first
    for (int i = n - 1; i >= 0; --i) put(v >> i & 1, 1);
  };
  put(1, 1), put(1, 2);  // the last block, fixed codes
  code(0x30 + 'a', 8);
  // Length symbol 285 is the sixth of the 8-bit codes that start at 0xC0 for 280. With the 5-bit
  // distance code, 13 bits stand for 258 bytes.
  for (int i = 0; i < repeats; ++i) code(0xC0 + 5, 8), code(0, 5);  // length 258, distance 1
  code(0, 7);                                                        // end of block
  if (count) out += static_cast<char>(bits);
  std::uint64_t a = 1, b = 0;
  // Adler-32 of the inflated bytes; `b` must add the `a` already updated in the same step.
  for (std::uint64_t i = 0; i < 1 + std::uint64_t{258} * repeats; ++i) a = (a + 'a') % 65521, b = (b + a) % 65521;
  put_u32(out, static_cast<std::uint32_t>(b << 16 | a));
  return out;
}

// Each channel wraps at 256. For x 3, y 5 and seed 0 they are 21, 2 and 2, giving 0x150202.
std::uint32_t smooth(int x, int y, int seed) {
  std::uint32_t r = (x * 7 + seed * 31) & 0xFF, g = (x / 3 + y / 5 + seed * 17) & 0xFF, b = (y * 3 / 7 + seed) & 0xFF;
  return r << 16 | g << 8 | b;
}

}  // namespace

bool write_smooth_png(const std::filesystem::path& path, int w, int h, int seed) {
  return write_png(path, w, h, [seed](int x, int y) { return smooth(x, y, seed); });
}

bool write_noise_png(const std::filesystem::path& path, int w, int h) {
  // Must not be zero, or the shifts and xors would yield zero for ever. The fixed start repeats
  // the same noise on each run.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  return write_png(path, w, h, [&](int, int) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<std::uint32_t>(state) & 0xFFFFFF;
  });
}

bool write_text_chunk_png(const std::filesystem::path& path, int w, int h, int chunks, int chunk_bytes) {
  if (!write_smooth_png(path, w, h, 3)) return false;
  std::string png;
  {
    // Scoped so that the file is closed before it is opened again for truncation.
    std::ifstream in(path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 8 bytes of signature, then 4 of length, 4 of type, 13 of data and 4 of checksum.
  constexpr std::size_t kHeaderEnd = 33;  // the signature and the IHDR chunk
  if (png.size() < kHeaderEnd) return false;
  // At 13 bits a match, 7800 bytes hold 4800 matches, which inflate to 1,238,401 bytes.
  const std::string stream = deflated_run(chunk_bytes * 8 / 13);
  std::string texts;
  // The first zero byte ends the keyword, the second names the deflate method.
  for (int i = 0; i < chunks; ++i)
    texts += chunk("zTXt", "Comment" + std::to_string(i) + std::string(2, '\0') + stream);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << png.substr(0, kHeaderEnd) << texts << png.substr(kHeaderEnd);
  return static_cast<bool>(out);
}

}  // namespace bench

// PNG files made at test time for any declared size, without holding the
// picture: one-bit grey, every pixel black, compressed row by row. A picture
// of 16000 x 16000 pixels takes about 31 KB on disk, and would decode to
// a gigabyte.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace pngfiles {

inline void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

inline void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put_u32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The signature and the header chunk of a one-bit grey PNG of that size.
inline std::string png_header(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, width);
  put_u32(header, height);
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  put_chunk(png, "IHDR", header);
  return png;
}

// The bytes of a complete, valid PNG of width x height black pixels.
inline std::string black_png(std::uint32_t width, std::uint32_t height) {
  std::string png = png_header(width, height);

  std::string row(1 + (width + 7) / 8, '\0');  // filter type 0, then the bits
  std::string compressed;
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  unsigned char buffer[1 << 16];
  for (std::uint32_t y = 0; y <= height; ++y) {
    bool last = y == height;
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  put_chunk(png, "IDAT", compressed);
  put_chunk(png, "IEND", "");
  return png;
}

}  // namespace pngfiles

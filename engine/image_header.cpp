#include "engine/image_header.h"

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The bit depths PNG allows for a colour type: grey, RGB, palette, grey
// with alpha, RGBA. Bit n set allows a depth of n.
std::uint32_t depths_allowed(int colour_type) {
  constexpr std::uint32_t b1 = 1 << 1, b2 = 1 << 2, b4 = 1 << 4, b8 = 1 << 8, b16 = 1 << 16;
  switch (colour_type) {
    case 0: return b1 | b2 | b4 | b8 | b16;
    case 3: return b1 | b2 | b4 | b8;
    case 2: case 4: case 6: return b8 | b16;
  }
  return 0;
}

// Why the header's depth, colour type and methods are no PNG's; empty when
// they are.
std::string format_refusal(std::string_view b) {
  int depth = static_cast<unsigned char>(b[24]), colour = static_cast<unsigned char>(b[25]);
  if (depths_allowed(colour) == 0) return "has colour type " + std::to_string(colour) + ", which PNG does not define";
  if (depth > 16 || (depths_allowed(colour) >> depth & 1) == 0)
    return "has colour type " + std::to_string(colour) + " at " + std::to_string(depth) +
           " bits, which PNG does not allow";
  if (b[26] != 0 || b[27] != 0 || static_cast<unsigned char>(b[28]) > 1)
    return "names a compression, filter or interlace method that PNG does not define";
  return "";
}

}  // namespace

std::optional<ImageSize> png_size(std::string_view b) {
  // Signature (8 bytes), then the IHDR chunk: its length (13), its type,
  // and the width and height first in its data.
  if (b.size() < kPngHeaderSize || b.substr(0, 8) != kPngSignature) return std::nullopt;
  if (big_endian(b, 8) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
  ImageSize size{big_endian(b, 16), big_endian(b, 20)};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::string png_refusal(std::string_view first_bytes) {
  auto size = png_size(first_bytes);
  if (!size) return "is not a PNG image";
  std::string pixels = "is " + std::to_string(size->width) + "x" + std::to_string(size->height) + " pixels, ";
  if (size->width > kMaxImageSide || size->height > kMaxImageSide)
    return pixels + "more than " + std::to_string(kMaxImageSide) + " on a side";
  if (std::uint64_t{size->width} * size->height > kMaxImagePixels)
    return pixels + "more than " + std::to_string(kMaxImagePixels / 1'000'000) + " million in all";
  return format_refusal(first_bytes);
}

}  // namespace engine

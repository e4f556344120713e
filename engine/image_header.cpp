#include "engine/image_header.h"

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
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
  return "";
}

}  // namespace engine

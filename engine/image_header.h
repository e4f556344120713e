// How large a picture is allowed to be, judged by what it decodes to, and the
// PNG header that says so before anything is decoded.
//
// A PNG of a few kilobytes may declare a picture of gigabytes; its width and
// height stand in its first bytes (the signature and the IHDR chunk that
// must follow it), so a picture is refused on them alone, and so is one
// whose bit depth and colour type no PNG may have.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::uint32_t kMaxImageSide = 4096;           // pixels, either way
inline constexpr std::uint64_t kMaxImagePixels = 16'000'000;  // in all
// The signature, the IHDR chunk's length and type, and its 13 bytes of data.
inline constexpr std::size_t kPngHeaderSize = 29;

struct ImageSize {
  std::uint32_t width = 0, height = 0;
};

// The width and height a PNG declares, from the first bytes of the file;
// nothing when they are not the start of a PNG (too short, no PNG
// signature, no IHDR chunk first, or a side of 0).
std::optional<ImageSize> png_size(std::string_view first_bytes);

// Why a PNG starting with these bytes is not decoded ("is not a PNG image",
// "is 16000x16000 pixels, more than 4096 on a side", "has colour type 2 at
// 4 bits, which PNG does not allow"); empty when it may be.
std::string png_refusal(std::string_view first_bytes);

}  // namespace engine

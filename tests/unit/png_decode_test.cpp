// PNGs of every bit depth and colour type decode to the pixels cairo's own
// reader gives; ancillary chunks, however many and however large they
// inflate, change nothing; broken data is named for what it is.
#include "draw/png_decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/png_files.h"

namespace {

// The depth is in bits per sample, so "rgb 16" takes 48 bits a pixel. The two flags default to
// false, and a plain format is listed with its first three values alone.
struct Format {
  const char* name;
  int depth, colour;
  bool interlaced = false, transparency = false;
};

// libpng hands over its output in pieces through this callback; the io pointer is the string that
// encode() passed to png_set_write_fn, and each piece is appended to it.
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A PNG of w x h pixels in the format, its samples a fixed scramble; the
// palette, when there is one, has an entry for every index.
std::string encode(const Format& f, int w, int h) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng's default error handling jumps back to this point, where setjmp then returns non-zero.
  // The write struct is freed, the test is marked as failed and the caller gets an empty string.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << f.name << ": cannot be written";
    return "";
  }
  png_set_write_fn(png, &out, write_bytes, nullptr);
  png_set_IHDR(png, info, w, h, f.depth, f.colour, f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // One entry for each value an index of this depth can take: 4 entries at 2 bits, 256 at 8. The
  // cap keeps 16-bit formats, which have no palette, from asking for 65536.
  std::vector<png_color> palette(1u << std::min(f.depth, 8));
  std::vector<png_byte> alphas(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) {
    // The casts keep the low eight bits, so the products wrap: entry 7 has red 259 - 256 = 3,
    // green 248, blue 77 and, in the line below, alpha 371 - 256 = 115.
    palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 11)};
    alphas[i] = static_cast<png_byte>(i * 53);
  }
  if (f.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (f.transparency) {
    // A palette takes one alpha for each index, while grey and RGB pictures take a single colour
    // that counts as transparent. Grey uses only the gray field of the key, and RGB only the other
    // three.
    png_color_16 key{};
    key.gray = 1, key.red = 1, key.green = 2, key.blue = 3;
    if (f.colour == PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    else png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  int channels = f.colour == PNG_COLOR_TYPE_RGB ? 3 : f.colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                 : f.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // Rows start on a byte boundary, so the bits are rounded up: 37 pixels of 1-bit grey take (37 +
  // 7) / 8 = 5 bytes, and 37 of 16-bit RGB take 222.
  size_t row_bytes = (static_cast<size_t>(w) * channels * f.depth + 7) / 8;
  std::vector<png_byte> pixels(row_bytes * h);
  // Each byte depends on its index alone, so a format and size give the same samples on every run.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<png_byte>(i * 2654435761u >> 13);
  // Some samples equal the transparent key, so that it shows.
  if (f.transparency && f.colour != PNG_COLOR_TYPE_PALETTE) std::memset(pixels.data(), f.depth == 8 ? 1 : 0, row_bytes / 2);
  std::vector<png_bytep> rows(h);
  // png_write_image wants a pointer to each row. The pointers lead into pixels, which must neither
  // grow nor go away until the image is written; an interlaced picture is gone over several times.
  for (int y = 0; y < h; ++y) rows[y] = pixels.data() + y * row_bytes;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The bytes are held by reference, so the string must outlive the reader. The position never
// passes the end of the string, as read_for_cairo moves it only after checking what is left.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
};

cairo_status_t read_for_cairo(void* closure, unsigned char* data, unsigned int length) {
  auto& r = *static_cast<Reader*>(closure);
  // A read is all or nothing: when fewer bytes are left than cairo asks for, nothing is copied and
  // the position stays.
  if (r.bytes.size() - r.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r.bytes.data() + r.at, length);
  r.at += length;
  return CAIRO_STATUS_SUCCESS;
}

// cairo reports a failed read through the status of the surface, not by a null pointer, so callers
// check the status before using the pixels.
draw::SurfacePtr cairo_decode(const std::string& bytes) {
  Reader r{bytes};
  return draw::SurfacePtr(cairo_image_surface_create_from_png_stream(read_for_cairo, &r));
}

// Every pixel of a and b, row by row; "" when they are the same.
std::string difference(cairo_surface_t* a, cairo_surface_t* b) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return "sizes differ";
  // The loop below reads four bytes for each pixel, so the first surface must have a 32-bit format
  // before its data is touched.
  if (cairo_image_surface_get_format(a) != CAIRO_FORMAT_ARGB32) return "not ARGB32";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t pa, pb;
      // Rows are found by the surface's own stride, which may be larger than 4 * w and may differ
      // between the two.
      std::memcpy(&pa, cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a) + 4 * x, 4);
      std::memcpy(&pb, cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b) + 4 * x, 4);
      if (pa != pb) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    }
  return "";
}

TEST(PngDecode, EveryFormatGivesThePixelsCairoReads) {
  const Format formats[] = {
      {"grey 1", 1, PNG_COLOR_TYPE_GRAY},         {"grey 2", 2, PNG_COLOR_TYPE_GRAY},
      {"grey 4", 4, PNG_COLOR_TYPE_GRAY},         {"grey 8", 8, PNG_COLOR_TYPE_GRAY},
      {"grey 16", 16, PNG_COLOR_TYPE_GRAY},       {"grey 8 keyed", 8, PNG_COLOR_TYPE_GRAY, false, true},
      {"grey alpha 8", 8, PNG_COLOR_TYPE_GRAY_ALPHA}, {"grey alpha 16", 16, PNG_COLOR_TYPE_GRAY_ALPHA},
      {"rgb 8", 8, PNG_COLOR_TYPE_RGB},           {"rgb 16", 16, PNG_COLOR_TYPE_RGB},
      {"rgb 8 keyed", 8, PNG_COLOR_TYPE_RGB, false, true},
      {"rgba 8", 8, PNG_COLOR_TYPE_RGB_ALPHA},    {"rgba 16", 16, PNG_COLOR_TYPE_RGB_ALPHA},
      {"palette 1", 1, PNG_COLOR_TYPE_PALETTE},   {"palette 4", 4, PNG_COLOR_TYPE_PALETTE},
      {"palette 8 with alphas", 8, PNG_COLOR_TYPE_PALETTE, false, true},
      {"rgba 8 interlaced", 8, PNG_COLOR_TYPE_RGB_ALPHA, true},
      {"palette 2 interlaced with alphas", 2, PNG_COLOR_TYPE_PALETTE, true, true},
  };
  for (const Format& f : formats) {
    // With a width of 37 the rows of the 1, 2 and 4-bit formats end inside a byte: at 1 bit, 4
    // full bytes and 5 bits of a fifth.
    std::string bytes = encode(f, 37, 19);
    draw::DecodedPng ours = draw::decode_png(bytes);
    ASSERT_NE(ours.picture, nullptr) << f.name << ": " << ours.why;
    draw::SurfacePtr theirs = cairo_decode(bytes);
    ASSERT_EQ(cairo_surface_status(theirs.get()), CAIRO_STATUS_SUCCESS) << f.name;
    EXPECT_EQ(difference(ours.picture.get(), theirs.get()), "") << f.name;
  }
}

// The signature and the IHDR chunk, its checksum included.
constexpr size_t kHeaderEnd = 33;

// The header ends after 8 bytes of signature, 4 of length, 4 of type, 13 of data and 4 of
// checksum, which makes 33. Chunks put there come before the picture data, so a decoder has to get
// past them first.
std::string with_chunks_after_header(const std::string& png, const std::string& chunks) {
  return png.substr(0, kHeaderEnd) + chunks + png.substr(kHeaderEnd);
}

std::string chunk(const char* type, const std::string& data) {
  std::string out;
  pngfiles::put_chunk(out, type, data);
  return out;
}

std::string deflated(const std::string& data) {
  // size goes in as the room available and comes back as the bytes written. compressBound gives
  // room enough for the worst case, and the string is then cut to the real length.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

// Text chunks are never inflated: a hundred that would inflate to 4 MiB
// each, text that does not inflate at all, a chunk too large for any
// limit and one with a bad checksum leave the picture as it was.
TEST(PngDecode, AncillaryChunksChangeNothing) {
  const std::string png = encode({"rgba 8", 8, PNG_COLOR_TYPE_RGB_ALPHA}, 23, 17);
  const std::string bomb = deflated(std::string(4u << 20, 'a'));
  std::string chunks;
  // After the keyword come its closing NUL and a zero byte for the compression method, then the
  // stream. The NULs are added as a counted string, since a plain literal would end at the first
  // of them.
  for (int i = 0; i < 100; ++i) chunks += chunk("zTXt", "Comment" + std::to_string(i) + std::string(2, '\0') + bomb);
  chunks += chunk("zTXt", std::string("Broken\0\0", 8) + "this does not inflate");
  // The five bytes after the keyword are its NUL, the flag for compressed text, the method, and
  // the NULs of an empty language tag and an empty translated keyword. The explicit length 10
  // keeps them all.
  chunks += chunk("iTXt", std::string("Words\0\1\0\0\0", 10) + bomb);
  chunks += chunk("tEXt", std::string("Title\0", 6) + std::string(3u << 20, 'x'));
  chunks += chunk("iCCP", std::string("profile\0\0", 9) + bomb);
  std::string bad_crc = chunk("tEXt", std::string("Note\0words", 10));
  // A chunk ends with its checksum, so changing the last byte spoils the checksum and leaves the
  // length and the text intact.
  bad_crc.back() ^= 0x55;
  chunks += bad_crc;

  draw::DecodedPng plain = draw::decode_png(png);
  draw::DecodedPng busy = draw::decode_png(with_chunks_after_header(png, chunks));
  ASSERT_NE(plain.picture, nullptr) << plain.why;
  ASSERT_NE(busy.picture, nullptr) << busy.why;
  EXPECT_EQ(difference(plain.picture.get(), busy.picture.get()), "");
}

TEST(PngDecode, BrokenDataIsNamedForWhatItIs) {
  const std::string png = encode({"rgb 8", 8, PNG_COLOR_TYPE_RGB}, 64, 64);
  const size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The length stands in the four bytes before the type, high byte first. The low two are enough
  // below 65536, and this picture has only 64 * (1 + 64 * 3) = 12352 bytes before compression.
  const size_t idat_length = static_cast<unsigned char>(png[idat - 2]) << 8 | static_cast<unsigned char>(png[idat - 1]);
  std::string bad_data_crc = png;
  // Past the four letters of the type and the data lies the first byte of the checksum.
  bad_data_crc[idat + 4 + idat_length] ^= 0x01;
  std::string bad_header_crc = png;
  bad_header_crc[kHeaderEnd - 1] ^= 0x01;
  std::string no_picture = png.substr(0, kHeaderEnd) + chunk("IEND", "");
  // A row takes 1 + 64 * 3 = 193 bytes, so these 195 zeros are one row and two bytes of the next.
  // The stream itself is sound and ends properly; only the rows run out.
  std::string rows_missing = png.substr(0, kHeaderEnd) + chunk("IDAT", deflated(std::string(65 * 3, '\0'))) +
                             chunk("IEND", "");
  std::string not_deflate = png.substr(0, kHeaderEnd) + chunk("IDAT", "no deflate stream here") + chunk("IEND", "");
  std::string depth_3 = pngfiles::png_header(4, 4);
  // Byte 24 is the bit depth, after the signature, the chunk's length and type, and two four-byte
  // sizes. The checksum no longer matches either, yet the depth is what must be named.
  depth_3[24] = 3;
  // The reasons are compared in full. The "too large" case is a bare header without picture data,
  // so its size has to be refused before the missing data is noticed.
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"cut after its header", png.substr(0, kHeaderEnd), "ends before its picture does"},
      {"cut inside its data", png.substr(0, idat + 20), "ends before its picture does"},
      {"a bad data checksum", bad_data_crc, "has a bad checksum in its IDAT chunk"},
      {"a bad header checksum", bad_header_crc, "has a bad checksum in its IHDR chunk"},
      {"no data", no_picture, "holds no picture data"},
      {"too few rows", rows_missing, "holds less picture data than its header declares"},
      {"a bit depth of 3", depth_3, "has colour type 0 at 3 bits, which PNG does not allow"},
      {"too large", pngfiles::png_header(5000, 10), "is 5000x10 pixels, more than 4096 on a side"},
  };
  for (auto& c : cases) {
    draw::DecodedPng decoded = draw::decode_png(c.bytes);
    EXPECT_EQ(decoded.picture, nullptr) << c.name;
    EXPECT_EQ(decoded.why, c.why) << c.name;
  }
  // This case stands apart from the table because only the start of its reason is fixed; what
  // follows in the brackets is left open.
  draw::DecodedPng garbled = draw::decode_png(not_deflate);
  EXPECT_EQ(garbled.picture, nullptr);
  EXPECT_TRUE(garbled.why.starts_with("does not decode (")) << garbled.why;
}

}  // namespace

// Pictures are bounded by what they decode to: the PNG header is judged
// before anything is decoded, the player draws a refused picture as
// nothing, and `course check` names it with why, at the shape's line, as
// it names a picture whose data would not decode.
#include "engine/image_header.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "check/check_command.h"
#include "draw/cairo_canvas.h"
#include "engine/program_files.h"
#include "tests/unit/hostile_files.h"
#include "tests/unit/png_files.h"

namespace {

std::string header(std::uint32_t w, std::uint32_t h) { return pngfiles::png_header(w, h); }

TEST(ImageHeader, RefusesPicturesOverTheBoundsByTheirHeaderAlone) {
  const std::string bad_signature = "\x89PNX" + header(1, 1).substr(4);
  std::string not_ihdr = header(1, 1);
  not_ihdr.replace(12, 4, "IDAT");
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {header(1, 1), ""},
      {header(4096, 1), ""},
      {header(1, 4096), ""},
      {header(4000, 4000), ""},
      {header(4097, 1), "is 4097x1 pixels, more than 4096 on a side"},
      {header(1, 4097), "is 1x4097 pixels, more than 4096 on a side"},
      {header(16000, 16000), "is 16000x16000 pixels, more than 4096 on a side"},
      {header(0xFFFFFFFF, 0xFFFFFFFF), "is 4294967295x4294967295 pixels, more than 4096 on a side"},
      {header(4000, 4001), "is 4000x4001 pixels, more than 16 million in all"},
      {header(4096, 4096), "is 4096x4096 pixels, more than 16 million in all"},
      {header(0, 10), "is not a PNG image"},
      {header(10, 0), "is not a PNG image"},
      {header(10, 10).substr(0, 28), "is not a PNG image"},
      {bad_signature, "is not a PNG image"},
      {not_ihdr, "is not a PNG image"},
      {"", "is not a PNG image"},
  };
  for (auto& c : cases) {
    auto size = engine::png_size(c.bytes);
    EXPECT_EQ(engine::png_refusal(c.bytes), c.refusal) << (size ? std::to_string(size->width) + "x" + std::to_string(size->height) : "no size");
  }
}

// A program folder whose module shows a picture of 16000 x 16000 pixels in
// a file of 31 KB, beside a small one.
class HugeImage : public ::testing::Test {
 protected:
  void SetUp() override {
    huge_ = pngfiles::black_png(16000, 16000);
    ASSERT_LT(huge_.size(), 64u << 10);
    dir_.write("img/huge.png", huge_);
    dir_.write("img/small.png", pngfiles::black_png(8, 8));
    dir_.write("Content/m.yaml", R"(module: m
root: main
classes:
  main:
    picture:
      - {image: "img/small.png", box: [0, 0, 10, 10]}
      - {rect: [0, 0, 10, 10]}
      - {image: "img/huge.png", box: [0, 0, 100, 100]}
  other:
    picture: [{image: "img/huge.png", box: [0, 0, 10, 10]}, {image: "img/missing.png", box: [0, 0, 10, 10]}]
)");
  }
  std::string huge_;
  hostile::Folder dir_;
};

TEST_F(HugeImage, CheckNamesItAtEachShapesLine) {
  std::ostringstream out;
  EXPECT_EQ(check::check_module_folder(dir_ / "Content", out), 2);
  EXPECT_EQ(out.str(),
            "m.yaml:8: class main: image \"img/huge.png\" is 16000x16000 pixels, more than 4096 on a side\n"
            "m.yaml:10: class other: image \"img/huge.png\" is 16000x16000 pixels, more than 4096 on a side\n");
}

// Refused on its header: nothing is decoded, nothing is held, and the image
// beside it still draws.
TEST_F(HugeImage, DrawsNothingAndHoldsNothing) {
  draw::ImageCache images(dir_.path().string());
  EXPECT_EQ(images.get("img/huge.png", 100, 100), nullptr);
  EXPECT_EQ(images.bytes(), 0u);
  cairo_surface_t* small = images.get("img/small.png", 8, 8);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(small), 8);
  EXPECT_EQ(images.get("img/huge.png", 100, 100), nullptr);
}

// Depths and colour types that no PNG has are refused on the header too.
TEST(ImageHeader, RefusesFormatsPngDoesNotHave) {
  auto with = [](int depth, int colour, int interlace = 0) {
    std::string h = header(8, 8);
    h[24] = static_cast<char>(depth), h[25] = static_cast<char>(colour), h[28] = static_cast<char>(interlace);
    return h;
  };
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {with(16, 0), ""}, {with(8, 2), ""}, {with(4, 3), ""}, {with(16, 4), ""}, {with(8, 6, 1), ""},
      {with(3, 0), "has colour type 0 at 3 bits, which PNG does not allow"},
      {with(4, 2), "has colour type 2 at 4 bits, which PNG does not allow"},
      {with(16, 3), "has colour type 3 at 16 bits, which PNG does not allow"},
      {with(200, 6), "has colour type 6 at 200 bits, which PNG does not allow"},
      {with(8, 5), "has colour type 5, which PNG does not define"},
      {with(8, 2, 2), "names a compression, filter or interlace method that PNG does not define"},
  };
  for (auto& c : cases) EXPECT_EQ(engine::png_refusal(c.bytes), c.refusal) << c.refusal;
}

// Pictures whose header passes but whose data would not draw: the check
// reads each file once for the whole folder, names each shape that shows
// one, and passes over a good picture and a missing file.
TEST(PictureCheck, NamesPicturesThatWouldNotDrawReadingEachOnce) {
  hostile::Folder dir;
  const std::string good = pngfiles::black_png(20, 20);
  const size_t idat = good.find("IDAT");
  std::string bad_crc = good;
  bad_crc[idat + 4 + static_cast<unsigned char>(good[idat - 1])] ^= 0x01;
  dir.write("img/good.png", good);
  dir.write("img/cut.png", good.substr(0, 33));
  dir.write("img/crc.png", bad_crc);
  dir.write("Content/a.yaml", R"(module: a
root: main
classes:
  main:
    picture:
      - {image: "img/good.png", box: [0, 0, 10, 10]}
      - {image: "img/cut.png", box: [0, 0, 10, 10]}
      - {image: "img/missing.png", box: [0, 0, 10, 10]}
      - {image: "img/crc.png", box: [0, 0, 10, 10]}
)");
  dir.write("Content/b.yaml", R"(module: b
root: main
classes:
  main:
    picture: [{image: "img/cut.png", box: [0, 0, 10, 10]}, {image: "img/good.png", box: [0, 0, 10, 10]}]
)");
  static std::map<std::string, int> reads;
  reads.clear();
  engine::set_before_reading_hook([](const std::filesystem::path& p) { ++reads[p.filename().string()]; });
  std::ostringstream out;
  EXPECT_EQ(check::check_module_folder(dir / "Content", out), 3);
  engine::set_before_reading_hook(nullptr);
  EXPECT_EQ(out.str(),
            "a.yaml:7: class main: image \"img/cut.png\" ends before its picture does\n"
            "a.yaml:9: class main: image \"img/crc.png\" has a bad checksum in its IDAT chunk\n"
            "b.yaml:5: class main: image \"img/cut.png\" ends before its picture does\n");
  EXPECT_EQ(reads, (std::map<std::string, int>{{"a.yaml", 1}, {"b.yaml", 1}, {"good.png", 1}, {"cut.png", 1}, {"crc.png", 1}}));
}

}  // namespace

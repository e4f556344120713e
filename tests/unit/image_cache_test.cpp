// Pictures are kept at the size they are drawn, an update decodes each
// picture it shows once however many tiles draw it, and what is kept
// stays within the budget once the update ends.
#include "draw/image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/png_snapshot.h"
#include "draw/stage_frame.h"
#include "tests/unit/hostile_files.h"
#include "tests/unit/png_files.h"

namespace {

size_t kept_bytes(int w, int h) { return static_cast<size_t>(w) * h * 4; }

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"})
      dir_.write(name, pngfiles::black_png(400, 200));
  }
  static int width(cairo_surface_t* s) { return s ? cairo_image_surface_get_width(s) : 0; }
  static int height(cairo_surface_t* s) { return s ? cairo_image_surface_get_height(s) : 0; }
  hostile::Folder dir_;
};

TEST_F(ImageCacheTest, KeepsACopyAtTheSizeShownAndNeverLarger) {
  draw::ImageCache images(dir_.path().string());
  const struct {
    double shown_w, shown_h;
    int kept_w, kept_h;
    long long decodes;  // in all, after this fetch
  } cases[] = {
      {50, 25, 50, 25, 1},
      {49.6, 25.4, 50, 25, 1},  // rounded to the same pixels: the copy kept
      {800, 400, 400, 200, 2},  // shown larger: kept at its own size
      {400, 10, 400, 10, 3},
      {0.2, 0.2, 1, 1, 4},
      {1e300, 50, 400, 50, 5},
  };
  for (auto& c : cases) {
    cairo_surface_t* s = images.get("a.png", c.shown_w, c.shown_h);
    EXPECT_EQ(width(s), c.kept_w) << c.shown_w << "x" << c.shown_h;
    EXPECT_EQ(height(s), c.kept_h) << c.shown_w << "x" << c.shown_h;
    EXPECT_EQ(images.decodes(), c.decodes) << c.shown_w << "x" << c.shown_h;
  }
  EXPECT_EQ(images.bytes(), kept_bytes(50, 25) + kept_bytes(400, 200) + kept_bytes(400, 10) + kept_bytes(1, 1) +
                                kept_bytes(400, 50));
}

// The tiles of one update fetch the same pictures in turn; held, each is
// decoded once even when the copies do not fit the budget together, and the
// budget holds again once the update ends. Unheld, they evict each other.
TEST_F(ImageCacheTest, AHeldUpdateDecodesEachPictureOnce) {
  const size_t one = kept_bytes(100, 50);
  const std::vector<std::string> tiles = {"a.png", "b.png", "c.png", "a.png", "b.png", "c.png", "a.png"};
  {
    draw::ImageCache images(dir_.path().string(), one);
    {
      draw::ImageCache::Hold update(images);
      for (auto& name : tiles) ASSERT_EQ(width(images.get(name, 100, 50)), 100) << name;
      EXPECT_EQ(images.decodes(), 3);
      // Other sizes in the same update: the picture is decoded whole once for them.
      images.get("c.png", 30, 15);
      images.get("c.png", 20, 10);
      EXPECT_EQ(images.decodes(), 4);
      EXPECT_EQ(images.bytes(), 3 * one + kept_bytes(30, 15) + kept_bytes(20, 10));
    }
    EXPECT_LE(images.bytes(), one);
  }
  {
    draw::ImageCache images(dir_.path().string(), one);
    for (auto& name : tiles) images.get(name, 100, 50);
    EXPECT_EQ(images.decodes(), 7);
  }
  // Even held, what is kept stays within the held bound.
  draw::ImageCache images(dir_.path().string(), one);
  draw::ImageCache::Hold update(images);
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"}) images.get(name, 100, 50);
  EXPECT_EQ(images.bytes(), draw::ImageCache::kHeldFactor * one);
}

// A page of pictures in a full-screen window: the first frame decodes each
// once, though every picture spans many tiles and the copies do not fit
// the budget together; a bar moving over them later decodes nothing, and
// neither do snapshots taken one after another with the same cache.
TEST_F(ImageCacheTest, FramesAndSnapshotsDecodeEachPictureOnce) {
  std::vector<engine::Shape> shapes;
  for (int i = 0; i < 3; ++i) {
    engine::Shape s;
    s.type = engine::ShapeType::Image;
    s.file = std::string(1, static_cast<char>('a' + i)) + ".png";
    s.x = 100 * i, s.y = 50 * i, s.w = 600, s.h = 400;
    shapes.push_back(s);
  }
  engine::Shape bar;
  bar.fill = 0xCC3333FF;
  bar.w = 40, bar.h = 300;
  auto page = [&](engine::Canvas& c) {
    for (auto& s : shapes) c.draw_shape(s);
    c.draw_shape(bar);
  };
  cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
  draw::TextLayoutCache texts;

  draw::ImageCache tight(dir_.path().string(), kept_bytes(400, 200));
  draw::StageFrame tight_frame(tight, texts);
  tight_frame.update(window, page);
  EXPECT_GT(tight_frame.tiles_drawn(), 30);
  EXPECT_EQ(tight.decodes(), 3);
  EXPECT_LE(tight.bytes(), kept_bytes(400, 200));

  draw::ImageCache images(dir_.path().string());
  draw::StageFrame frame(images, texts);
  frame.update(window, page);
  for (int step = 1; step <= 5; ++step) {
    bar.x = 60 * step;
    EXPECT_GT(frame.update(window, page).size(), 0u);
  }
  EXPECT_EQ(images.decodes(), 3);
  cairo_surface_destroy(window);

  draw::ImageCache kept(dir_.path().string());
  for (int i = 0; i < 3; ++i) {
    bar.x = 30 * i;
    ASSERT_TRUE(draw::write_stage_png(page, 800, 600, (dir_ / "stage.png").string(), kept));
  }
  EXPECT_EQ(kept.decodes(), 3);
}

}  // namespace

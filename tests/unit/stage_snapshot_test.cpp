// A snapshot is the window's picture: the PNG that `snapshot` writes holds,
// byte for byte, the pixels that a stage frame of the stage's size holds
// after drawing the same pages one after another, as the window does.
#include "session/stage_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "session/headless_session.h"
#include "draw/stage_frame.h"
#include "tests/unit/hostile_files.h"

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The first pixel, as "x,y", where two images of one size differ in colour;
// empty when they are alike.
std::string first_difference(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a), cairo_surface_flush(b);
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  for (int y = 0; y < h; ++y) {
    const unsigned char* ra = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
    const unsigned char* rb = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
    for (int x = 0; x < w; ++x)
      if (std::memcmp(ra + 4 * x, rb + 4 * x, 3) != 0) return std::to_string(x) + "," + std::to_string(y);
  }
  return "";
}

TEST(StageSnapshot, IsThePictureAWindowOfTheStagesSizeShows) {
  session::HeadlessSession session(COURSE_BUILD_DIR);
  hostile::Folder out;
  // The window: one target kept up to date page after page.
  draw::ImageCache images(COURSE_BUILD_DIR);
  draw::TextLayoutCache texts;
  draw::StageFrame frame(images, texts);
  Surface window(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600));
  auto paint = [&](engine::Canvas& c) { session.player.draw(c); };

  // Start screens, a lesson slide and a vocabulary page: texts of many
  // sizes, across the seams of the tiles.
  struct Page {
    const char* module;
    const char* label;  // where the module's root is sent, if anywhere
  } pages[] = {{"cover", nullptr}, {"u_1_less_1_3_se_a", nullptr}, {"u_1_less_1_3_se_a", "s1"},
               {"vocabulary", nullptr}, {"vocabulary", "s1"}};
  for (const Page& page : pages) {
    SCOPED_TRACE(std::string(page.module) + (page.label ? std::string(" at ") + page.label : ""));
    ASSERT_TRUE(session.stage.show(page.module));
    ASSERT_NE(session.stage.module_root(), nullptr);
    if (page.label) {
      ASSERT_TRUE(session.player.jump(*session.stage.module_root(), page.label, true));
    }
    for (int i = 0; i < 12; ++i) session.player.tick();
    frame.update(window.get(), paint);

    std::string path = (out / "stage.png").string(), error;
    ASSERT_TRUE(session::write_stage_snapshot(session.player, path, session.images, error)) << error;
    Surface snapshot(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(snapshot.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(snapshot.get()), 800);
    ASSERT_EQ(cairo_image_surface_get_height(snapshot.get()), 600);
    EXPECT_EQ(first_difference(snapshot.get(), window.get()), "");
  }
}

}  // namespace

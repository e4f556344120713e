/*
 * Renders shapes, text and images through a Cairo-backed canvas into in-memory surfaces and checks
 * single pixels or the extent of the dark ones. A fixture's render call makes a fresh surface and
 * records the letterbox transform, and the helpers that read pixels back use both, so they are
 * only meaningful after a render. Image and text caches live in the fixture and outlast single
 * renders, which lets tests change a file or a shape between two renders and see what was
 * remembered. The last tests write the stage to a PNG file and read it back.
 */
#include "draw/cairo_canvas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "draw/png_snapshot.h"
#include "draw/stage_frame.h"

namespace {

using engine::Shape;
using engine::ShapeType;

// Pixels as pixel_of returns them, without alpha. Colours handed to shapes have alpha in a fourth,
// lowest byte, so opaque red is 0xFF0000FF there but 0xFF0000 here.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// 0xRRGGBB of a pixel of an opaque image surface.
std::uint32_t pixel_of(cairo_surface_t* s, int x, int y) {
  // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly.
  // The stride is in bytes, so the row is found on a byte pointer before the cast to 32-bit
  // pixels. The mask drops the top byte, which RGB24 leaves undefined.
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Compares the mean of the three channels with mid-grey. Pure red or blue has a mean of 85 and so
// counts as dark, as black does; white, at 255, does not.
bool is_dark(std::uint32_t rgb) {
  return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3 < 128;
}

Shape box(ShapeType type, double x, double y, double w, double h, engine::Color fill) {
  Shape s;
  s.type = type, s.x = x, s.y = y, s.w = w, s.h = h, s.fill = fill;
  return s;
}

// The fill is 0, fully transparent, so that only glyphs can show up as ink. The text colour stays
// at its default, which has to be dark for the ink tests to find anything.
Shape text(const std::string& words, double x, double y, double w, double h) {
  Shape s = box(ShapeType::Text, x, y, w, h, 0);
  s.text = words;
  return s;
}

// A folder of its own for files a test writes, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and it makes a new
    // folder each time, so tests running at once do not share one.
    std::string pattern = (std::filesystem::temp_directory_path() / "cairo_canvas_test_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  // remove_all deletes a symbolic link itself and does not follow it, so a link to a device placed
  // here is harmless to clean up.
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Renders onto a letterboxed image surface and reads its pixels, by pixel or
// by stage point.
class CairoCanvasTest : public ::testing::Test {
 protected:
  // Replaces the surface and transform of the previous render, so an Ink or pixel value wanted for
  // comparison has to be taken before the next call. The caches are kept.
  void render(int w, int h, const std::function<void(engine::Canvas&)>& draw) {
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    transform_ = draw::letterbox(w, h);
    cairo_t* cr = cairo_create(surface_.get());
    draw::paint_stage_background(cr, transform_);
    {
      // The canvas has a scope of its own because its destructor still works on the context, which
      // is destroyed right after.
      draw::CairoCanvas canvas(cr, transform_, images_, *texts_);
      draw(canvas);
    }
    cairo_destroy(cr);
  }
  // At 800x600 the scale is 1 and both offsets are 0, so stage points and pixels are the same
  // numbers. Many tests below mix the two on that ground.
  void render(const std::function<void(engine::Canvas&)>& draw) { render(800, 600, draw); }
  void render_shape(const Shape& s) {
    render([&](engine::Canvas& c) { c.draw_shape(s); });
  }

  std::uint32_t at_pixel(int x, int y) const { return pixel_of(surface_.get(), x, y); }
  // Maps a stage point forward and cuts it to the pixel that holds it: in a 1000x600 target, stage
  // (120, 70) is pixel (220, 70). The point must fall on the surface, as the pixel is read without
  // a range check.
  std::uint32_t at_stage(double sx, double sy) const {
    return at_pixel(static_cast<int>(transform_.offset_x + sx * transform_.scale),
                    static_cast<int>(transform_.offset_y + sy * transform_.scale));
  }

  // The smallest pixel box holding every dark pixel; empty when there is none.
  struct Ink {
    // The corners start inverted, so the first dark pixel sets all four. They are inclusive pixel
    // indexes. With a count of 0 they keep these start values and the centres mean nothing.
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    double centre_x() const { return (x0 + x1) / 2.0; }
    double centre_y() const { return (y0 + y1) / 2.0; }
  };
  Ink ink() const {
    Ink k;
    int w = cairo_image_surface_get_width(surface_.get()), h = cairo_image_surface_get_height(surface_.get());
    // Only the stage is scanned, since the black bars would count as ink. At 1000x600, x runs from
    // 100 to 899.
    for (int y = static_cast<int>(transform_.offset_y); y < h - transform_.offset_y; ++y)
      for (int x = static_cast<int>(transform_.offset_x); x < w - transform_.offset_x; ++x)
        if (is_dark(at_pixel(x, y))) {
          ++k.count;
          k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y);
          k.x1 = std::max(k.x1, x), k.y1 = std::max(k.y1, y);
        }
    return k;
  }

  TempFolder folder_;
  // Built from folder_, so it must be declared after it: members are initialised in the order of
  // declaration. Image names in the tests are relative to this folder.
  draw::ImageCache images_{folder_.path().string()};
  draw::TextLayoutCache shared_texts_;  // kept across the renders of a test, as a window keeps it
  // The cache render uses. A test can point it at one of its own, which must then live until its
  // last render.
  draw::TextLayoutCache* texts_ = &shared_texts_;
  Surface surface_;
  draw::StageTransform transform_;
};

// --- Stage transform ---

struct LetterboxCase {
  int w, h;
  double scale, offset_x, offset_y;
};

TEST(Letterbox, ScalesUniformlyAndCentresOnWholePixels) {
  // The scale is the smaller of w/800 and h/600, and the space left over is halved. For 1920x1080
  // that is min(2.4, 1.8) = 1.8, a stage 1440 wide and bars of 240. For 401x300 one pixel is left
  // over, and its half is rounded down to an offset of 0.
  const LetterboxCase cases[] = {
      {800, 600, 1, 0, 0},      {1000, 600, 1, 100, 0},  {800, 1000, 1, 0, 200},
      {1600, 1200, 2, 0, 0},    {1920, 1080, 1.8, 240, 0}, {1366, 768, 1.28, 171, 0},
      {401, 300, 0.5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    draw::StageTransform t = draw::letterbox(c.w, c.h);
    EXPECT_DOUBLE_EQ(t.scale, c.scale);
    EXPECT_DOUBLE_EQ(t.offset_x, c.offset_x);
    EXPECT_DOUBLE_EQ(t.offset_y, c.offset_y);
  }
}

TEST(Letterbox, ToStageInvertsTheTransform) {
  // The tolerance is there because scales such as 1.8 have no exact binary form, so the way there
  // and back can differ in the last digits.
  for (auto [w, h] : {std::pair{1000, 600}, {1920, 1080}, {640, 900}}) {
    draw::StageTransform t = draw::letterbox(w, h);
    for (engine::Point p : {engine::Point{0, 0}, {800, 600}, {123.5, 456.25}}) {
      engine::Point back = t.to_stage(t.offset_x + p.x * t.scale, t.offset_y + p.y * t.scale);
      EXPECT_NEAR(back.x, p.x, 1e-9);
      EXPECT_NEAR(back.y, p.y, 1e-9);
    }
  }
}

// With a width of 0 the scale is 0, and dividing by it would give infinity or NaN. Mouse positions
// may be mapped before a window has a size, so the result has to stay finite.
TEST(Letterbox, EmptyTargetShowsNothingAndMapsSafely) {
  draw::StageTransform t = draw::letterbox(0, 600);
  EXPECT_EQ(t.scale, 0);
  engine::Point p = t.to_stage(10, 10);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CairoCanvasTest, PixelsUnderTheMouseMapBackIntoTheShapeDrawnThere) {
  // A window of 1000x600 and one of 1920x1080: the pixel drawn for the rect's
  // centre, mapped back with to_stage, lands in the rect.
  for (auto [w, h] : {std::pair{1000, 600}, {1920, 1080}}) {
    render(w, h, [](engine::Canvas& c) { c.draw_shape(box(ShapeType::Rect, 100, 100, 40, 20, 0xFF0000FF)); });
    int px = static_cast<int>(transform_.offset_x + 120 * transform_.scale);
    int py = static_cast<int>(transform_.offset_y + 110 * transform_.scale);
    EXPECT_EQ(at_pixel(px, py), kRed);
    // The half takes the centre of the pixel. At 1920x1080 the pixel is (456, 198), and its centre
    // maps back to about (120.3, 110.3), inside the rect.
    engine::Point p = transform_.to_stage(px + 0.5, py + 0.5);
    EXPECT_TRUE(engine::Rect({100, 100, 40, 20}).contains(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(at_stage(95, 110), kWhite);
  }
}

// --- Shapes ---

TEST_F(CairoCanvasTest, FilledRectCoversItsBoxAtTheTargetResolution) {
  render(1600, 1200, [](engine::Canvas& c) { c.draw_shape(box(ShapeType::Rect, 200, 100, 100, 50, 0x336699FF)); });
  EXPECT_EQ(at_stage(250, 125), 0x336699u);
  // At scale 2 the rect covers pixels 400 to 599 across and 200 to 299 down. The samples keep a
  // pixel away from the edge, clear of any blending.
  EXPECT_EQ(at_pixel(401, 201), 0x336699u);  // just inside the scaled corner
  EXPECT_EQ(at_pixel(398, 198), kWhite);     // just outside it
  EXPECT_EQ(at_pixel(601, 301), kWhite);
}

TEST_F(CairoCanvasTest, RectSkipsAFillOfAlphaZeroAndStrokesItsOutline) {
  // The fill is red with alpha 0, so a canvas that ignored alpha would show red in the middle. A
  // stroke 6 wide, centred on the outline, covers 97 to 103 at the left and top edges.
  Shape s = box(ShapeType::Rect, 100, 100, 200, 100, 0xFF000000);
  s.stroke = 0x0000FFFF, s.stroke_width = 6;
  render_shape(s);
  EXPECT_EQ(at_stage(200, 150), kWhite);
  EXPECT_EQ(at_stage(100, 150), kBlue);
  EXPECT_EQ(at_stage(200, 101), kBlue);
}

TEST_F(CairoCanvasTest, RoundedRectLeavesItsCornersOpen) {
  Shape s = box(ShapeType::Rect, 100, 100, 200, 100, 0xFF0000FF);
  s.radius = 30;
  render_shape(s);
  // The corner's arc is centred on (130, 130). This point is about 39.6 away from it, beyond the
  // radius of 30, while the next one lies on the straight part of the top edge.
  EXPECT_EQ(at_stage(102, 102), kWhite);
  EXPECT_EQ(at_stage(200, 102), kRed);
  EXPECT_EQ(at_stage(200, 150), kRed);
}

TEST_F(CairoCanvasTest, EllipseFillsItsBoxButNotTheCorners) {
  render_shape(box(ShapeType::Ellipse, 100, 100, 200, 100, 0xFF0000FF));
  EXPECT_EQ(at_stage(200, 150), kRed);
  EXPECT_EQ(at_stage(295, 150), kRed);
  // Measured from the centre (200, 150) with half axes 100 and 50, this point gives 0.95² + 0.9² =
  // 1.71, more than 1 and so outside. The point at x 295 gives 0.95² = 0.90, inside.
  EXPECT_EQ(at_stage(105, 105), kWhite);
}

TEST_F(CairoCanvasTest, EmptyBoxesDrawNothingAndLeaveTheCanvasUsable) {
  render([](engine::Canvas& c) {
    c.draw_shape(box(ShapeType::Ellipse, 100, 100, 0, 50, 0xFF0000FF));
    c.draw_shape(box(ShapeType::Rect, 100, 100, -10, 50, 0xFF0000FF));
    c.draw_shape(box(ShapeType::Image, 100, 100, 0, 0, 0));
    // A Cairo context that meets an error, such as a scale of 0, ignores later drawing. This valid
    // rect shows that the empty boxes caused none.
    c.draw_shape(box(ShapeType::Rect, 300, 300, 20, 20, 0x0000FFFF));
  });
  // Inside the span from 90 to 100 that a width of -10 would cover if it were drawn leftwards from
  // x 100.
  EXPECT_EQ(at_stage(95, 120), kWhite);
  EXPECT_EQ(at_stage(310, 310), kBlue);
}

TEST_F(CairoCanvasTest, PolygonIsClosedAndFilled) {
  // The box is 0 by 0, so a polygon must be drawn from its points and not be skipped as an empty
  // box.
  Shape s = box(ShapeType::Polygon, 0, 0, 0, 0, 0xFF0000FF);
  s.points = {{100, 100}, {300, 100}, {200, 300}};
  s.stroke = 0x0000FFFF, s.stroke_width = 4;
  render_shape(s);
  EXPECT_EQ(at_stage(200, 160), kRed);
  EXPECT_EQ(at_stage(120, 250), kWhite);
  // The midpoint between the last point (200, 300) and the first (100, 100), an edge that the
  // points do not spell out.
  EXPECT_EQ(at_stage(150, 200), kBlue);  // on the closing edge
}

TEST_F(CairoCanvasTest, LineIsAnUnfilledPolylineWithRoundCaps) {
  Shape s = box(ShapeType::Line, 0, 0, 0, 0, 0x00FF00FF);  // the fill is not used
  s.points = {{100, 100}, {300, 100}, {300, 300}};
  s.stroke = 0xFF0000FF, s.stroke_width = 10;
  render_shape(s);
  EXPECT_EQ(at_stage(200, 100), kRed);
  EXPECT_EQ(at_stage(300, 200), kRed);
  EXPECT_EQ(at_stage(96, 100), kRed);   // the round cap reaches past the end
  // This point lies on the line from the last point back to the first, so closing the path would
  // show here as well as filling it.
  EXPECT_EQ(at_stage(200, 200), kWhite);  // no fill inside the bend
}

TEST_F(CairoCanvasTest, StrokeIsRedAlongItsPathWithRoundCaps) {
  render(1000, 600, [](engine::Canvas& c) { c.draw_stroke({100, 100, 400, 400, 12, 0xFF0000FF}); });
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) EXPECT_EQ(at_stage(100 + 300 * t, 100 + 300 * t), kRed) << t;
  // About 5.7 from the start, within the cap's radius of 6. A stroke with flat ends would stop at
  // (100, 100).
  EXPECT_EQ(at_stage(96, 96), kRed);  // round cap before the start
  EXPECT_EQ(at_stage(100, 400), kWhite);
  EXPECT_EQ(at_stage(420, 420), kWhite);
}

// Cairo draws a segment of no length only when the caps are round or square; with flat caps
// nothing would appear.
TEST_F(CairoCanvasTest, StrokeOfZeroLengthIsADot) {
  render([](engine::Canvas& c) { c.draw_stroke({200, 200, 200, 200, 10, 0xFF0000FF}); });
  EXPECT_EQ(at_stage(200, 200), kRed);
}

TEST_F(CairoCanvasTest, TranslationsNestAndPopRestores) {
  render(1000, 600, [](engine::Canvas& c) {
    c.push_translate(100, 50);
    c.push_translate(10, 10);
    c.draw_shape(box(ShapeType::Rect, 0, 0, 20, 20, 0xFF0000FF));  // at 110, 60
    c.pop();
    c.draw_shape(box(ShapeType::Rect, 0, 0, 5, 5, 0x0000FFFF));  // at 100, 50
    c.pop();
    // A cairo_restore without a matching save puts the context into an error state, and the rect
    // drawn after it would be lost. The canvas therefore has to notice that nothing is pushed.
    c.pop();  // one too many: ignored
    c.draw_shape(box(ShapeType::Rect, 300, 300, 10, 10, 0x0000FFFF));
  });
  EXPECT_EQ(at_stage(120, 70), kRed);
  EXPECT_EQ(at_stage(102, 52), kBlue);
  EXPECT_EQ(at_stage(305, 305), kBlue);
  // The red rect would cover this point if it were drawn without its translations.
  EXPECT_EQ(at_stage(5, 5), kWhite);
}

TEST_F(CairoCanvasTest, CanvasLeavesTheContextAsItFoundIt) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 600));
  cairo_t* cr = cairo_create(s.get());
  {
    draw::CairoCanvas canvas(cr, draw::letterbox(1000, 600), images_, *texts_);
    canvas.push_translate(10, 10);  // left pushed
    canvas.draw_shape(text("hi", 0, 0, 100, 40));
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  EXPECT_EQ(m.xx, 1);
  // This is the telling half of the matrix check: the scale is 1 in a 1000x600 target anyway, but
  // the letterbox offset of 100 and the push of 10 would remain in x0.
  EXPECT_EQ(m.x0, 0);
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  // With the stage clip still in force the width would be 800.
  EXPECT_EQ(x1 - x0, 1000);  // the stage clip is gone
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
}

TEST_F(CairoCanvasTest, DrawingOutsideTheStageLeavesTheBarsBlack) {
  // In pixels this rect runs from 0 to 1000, right over both bars, so only the clip to the stage
  // keeps them black.
  render(1000, 600, [](engine::Canvas& c) { c.draw_shape(box(ShapeType::Rect, -100, -100, 1000, 800, 0xFF0000FF)); });
  EXPECT_EQ(at_pixel(50, 300), kBlack);
  EXPECT_EQ(at_pixel(950, 300), kBlack);
  EXPECT_EQ(at_pixel(101, 300), kRed);
  EXPECT_EQ(at_pixel(898, 300), kRed);
}

// --- Text ---

TEST_F(CairoCanvasTest, TextInksInsideItsBoxCentredVertically) {
  render_shape(text("Hello", 200, 200, 400, 100));
  Ink k = ink();
  // Stops the test when there is no ink, because the untouched start values of Ink would pass the
  // four bounds checks that follow.
  ASSERT_GT(k.count, 20);
  EXPECT_GE(k.x0, 200);
  EXPECT_LE(k.x1, 600);
  EXPECT_GE(k.y0, 200);
  EXPECT_LE(k.y1, 300);
  EXPECT_NEAR(k.centre_y(), 250, 6);
  EXPECT_NEAR(k.centre_x(), 400, 6);  // centred by default
}

TEST_F(CairoCanvasTest, TextAlignsWithinItsBox) {
  const std::pair<engine::Align, double> cases[] = {
      {engine::Align::Left, 200}, {engine::Align::Center, 400}, {engine::Align::Right, 600}};
  for (auto [align, edge] : cases) {
    Shape s = text("Hello", 200, 200, 400, 100);
    s.align = align;
    render_shape(s);
    Ink k = ink();
    // Each alignment is judged by the side it pins: the first inked column, the last one, or the
    // middle. The tolerance of 6 allows for the blank margin around glyphs.
    double anchor = align == engine::Align::Left ? k.x0 : align == engine::Align::Right ? k.x1 : k.centre_x();
    EXPECT_NEAR(anchor, edge, 6) << static_cast<int>(align);
  }
}

TEST_F(CairoCanvasTest, TextWrapsToTheBoxWidth) {
  Shape line = text("one two three four five six", 100, 100, 600, 200);
  render_shape(line);
  Ink one_line = ink();
  Shape wrapped = line;
  wrapped.w = 120;
  render_shape(wrapped);
  Ink k = ink();
  // More than twice the ink height of a single line means the words really went onto several
  // lines. They stay centred on y 200, the middle of a box from 100 to 300.
  EXPECT_GT(k.y1 - k.y0, 2 * (one_line.y1 - one_line.y0));
  EXPECT_LE(k.x1, 220);
  EXPECT_NEAR(k.centre_y(), 200, 6);
}

// A word wider than its box is set smaller to fit, never split across lines;
// a box too low for its lines shrinks the text the same way.
TEST_F(CairoCanvasTest, TextThatDoesNotFitItsBoxIsSetSmallerNotSplit) {
  struct Case {
    const char* words;
    double w, h;
  } cases[] = {{"Wednesday", 100, 60}, {"one two three four five six seven eight", 300, 40}};
  for (auto& c : cases) {
    Shape t = text(c.words, 100, 100, c.w, c.h);
    t.font_size = 28;
    render_shape(t);
    Ink k = ink();
    EXPECT_GT(k.count, 0) << c.words;
    // One pixel of slack on each side allows for blended glyph edges.
    EXPECT_GE(k.x0, 99) << c.words;
    EXPECT_LE(k.x1, 100 + c.w + 1) << c.words;
    EXPECT_GE(k.y0, 99) << c.words;
    EXPECT_LE(k.y1, 100 + c.h + 1) << c.words;
  }
}

TEST_F(CairoCanvasTest, TextIsSizedInStagePixelsAndScalesWithTheTarget) {
  Shape s = text("Scaling words", 100, 100, 600, 100);
  s.font_size = 20;
  render(800, 600, [&](engine::Canvas& c) { c.draw_shape(s); });
  int at_1x = ink().x1 - ink().x0;
  render(1600, 1200, [&](engine::Canvas& c) { c.draw_shape(s); });
  int at_2x = ink().x1 - ink().x0;
  EXPECT_NEAR(at_2x, 2 * at_1x, 0.05 * at_2x);
  s.font_size = 40;
  render(800, 600, [&](engine::Canvas& c) { c.draw_shape(s); });
  // Size 40 at scale 1 should be as wide as size 20 at scale 2. The 5% covers rounding of glyph
  // positions, which does not scale exactly.
  EXPECT_NEAR(ink().x1 - ink().x0, 2 * at_1x, 0.05 * at_2x);
}

TEST_F(CairoCanvasTest, BoldTextInksMore) {
  Shape s = text("Bold words", 100, 100, 600, 100);
  render_shape(s);
  int regular = ink().count;
  s.bold = true;
  render_shape(s);
  EXPECT_GT(ink().count, regular * 1.2);
}

TEST_F(CairoCanvasTest, TextIsDrawnInItsColourAndNotAtAlphaZero) {
  Shape s = text("Colour", 100, 100, 600, 100);
  // Large and bold, so that strokes have pixels wholly inside them. Only those are exactly blue;
  // the ones at the edges are blended with white and are not counted.
  s.font_size = 60, s.bold = true, s.color = 0x0000FFFF;
  render_shape(s);
  int blue = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 700; ++x) blue += at_pixel(x, y) == kBlue;
  EXPECT_GT(blue, 100);
  s.color = 0x00000000;
  render_shape(s);
  EXPECT_EQ(ink().count, 0);
}

TEST_F(CairoCanvasTest, TextTakesWordsAsTheyAreAndSurvivesBadBytes) {
  render_shape(text("word", 100, 100, 600, 100));
  int plain = ink().x1 - ink().x0;
  render_shape(text("<b>word</b>", 100, 100, 600, 100));  // not markup: the tags show
  EXPECT_GT(ink().x1 - ink().x0, 2 * plain);
  // Neither byte can occur in UTF-8. The space after \xfe is needed, since the b of "bytes" is a
  // hex digit and would be read as part of the escape.
  render_shape(text("bad \xff\xfe bytes", 100, 100, 600, 100));
  EXPECT_GT(ink().count, 20);
}

TEST_F(CairoCanvasTest, CachedTextFollowsChangesToTheWordsInTheSameBox) {
  Shape s = text("Hi", 100, 100, 600, 100);
  render_shape(s);
  Ink short_words = ink();
  s.text = "Hello there, friends";  // the same shape, its words changed
  render_shape(s);
  Ink long_words = ink();
  EXPECT_GT(long_words.x1 - long_words.x0, 3 * (short_words.x1 - short_words.x0));
  // The same as drawing it with nothing cached.
  draw::TextLayoutCache fresh;
  // An empty cache forces a new layout. Equal ink shows that the shared cache did not hand back
  // anything left from the earlier words.
  texts_ = &fresh;
  render_shape(s);
  EXPECT_EQ(ink().count, long_words.count);
  EXPECT_EQ(ink().x0, long_words.x0);
}

// Updates of a window draw every text on each tile it touches, frame after
// frame; each text is cut and laid out once while its words, size and box
// and the window's scale stand, and again once when one of them changes.
TEST_F(CairoCanvasTest, ATextIsCutOnceWhileItsDefinitionAndTheScaleStand) {
  std::string page_of_words;
  for (int i = 0; i < 4000; ++i) page_of_words += "word ";
  Shape texts[] = {text("Look, listen and say.", 100, 100, 600, 60), text(page_of_words, 0, 0, 800, 600),
                   text("Next", 700, 550, 80, 40)};
  draw::ImageCache images("");
  draw::TextLayoutCache cache;
  draw::StageFrame frame(images, cache);
  // Each call draws five full frames on a new surface, while the frame and the cache live on
  // between calls. That gives many draws of the same text for the counts below to hold against.
  auto update = [&](int w, int h) {
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    for (int i = 0; i < 5; ++i) {
      frame.invalidate();  // every tile drawn, as after an expose
      frame.update(target.get(), [&](engine::Canvas& c) {
        for (auto& t : texts) c.draw_shape(t);
      });
    }
  };
  update(1920, 1080);
  // One cut for each text despite five frames of many tiles. Changing two of the three adds 2,
  // making 5, and the new scale, down from 1.8 to about 1.33, adds 3, making 8.
  EXPECT_EQ(cache.cuts(), 3);
  texts[0].text = "Look and say.";
  texts[2].font_size = 20;
  update(1920, 1080);
  EXPECT_EQ(cache.cuts(), 5);
  update(1280, 800);  // another scale: every text is laid out anew
  EXPECT_EQ(cache.cuts(), 8);
}

TEST_F(CairoCanvasTest, TextCacheKeepsAtMostItsCapacityAndRedrawsWhatItDropped) {
  draw::TextLayoutCache small(3);
  texts_ = &small;
  Shape first = text("word 0", 100, 100, 600, 100);
  render_shape(first);
  Ink drawn = ink();
  // Nine more texts pass through a cache of three, so the first one is gone by the end and has to
  // be laid out again to give the same ink.
  for (int i = 1; i < 10; ++i) render_shape(text("word " + std::to_string(i), 100, 100, 600, 100));
  EXPECT_EQ(small.size(), 3u);
  render_shape(first);  // long since dropped
  EXPECT_EQ(ink().count, drawn.count);
  EXPECT_EQ(small.size(), 3u);
}

// --- Images ---

class CairoCanvasImageTest : public CairoCanvasTest {
 protected:
  // One flat colour per file lets a single pixel tell which version of a file was read. An
  // existing file of that name is overwritten.
  void write_png(const std::string& name, int w, int h, double r, double g, double b) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s.get(), folder_.file(name).c_str()), CAIRO_STATUS_SUCCESS);
  }
  void write_bytes(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.file(name), std::ios::binary) << bytes;
  }
  Shape image(const std::string& path) {
    Shape s = box(ShapeType::Image, 100, 100, 200, 100, 0);
    s.file = path;
    return s;
  }
};

TEST_F(CairoCanvasImageTest, PngIsScaledIntoItsBox) {
  write_png("blue.png", 4, 3, 0, 0, 1);
  render(1000, 600, [&](engine::Canvas& c) { c.draw_shape(image("blue.png")); });
  EXPECT_EQ(at_stage(200, 150), kBlue);
  EXPECT_EQ(at_stage(101, 101), kBlue);
  // Points just inside two opposite corners show that the 4x3 image is stretched over the whole
  // 200x100 box, without keeping its proportions and without fading towards the edges.
  EXPECT_EQ(at_stage(299, 199), kBlue);
  EXPECT_EQ(at_stage(302, 150), kWhite);
  EXPECT_EQ(at_stage(200, 202), kWhite);
}

// Besides broken files: files that are no regular file are never opened (a
// FIFO would hold drawing for ever, /dev/zero would fill the memory), and
// names that leave the program's folder are not followed, whatever they name.
TEST_F(CairoCanvasImageTest, UnreadableImagesDrawNothing) {
  // The signature is a valid one, so this file fails only once the decoder reads past it, unlike
  // text.png, which fails at the first bytes.
  write_bytes("corrupt.png", "\x89PNG\r\n\x1a\nthis is not the rest of a png");
  write_bytes("empty.png", "");
  write_bytes("text.png", "hello");
  write_png("blue.png", 2, 2, 0, 0, 1);
  std::filesystem::create_directory(folder_.path() / "folder.png");
  ASSERT_EQ(mkfifo(folder_.file("fifo.png").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_.path() / "zero.png");
  // This name and the climbing one both lead to a real, readable blue image, so only the rule on
  // paths can keep it from being drawn.
  const std::string absolute = folder_.file("blue.png");
  const std::string climbing = "../" + folder_.path().filename().string() + "/blue.png";
  for (const std::string& name : {std::string("missing.png"), std::string("corrupt.png"), std::string("empty.png"),
                                  std::string("text.png"), std::string("folder.png"), std::string(""),
                                  std::string("fifo.png"), std::string("zero.png"), absolute, climbing}) {
    // Drawn on another thread so that a blocked open becomes a failure with the file's name
    // instead of a hung test. The surface is not read until get() has returned.
    auto drawn = std::async(std::launch::async, [&] {
      render([&](engine::Canvas& c) {
        c.draw_shape(image(name));
        c.draw_shape(box(ShapeType::Rect, 400, 400, 10, 10, 0xFF0000FF));  // drawing goes on
      });
    });
    // A reader stuck opening the FIFO is released when a writer opens it, and then meets the end
    // of the file. Without that, get() below would wait for ever. O_NONBLOCK keeps this open from
    // blocking in turn when nobody is reading.
    if (drawn.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << name << ": drawing blocked";
      ::close(::open(folder_.file("fifo.png").c_str(), O_WRONLY | O_NONBLOCK));  // lets it end
    }
    drawn.get();
    int painted = 0;
    for (int y = 90; y < 210; ++y)
      for (int x = 90; x < 310; ++x) painted += at_pixel(x, y) != kWhite;
    EXPECT_EQ(painted, 0) << name;
    EXPECT_EQ(at_stage(405, 405), kRed) << name;
  }
}

TEST_F(CairoCanvasImageTest, ImagesAreReadOncePerPath) {
  write_png("once.png", 2, 2, 0, 0, 1);
  render_shape(image("once.png"));
  std::filesystem::remove(folder_.file("once.png"));
  write_png("once.png", 2, 2, 1, 0, 0);
  render_shape(image("once.png"));
  // The file on disk is red by now, so blue can only come from the image kept since the first
  // render.
  EXPECT_EQ(at_stage(200, 150), kBlue);

  render_shape(image("later.png"));  // missing, remembered as nothing
  write_png("later.png", 2, 2, 0, 0, 1);
  render_shape(image("later.png"));
  EXPECT_EQ(at_stage(200, 150), kWhite);
}

// Beyond its budget the cache lets the least recently used images go: they
// are read again when next drawn, and what was used since stays.
TEST_F(CairoCanvasImageTest, ImageCacheKeepsItsBudgetDroppingTheLeastRecentlyUsed) {
  const size_t one = 100 * 100 * 4;  // bytes of a 100 x 100 image decoded
  for (const char* name : {"a.png", "b.png", "c.png"}) write_png(name, 100, 100, 0, 0, 1);
  // Room for two and a half images: 100000 bytes, where two take 80000 and a third would make
  // 120000.
  draw::ImageCache images(folder_.path().string(), 2 * one + one / 2);
  auto blue_at_first_pixel = [&](const std::string& name) {
    cairo_surface_t* s = images.get(name, 100, 100);
    return s && pixel_of(s, 0, 0) == kBlue;
  };
  EXPECT_TRUE(blue_at_first_pixel("a.png"));
  EXPECT_TRUE(blue_at_first_pixel("b.png"));
  EXPECT_TRUE(blue_at_first_pixel("a.png"));  // a is now used after b
  // With the files turned red, the colour tells a kept image (blue) from one read again (red).
  // Reading c drops b, the least recently used; a is then used, so reading b again drops c.
  for (const char* name : {"a.png", "b.png", "c.png"}) write_png(name, 100, 100, 1, 0, 0);
  EXPECT_FALSE(blue_at_first_pixel("c.png"));  // read now: red
  EXPECT_EQ(images.bytes(), 2 * one);
  EXPECT_TRUE(blue_at_first_pixel("a.png"));   // kept
  EXPECT_FALSE(blue_at_first_pixel("b.png"));  // dropped, read again: red
  EXPECT_EQ(images.bytes(), 2 * one);

  // An image larger than the whole budget is still drawn, alone.
  write_png("large.png", 200, 200, 0, 0, 1);
  cairo_surface_t* large = images.get("large.png", 200, 200);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(pixel_of(large, 0, 0), kBlue);
  // 160000 bytes, above the budget of 100000, and nothing else is left in the cache.
  EXPECT_EQ(images.bytes(), 200u * 200 * 4);
}

// --- Snapshots ---

class StagePngTest : public ::testing::Test {
 protected:
  // Cairo returns a surface in an error state, not null, when the file cannot be read, so the
  // status has to be checked before pixels are.
  Surface read(const std::string& path) { return Surface(cairo_image_surface_create_from_png(path.c_str())); }
  TempFolder folder_;
};

TEST_F(StagePngTest, WritesAWhiteStageBetweenBlackBars) {
  std::string path = folder_.file("stage.png");
  Shape red = box(ShapeType::Rect, 0, 0, 50, 50, 0xFF0000FF);
  ASSERT_TRUE(draw::write_stage_png([&](engine::Canvas& c) { c.draw_shape(red); }, 1000, 600, path,
                                   folder_.path().string()));
  Surface png = read(path);
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), 1000);
  EXPECT_EQ(pixel_of(png.get(), 50, 300), kBlack);
  // The bars are columns 0 to 99 and 900 to 999, so this and the samples at 900 and 100 sit right
  // on the borders. The red one is stage point (25, 25), moved by the offset of 100.
  EXPECT_EQ(pixel_of(png.get(), 99, 0), kBlack);
  EXPECT_EQ(pixel_of(png.get(), 950, 300), kBlack);
  EXPECT_EQ(pixel_of(png.get(), 900, 599), kBlack);
  EXPECT_EQ(pixel_of(png.get(), 500, 300), kWhite);
  EXPECT_EQ(pixel_of(png.get(), 100, 599), kWhite);
  EXPECT_EQ(pixel_of(png.get(), 125, 25), kRed);
}

TEST_F(StagePngTest, ReadsImagesFromTheRootFolder) {
  Surface blue(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
  cairo_t* cr = cairo_create(blue.get());
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::filesystem::create_directory(folder_.path() / "img");
  cairo_surface_write_to_png(blue.get(), folder_.file("img/blue.png").c_str());

  std::string path = folder_.file("stage.png");
  Shape s = box(ShapeType::Image, 0, 0, 100, 100, 0);
  // Relative to the root folder given as the last argument, not to the folder the test runs in.
  s.file = "img/blue.png";
  ASSERT_TRUE(draw::write_stage_png([&](engine::Canvas& c) { c.draw_shape(s); }, 800, 600, path,
                                   folder_.path().string()));
  EXPECT_EQ(pixel_of(read(path).get(), 50, 50), kBlue);
}

TEST_F(StagePngTest, FailsWhenThePngCannotBeMadeOrWritten) {
  auto nothing = [](engine::Canvas&) {};
  // Missing parent folders are not created: the write fails. The second call has a writable path
  // but a stage of no width, and it must not leave a file behind.
  EXPECT_FALSE(draw::write_stage_png(nothing, 800, 600, folder_.file("no/such/folder/stage.png"), ""));
  EXPECT_FALSE(draw::write_stage_png(nothing, 0, 600, folder_.file("stage.png"), ""));
  EXPECT_FALSE(std::filesystem::exists(folder_.file("stage.png")));
}

}  // namespace

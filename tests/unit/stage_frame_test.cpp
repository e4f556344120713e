// The stage drawn again only where it changed: a target kept up to date
// tile by tile holds, at every moment, the pixels of a full redraw; what did
// not change is not drawn; and the player's count of changes never misses
// one that the picture shows.
#include "draw/stage_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "draw/cairo_canvas.h"
#include "session/headless_session.h"
#include "shell/module_list.h"
#include "tests/unit/test_player.h"

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface make_surface(int w, int h) { return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)); }

// The number of pixels in which two targets of one size differ.
long differing_pixels(cairo_surface_t* a, cairo_surface_t* b) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  long n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(pa + y * stride + 4 * x, pb + y * stride + 4 * x, 3) != 0) ++n;
  return n;
}

// Keeps one target up to date frame by frame and compares it with a full
// redraw by a renderer that has drawn nothing before.
class Window {
 public:
  Window(int w, int h) : w_(w), h_(h), target_(make_surface(w, h)) {}

  std::vector<draw::PixelRect> update(const std::function<void(engine::Canvas&)>& paint) {
    return frame_.update(target_.get(), paint);
  }
  long differs_from_full_redraw(const std::function<void(engine::Canvas&)>& paint) {
    Surface full = make_surface(w_, h_);
    draw::StageFrame fresh(images_, texts_);
    fresh.update(full.get(), paint);
    return differing_pixels(target_.get(), full.get());
  }
  int tiles_drawn() const { return frame_.tiles_drawn(); }
  int tiles() const { return frame_.tiles(); }
  std::uint64_t segments_painted() const { return frame_.layer_segments_painted(); }
  cairo_surface_t* target() const { return target_.get(); }

 private:
  int w_, h_;
  Surface target_;
  draw::ImageCache images_{""};
  draw::TextLayoutCache texts_;
  draw::StageFrame frame_{images_, texts_};
};

// The stage drawn in one untiled pass, as a plain canvas draws it.
void draw_untiled(cairo_surface_t* target, draw::ImageCache& images, draw::TextLayoutCache& texts,
                  const std::function<void(engine::Canvas&)>& paint) {
  cairo_t* cr = cairo_create(target);
  draw::StageTransform t = draw::letterbox(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
  draw::paint_stage_background(cr, t);
  {
    draw::CairoCanvas canvas(cr, t, images, texts);
    paint(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

// The first pixel, as "x,y", where two targets of one size differ.
std::string first_difference(cairo_surface_t* a, cairo_surface_t* b) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(pa + y * stride + 4 * x, pb + y * stride + 4 * x, 3) != 0)
        return std::to_string(x) + "," + std::to_string(y);
  return "";
}

// A page of pieces, each a shape under a translation, drawn in order.
struct Piece {
  double x, y;
  engine::Shape shape;
  bool shown = true;
};

engine::Shape make_shape(int i, std::mt19937& rng) {
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  engine::Shape s;
  s.x = u(-10, 40), s.y = u(-10, 40), s.w = u(2, 160), s.h = u(2, 90);
  s.fill = (static_cast<engine::Color>(rng()) & 0xFFFFFF00) | (i % 4 ? 0xFF : 0x90);
  s.stroke = 0x203040FF, s.stroke_width = u(0.5, 5), s.radius = u(0, 12);
  switch (i % 6) {
    case 0: s.type = engine::ShapeType::Rect; break;
    case 1: s.type = engine::ShapeType::Ellipse; break;
    case 2: s.type = engine::ShapeType::Text, s.text = "Look, listen and say " + std::to_string(i), s.font_size = u(10, 36); break;
    case 3:
      s.type = engine::ShapeType::Polygon;
      s.points = {{0, 0}, {u(-60, 60), u(-60, 60)}, {u(-60, 60), u(-60, 60)}, {u(-20, 20), u(30, 70)}};
      break;
    case 4:
      s.type = engine::ShapeType::Line, s.stroke_width = u(1, 9);
      s.points = {{0, 0}, {u(-90, 90), u(-90, 90)}, {u(-90, 90), u(-90, 90)}};
      break;
    case 5:
      s.type = engine::ShapeType::Text, s.w = u(40, 200), s.h = u(20, 80), s.bold = true, s.font_size = u(10, 30);
      s.text = "Match the words to the pictures and say them";
      break;
  }
  return s;
}

// Random pages changed a little at a time, with the target sizes a window
// takes: at every step the target equals a full redraw.
TEST(StageFrame, KeptUpToDateTileByTileItEqualsAFullRedraw) {
  for (auto [w, h] : {std::pair{800, 600}, {1001, 777}, {1920, 1080}}) {
    std::mt19937 rng(w * 31 + h);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<Piece> page;
    for (int i = 0; i < 120; ++i) page.push_back({u(-20, 790), u(-20, 590), make_shape(i, rng)});
    std::vector<engine::Stroke> ink;
    auto paint = [&](engine::Canvas& c) {
      for (auto& p : page) {
        if (!p.shown) continue;
        c.push_translate(p.x, p.y);
        c.draw_shape(p.shape);
        c.pop();
      }
      for (auto& s : ink) c.draw_stroke(s);
    };
    Window window(w, h);
    window.update(paint);
    EXPECT_EQ(window.tiles_drawn(), window.tiles());
    for (int step = 0; step < 24; ++step) {
      Piece& p = page[rng() % page.size()];
      switch (step % 6) {
        case 0: p.x += u(-3, 3), p.y += u(-0.4, 0.4); break;
        case 1: p.shown = !p.shown; break;
        case 2: p.shape.fill ^= 0x55443300; break;
        case 3: {  // raised to the top
          Piece raised = p;
          page.erase(page.begin() + (&p - page.data()));
          page.push_back(raised);
          break;
        }
        case 4: {
          double x = u(0, 780), y = u(0, 580);
          ink.push_back({x, y, x + u(-40, 40), y + u(-40, 40), u(1, 8), 0xCC2222FF});
          break;
        }
        case 5: p.shape.text += "!"; p.shape.w += 0.5; break;
      }
      window.update(paint);
      ASSERT_EQ(window.differs_from_full_redraw(paint), 0) << w << "x" << h << " step " << step;
    }
    EXPECT_TRUE(window.update(paint).empty()) << "nothing changed";
    EXPECT_EQ(window.tiles_drawn(), 0);
  }
}

// A drawing layer between shapes, drawn on a segment a frame and then in
// great runs past the bound where it flattens its oldest segments: each
// segment is painted once, a frame adding one redraws a few tiles, and the
// window equals both a fresh stage frame and an untiled pass throughout,
// at the window's size and after a resize.
TEST(StageFrame, ADrawingLayerPaintsEachSegmentOnceAndDrawsAsAFreshOne) {
  engine::DrawingLayer layer;
  engine::Shape paper, card;
  paper.x = 20, paper.y = 20, paper.w = 760, paper.h = 560, paper.fill = 0xEEF5FBFF, paper.stroke = 0x2F6FB5FF;
  paper.stroke_width = 3, paper.radius = 12;
  card.x = 300, card.y = 200, card.w = 200, card.h = 120, card.fill = 0xFFFFFFC0, card.stroke = 0x333333FF;
  auto paint = [&](engine::Canvas& c) {
    c.draw_shape(paper);
    c.push_translate(10.5, 7.25);
    c.draw_layer(layer);
    c.pop();
    c.draw_shape(card);
  };
  long n = 0;
  auto scribble = [&](long count) {
    for (long end = n + count; n < end; ++n) {
      double x = 390 + 380 * std::sin(n * 0.0071), y = 300 + 290 * std::sin(n * 0.0113 + 0.5);
      layer.add({x, y, x + 3 * std::cos(n * 0.3), y + 3 * std::sin(n * 0.3), 1.0 + n % 5, n % 7 ? 0xCC2222FFu : 0x2244CC80u});
    }
  };
  auto agrees = [&](Window& window, int w, int h) {
    EXPECT_EQ(window.differs_from_full_redraw(paint), 0);
    draw::ImageCache images("");
    draw::TextLayoutCache texts;
    Surface untiled = make_surface(w, h);
    draw_untiled(untiled.get(), images, texts, paint);
    EXPECT_EQ(first_difference(window.target(), untiled.get()), "");
  };

  Window window(1001, 777);
  layer.add({0, 0, 780, 580, 1, 0x333333FF});  // the layer's box as large as it grows
  window.update(paint);
  for (int i = 0; i < 12; ++i) {
    scribble(1);
    std::uint64_t before = window.segments_painted();
    window.update(paint);
    EXPECT_EQ(window.segments_painted() - before, 1u);
    EXPECT_LE(window.tiles_drawn(), 4);
  }
  agrees(window, 1001, 777);
  layer.add({700, 590, 790, 640, 8, 0x118811FF});  // across the stage's edge into the bar
  window.update(paint);
  agrees(window, 1001, 777);

  while (layer.first_kept() < 2 * engine::DrawingLayer::kBatch) {
    scribble(7001);
    window.update(paint);
  }
  agrees(window, 1001, 777);
  scribble(1);
  window.update(paint);
  EXPECT_LE(window.tiles_drawn(), 4) << "after flattening, a segment still redraws a few tiles";
  agrees(window, 1001, 777);

  Window resized(640, 480);
  resized.update(paint);
  agrees(resized, 640, 480);
}

const char* kCourseModule = R"(
module: walk
root: main
classes:
  main:
    place:
      - {name: page, class: page}
      - {name: hint, class: hint, at: [700, 40]}
      - {name: btn, class: btn, at: [360, 520]}
      - {name: card, class: card, at: [80, 420]}
      - {name: pad, class: pad, at: [500, 380]}
    scripts:
      1: [stop, {wire: {control: card, event: press, handler: grab}}, {wire: {control: card, event: release, handler: drop}},
          {wire: {control: pad, event: press, handler: pen_down}}, {wire: {control: btn, event: click, handler: noop}},
          {wire_window: {event: move, handler: trace}}, {wire_window: {event: release, handler: pen_up}}]
    handlers:
      grab: [{start_drag: "@target"}]
      drop: [stop_drag]
      noop: []
      pen_down: [{set: {field: pen, value: true}}, {set: {field: py, number: 10}}, {move_to: {on: pad, x: 20, y: 10}}]
      pen_up: [{set: {field: pen, value: false}}]
      trace:
        - if: {flag: pen}
          then: [{line_to: {on: pad, x: 40, y: {field: py}, width: 4, color: "#cc2222"}}, {add_one: py}, {add_one: py}]
  page:
    picture:
      - {rect: [20, 20, 760, 340], fill: "#eef5fb", stroke: "#2f6fb5", width: 3, radius: 12}
      - {text: "Look, listen and say", box: [40, 30, 720, 60], size: 34, bold: true, color: "#1b2a4a"}
      - {text: "Miss Green says hello to Tom, Anna and Ben in the classroom.", box: [40, 100, 720, 80], size: 22}
      - {ellipse: [60, 200, 90, 90], fill: "#f4c9a0", stroke: "#8a5a2b", width: 2}
      - {ellipse: [200, 200, 90, 90], fill: "#f4c9a0", stroke: "#8a5a2b", width: 2}
      - {polygon: [[400, 200], [480, 290], [320, 290]], fill: "#e07b00"}
      - {line: [[520, 220], [600, 280], [700, 220]], stroke: "#333333", width: 5}
  hint:
    frames: 12
    picture: [{ellipse: [0, 0, 40, 40], stroke: "#e0a000", width: 4, frames: [1, 6]}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 80, 40], fill: "#2f6fb5", radius: 8}, {text: "Next", box: [0, 0, 80, 40], color: "#ffffff"}]
    over: [{rect: [-4, -4, 88, 48], fill: "#3f7fc5", radius: 10}, {text: "Next", box: [0, 0, 80, 40], color: "#ffffff"}]
    down: [{rect: [0, 0, 80, 40], fill: "#1f5fa5", radius: 8}, {text: "Next", box: [0, 0, 80, 40], color: "#dddddd"}]
  card:
    picture: [{rect: [0, 0, 100, 60], fill: "#ffffff", stroke: "#333333", width: 2}, {text: "apple", box: [0, 0, 100, 60], size: 20}]
  pad:
    picture: [{rect: [0, 0, 200, 120], fill: "#fafafa", stroke: "#999999"}]
)";

// A scripted walk over a course page with hovers, a press, a drag, lines
// drawn on a drawing layer and a blinking clip: after every step the window
// equals a full redraw; a step the player counts no change for changes no
// pixel; a blink redraws only a few tiles.
TEST(StageFrame, ScriptedWalkEqualsAFullRedrawAndCountsEveryChange) {
  enginetest::TestPlayer t;
  t.add("walk", kCourseModule);
  ASSERT_TRUE(t.load("walk"));
  auto paint = [&](engine::Canvas& c) { t.player.draw(c); };
  Window window(1280, 800);
  window.update(paint);

  auto changes = t.player.picture_changes();
  int steps = 0;
  auto step = [&](const std::string& what, const std::function<void()>& act) {
    SCOPED_TRACE(what + " (step " + std::to_string(++steps) + ")");
    act();
    bool counted = t.player.picture_changes() != changes;
    changes = t.player.picture_changes();
    auto rects = window.update(paint);
    if (!counted) {
      EXPECT_TRUE(rects.empty()) << "a change the player did not count";
    }
    EXPECT_EQ(window.differs_from_full_redraw(paint), 0);
    return window.tiles_drawn();
  };

  int hint_tiles = 0;
  for (int i = 0; i < 14; ++i) hint_tiles = std::max(hint_tiles, step("tick", [&] { t.tick(); }));
  EXPECT_GT(hint_tiles, 0);
  EXPECT_LE(hint_tiles, 4) << "the blink of a small clip redraws only the tiles around it";

  engine::Point btn = t.centre("btn");
  step("pointer over the button", [&] { t.player.pointer_move(btn.x, btn.y); });
  step("press", [&] { t.player.pointer_down(btn.x, btn.y); });
  step("release", [&] { t.player.pointer_up(btn.x, btn.y); });
  step("pointer away", [&] { t.player.pointer_move(790, 590); });
  step("pointer over nothing", [&] { t.player.pointer_move(10, 590); });

  engine::Point card = t.centre("card");
  step("grasp the card", [&] { t.player.pointer_down(card.x, card.y); });
  for (int i = 1; i <= 6; ++i)
    step("drag the card", [&] { t.player.pointer_move(card.x + 37 * i, card.y - 23.3 * i); });
  step("drop the card on the page", [&] { t.player.pointer_up(card.x + 222, card.y - 140); });

  engine::Point pad = t.centre("pad");
  step("pen down on the pad", [&] { t.player.pointer_down(pad.x, pad.y); });
  for (int i = 0; i < 5; ++i) step("trace", [&] { t.player.pointer_move(pad.x + i, pad.y + i); });
  step("pen up", [&] { t.player.pointer_up(pad.x + 4, pad.y + 4); });
  for (int i = 0; i < 14; ++i) step("tick", [&] { t.tick(); });
  EXPECT_EQ(t.at("pad").layer.revision(), 5u);
}

}  // namespace

namespace {

// Where an item recorded by a stage frame inks a pixel outside its box, as
// "x,y" in the target; empty when it keeps to its box. The item is drawn
// alone, moved by whole pixels onto a surface around its box.
std::string ink_outside_box(const draw::StageFrame::Item& item, const draw::StageTransform& t, draw::ImageCache& images,
                            draw::TextLayoutCache& texts) {
  constexpr int kAround = 24;
  const int x = item.x0 - kAround, y = item.y0 - kAround;
  const int w = item.x1 - item.x0 + 2 * kAround, h = item.y1 - item.y0 + 2 * kAround;
  Surface alone(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(alone.get());
  {
    draw::CairoCanvas canvas(cr, draw::StageTransform{t.scale, t.offset_x - x, t.offset_y - y}, images, texts);
    cairo_matrix_t m = item.transform;
    m.x0 -= x, m.y0 -= y;
    if (item.shape) canvas.draw_shape_at(m, *item.shape);
    else if (item.layer) canvas.draw_layer_at(m, *item.layer);
    else canvas.draw_stroke_at(m, item.stroke);
  }
  cairo_destroy(cr);
  cairo_surface_flush(alone.get());
  const unsigned char* p = cairo_image_surface_get_data(alone.get());
  const int stride = cairo_image_surface_get_stride(alone.get());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      bool inside = i >= kAround && j >= kAround && i < w - kAround && j < h - kAround;
      std::uint32_t pixel;
      std::memcpy(&pixel, p + j * stride + 4 * i, 4);
      if (!inside && pixel >> 24) return std::to_string(x + i) + "," + std::to_string(y + j);
    }
  return "";
}

// The course's own pages: the start screen and slide 1 of every module,
// drawn by a window kept up to date through partial updates (page after
// page, tick after tick), by a fresh stage frame, and in one untiled pass,
// are one picture; and each item the frame records inks nothing outside its
// box. The modules are shared out among a few runs of the test.
constexpr int kShares = 6;

class CoursePages : public ::testing::TestWithParam<int> {};

TEST_P(CoursePages, PartialTiledAndUntiledDrawingAgree) {
  constexpr int kW = 1280, kH = 720;  // a letterboxed stage at a scale that is no whole number
  session::HeadlessSession session(COURSE_BUILD_DIR);
  session.sound.set_virtual(2);
  draw::ImageCache images(COURSE_BUILD_DIR);
  draw::TextLayoutCache texts;
  draw::StageFrame window(images, texts);
  Surface kept = make_surface(kW, kH), tiled = make_surface(kW, kH), untiled = make_surface(kW, kH);
  auto paint = [&](engine::Canvas& c) { session.player.draw(c); };
  auto compare = [&](const std::string& page) {
    draw::StageFrame fresh(images, texts);
    fresh.update(tiled.get(), paint);
    draw_untiled(untiled.get(), images, texts, paint);
    EXPECT_EQ(first_difference(tiled.get(), untiled.get()), "") << page << ": tiled against untiled";
    EXPECT_EQ(first_difference(kept.get(), untiled.get()), "") << page << ": partial updates against untiled";
    draw::StageTransform t = draw::letterbox(kW, kH);
    for (const auto& item : fresh.drawn())
      ASSERT_EQ(ink_outside_box(item, t, images, texts), "") << page << ": " << (item.shape ? item.shape->text : "");
  };
  const auto& rows = shell::module_list();
  int pages = 0;
  for (size_t i = GetParam(); i < rows.size(); i += kShares) {
    const std::string& module = rows[i].module;
    ASSERT_TRUE(session.stage.show(module)) << module;
    window.update(kept.get(), paint);
    for (int tick = 0; tick < 12; ++tick) {
      session.player.tick();
      window.update(kept.get(), paint);
    }
    compare(module + ", start screen");
    ++pages;
    engine::Object* root = session.stage.module_root();
    if (!root || !session.player.jump(*root, "s1", true)) continue;  // a module of one page
    for (int tick = 0; tick < 12; ++tick) {
      session.player.tick();
      window.update(kept.get(), paint);
    }
    compare(module + ", slide 1");
    ++pages;
  }
  EXPECT_GT(pages, 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, CoursePages, ::testing::Range(0, kShares));

}  // namespace

/*
 * Draws one fixed, synthetic stage many times in two ways and prints the median time of each:
 * straight onto a Cairo context, and through a stage frame. Both ways paint through the same
 * function, onto the same surface, with the same image and text caches, so the ratio compares the
 * ways of drawing and not the content. The direct pass runs first and leaves the text cache filled
 * for the second. Warm-up frames in each loop are drawn but not counted.
 */
#include "bench/render.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "draw/cairo_canvas.h"
#include "draw/stage_frame.h"

namespace bench {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kShapes = 300, kStrokes = 50, kGroups = 30;
constexpr int kWarmUpFrames = 3, kTimedFrames = 30;

// A slide as busy as the heaviest lessons: cards, captions, shapes and lines
// spread over clips, and a drawing layer of strokes.
struct BusyStage {
  std::vector<engine::Picture> groups;  // each drawn inside its own translation
  std::vector<engine::Stroke> strokes;
};

// Everything about a shape follows from its index, so each run draws the same stage and figures
// can be compared between runs.
engine::Shape make_shape(int i) {
  engine::Shape s;
  // Multiplying before the remainder scatters neighbours within 140 by 100 units: shape 4 lands at
  // x = 148 % 140 = 8 and y = 92.
  double x = (i * 37) % 140, y = (i * 23) % 100;
  s.x = x, s.y = y, s.w = 60 + i % 40, s.h = 30 + i % 25;
  // The product wraps, and the mask then replaces its low byte: index 1 gives 0x9E3779FF.
  s.fill = ((static_cast<engine::Color>(i) * 0x9E3779B1u) & 0xFFFFFF00) | 0xFF;  // varied, opaque
  s.stroke = 0x202020FF;
  s.stroke_width = 2;
  switch (i % 6) {
    case 0: s.type = engine::ShapeType::Rect, s.radius = 8; break;
    case 1:
      s.type = engine::ShapeType::Text, s.text = "word " + std::to_string(i), s.font_size = 18;
      break;
    case 2: s.type = engine::ShapeType::Ellipse; break;
    case 3:
      s.type = engine::ShapeType::Text, s.bold = true, s.font_size = 14, s.w = 120;
      s.text = "Listen and say the words in the pictures";
      break;
    case 4:
      s.type = engine::ShapeType::Polygon;
      s.points = {{x, y}, {x + 50, y + 10}, {x + 30, y + 45}, {x + 5, y + 30}};
      break;
    case 5:
      s.type = engine::ShapeType::Line, s.stroke_width = 4;
      s.points = {{x, y}, {x + 40, y + 20}, {x + 80, y}};
      break;
  }
  return s;
}

BusyStage make_busy_stage() {
  BusyStage stage;
  stage.groups.resize(kGroups);
  // Each group gets ten shapes. As 30 is a multiple of 6, shapes that share a group also share
  // their kind: group 1 holds 1, 31, 61 and so on, all captions from case 1. Changing either
  // number changes this mix.
  for (int i = 0; i < kShapes; ++i) stage.groups[i % kGroups].push_back(make_shape(i));
  for (int i = 0; i < kStrokes; ++i) {
    double x = 20 + (i * 53) % 760, y = 20 + (i * 31) % 560;
    stage.strokes.push_back({x, y, x + 30, y + 12, 6, 0xCC2222FF});
  }
  return stage;
}

void paint_busy_stage(engine::Canvas& canvas, const BusyStage& stage) {
  for (size_t g = 0; g < stage.groups.size(); ++g) {
    // Groups stand six to a row; the whole-number division picks the row, so group 7 is moved by
    // (130, 115). The pop below must match this push, or the translations would add up.
    canvas.push_translate(static_cast<double>((g % 6) * 130), static_cast<double>((g / 6) * 115));
    for (const auto& shape : stage.groups[g]) canvas.draw_shape(shape);
    canvas.pop();
  }
  for (const auto& stroke : stage.strokes) canvas.draw_stroke(stroke);
}

void draw_busy_stage(cairo_t* cr, const draw::StageTransform& t, draw::ImageCache& images, draw::TextLayoutCache& texts,
                     const BusyStage& stage) {
  // The surface is reused, so the background has to cover the last frame before the shapes go on.
  draw::paint_stage_background(cr, t);
  draw::CairoCanvas canvas(cr, t, images, texts);
  paint_busy_stage(canvas, stage);
}

}  // namespace

void run_render_benchmarks(std::ostream& out) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  draw::StageTransform transform = draw::letterbox(kWidth, kHeight);
  draw::ImageCache images("");
  draw::TextLayoutCache texts;  // kept across frames, as a window keeps it
  BusyStage stage = make_busy_stage();

  std::vector<double> ms;
  for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
    auto start = Clock::now();
    draw_busy_stage(cr, transform, images, texts, stage);
    // Flushing inside the timed span makes drawing that Cairo still holds back count towards this
    // frame.
    cairo_surface_flush(surface);
    const double elapsed = ms_since(start);
    if (frame >= kWarmUpFrames) ms.push_back(elapsed);
  }
  // The same stage drawn whole by a stage frame, as a window draws a page
  // that changed everywhere.
  draw::StageFrame frame(images, texts);
  std::vector<double> tiled_ms;
  for (int f = 0; f < kWarmUpFrames + kTimedFrames; ++f) {
    // Marks every tile as due again; the stage never changes, so the timing would otherwise not be
    // that of a whole redraw.
    frame.invalidate();
    auto start = Clock::now();
    frame.update(surface, [&](engine::Canvas& c) { paint_busy_stage(c, stage); });
    const double elapsed = ms_since(start);
    if (f >= kWarmUpFrames) tiled_ms.push_back(elapsed);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  out << "render busy stage (" << kShapes << " shapes, " << kStrokes << " strokes) at " << kWidth << "x"
      << kHeight << ": " << median(ms) << " ms/frame (median of " << kTimedFrames << "); drawn whole by the stage frame: "
      << median(tiled_ms) << " ms/frame (" << median(tiled_ms) / median(ms) << "x the untiled pass)\n";
}

}  // namespace bench

/*
 * Measures drawing layers in two ways: the time of a frame that adds a segment to a pad, empty or
 * already full, and the time and memory of a module that redraws thousands of lines on each frame.
 * Both play a real player and draw it through a stage frame onto an image surface, without opening
 * a window. The pad benchmark drives the player with pointer events, while the line benchmark
 * generates a module whose scripts do the drawing.
 */
#include "bench/strokes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bench/memory_figures.h"
#include "bench/modules.h"
#include "bench/timing.h"
#include "draw/cairo_canvas.h"
#include "draw/stage_frame.h"
#include "engine/recording_sound.h"
#include "session/folder_host.h"
#include "session/headless_session.h"

namespace bench {
namespace {

constexpr const char* kPadModule = "u_10_less_3_4_se_a";  // slide 1 holds a tracing pad
constexpr int kScribbled = 18000, kTimedFrames = 96;

// Lets a unique_ptr own a Cairo surface, so it is released on every way out of a function.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A point of a scribble over the pad's writing area.
engine::Point scribble(long i) {
  // The path depends on the index alone, so runs with the same start see the same points. It stays
  // within x 170 to 630 and y 170 to 390, and the mixed frequencies keep it from simply retracing
  // one curve.
  return {400 + 230 * std::sin(i * 0.037) * std::cos(i * 0.0021), 280 + 110 * std::sin(i * 0.023 + 1)};
}

// The milliseconds of a frame that draws one more segment on the pad, after
// `before` segments: the pointer moves, the player ticks, the frame draws.
double pad_frame_ms(const std::filesystem::path& root, int w, int h, int before) {
  // Returns -1 when the module cannot be shown, has no root or has no slide s1; the caller tells
  // this apart from a time by its sign.
  session::HeadlessSession session(root);
  session.sound.set_virtual(2);
  if (!session.stage.show(kPadModule)) return -1;
  engine::Object* r = session.stage.module_root();
  if (!r || !session.player.jump(*r, "s1", true)) return -1;
  for (int i = 0; i < 48; ++i) session.player.tick();
  engine::Point at = scribble(0);
  session.player.pointer_move(at.x, at.y);
  session.player.pointer_down(at.x, at.y);
  // The timed loop goes on from this counter, so its frames extend the scribble instead of drawing
  // old points again. After 18,000 segments it starts at point 18,001; on an empty pad the loop
  // below does nothing and it starts at 1.
  long n = 1;
  for (; n <= before; ++n) {
    at = scribble(n);
    session.player.pointer_move(at.x, at.y);
  }
  draw::ImageCache images(root.string());
  draw::TextLayoutCache texts;
  draw::StageFrame frame(images, texts);
  Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  auto paint = [&](engine::Canvas& c) { session.player.draw(c); };
  // The first update fills the new target and is left untimed, so the timed frames measure what
  // one more segment costs.
  frame.update(target.get(), paint);
  std::vector<double> ms;
  for (int f = 0; f < kTimedFrames; ++f, ++n) {
    auto start = Clock::now();
    at = scribble(n);
    session.player.pointer_move(at.x, at.y);
    session.player.tick();
    frame.update(target.get(), paint);
    ms.push_back(ms_since(start));
  }
  return median(ms);
}

void bench_pad(const std::filesystem::path& root, std::ostream& out) {
  for (auto [w, h] : {std::pair{800, 600}, {1920, 1080}}) {
    double empty = pad_frame_ms(root, w, h, 0);
    if (empty < 0) {
      out << "tracing pad: no module " << kPadModule << " with a slide s1 in " << root.string() << "\n";
      return;
    }
    double full = pad_frame_ms(root, w, h, kScribbled);
    out << "tracing pad at " << w << "x" << h << ", a frame adding one segment: " << empty << " ms on an empty pad, "
        << full << " ms after " << kScribbled << " segments (" << full / empty << "x)\n";
  }
}

// A clip that draws `lines` lines on its drawing layer on every frame it
// plays: the same lines each time, over and over.
std::string lines_module(int lines) {
  std::ostringstream y;
  // Both frames call the same handler, so the loop asks for the full set of lines on whichever
  // frame it plays.
  y << "module: bench_lines\nroot: main\nclasses:\n  main:\n    frames: 2\n"
    << "    scripts: {1: [{call: scribble}], 2: [{call: scribble}]}\n    handlers:\n      scribble:\n";
  // A pen's path over the stage, a few units a segment.
  for (int i = 0; i < lines; ++i) {
    // The path swings between 40 and 760 across and between 40 and 560 down, which keeps it on the
    // stage.
    double x = 400 + 360 * std::sin(i * 0.0101), yy = 300 + 260 * std::sin(i * 0.0137 + 1);
    // The pen is first moved to the start, and line_to then goes to that same point, so the first
    // line has no length and the number of line_to steps is exactly `lines`.
    if (i == 0) y << "        - {move_to: {x: " << x << ", y: " << yy << "}}\n";
    y << "        - {line_to: {x: " << x << ", y: " << yy << ", width: 2, color: \"#cc2222\"}}\n";
  }
  return y.str();
}

void bench_line_loop(const std::filesystem::path& root, std::ostream& out) {
  constexpr int kLines = 5000, kTicks = 960, kW = 1920, kH = 1080;
  constexpr double kMostSeconds = 90;
  session::FolderHost host(root);
  engine::RecordingSound sound(nullptr);
  TextModuleSource source(lines_module(kLines));
  // Read after the module text is built but before the player exists, so the text counts as part
  // of the baseline.
  double before = resident_mib();
  {
    engine::Player player(sound, host, source);
    player.place(player.stage(), source.load("bench_lines"), "main", "bench", 0, 0);
    draw::ImageCache images(root.string());
    draw::TextLayoutCache texts;
    draw::StageFrame frame(images, texts);
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH));
    auto paint = [&](engine::Canvas& c) { player.draw(c); };
    double longest = 0, most_mib = 0;
    int ticks = 0;
    auto start = Clock::now();
    // Ends at the tick count or the time limit, whichever comes first. The limit is checked
    // between frames, so a slow frame is finished and may run past it; `ticks` then tells how many
    // were completed.
    for (; ticks < kTicks && ms_since(start) < kMostSeconds * 1000; ++ticks) {
      auto frame_start = Clock::now();
      player.tick();
      frame.update(target.get(), paint);
      longest = std::max(longest, ms_since(frame_start));
      // Memory is sampled on every 40th tick, after the frame's time is taken, so reading it never
      // lengthens the longest frame. It does count in the total time. One more sample after the
      // loop catches the final state.
      if (ticks % 40 == 0) most_mib = std::max(most_mib, resident_mib());
    }
    most_mib = std::max(most_mib, resident_mib());
    out << "a loop drawing " << kLines << " lines a frame at " << kW << "x" << kH << ": " << ticks << " of " << kTicks
        << " ticks in " << ms_since(start) / 1000 << " s, longest frame " << longest << " ms, resident "
        << most_mib << " MiB at most (" << before << " MiB before)\n";
  }
}

}  // namespace

void run_stroke_benchmarks(const std::filesystem::path& root, std::ostream& out) {
  bench_pad(root, out);
  bench_line_loop(root, out);
}

}  // namespace bench

/*
 * Runs the benchmarks one after another and writes their figures to one stream; the loading and
 * ticking figures are measured here, the rest by their own functions. Loading goes through a
 * headless session that shows and leaves modules by name, while ticking builds a player by hand
 * around a generated module text. Both take their times through median_ms().
 */
#include "bench/command.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "session/headless_session.h"
#include "bench/audio.h"
#include "bench/memory_figures.h"
#include "bench/modules.h"
#include "bench/open.h"
#include "bench/pictures.h"
#include "bench/raise_loop.h"
#include "bench/render.h"
#include "bench/strokes.h"
#include "bench/texts.h"
#include "bench/timing.h"
#include "bench/window.h"
#include "draw/cairo_canvas.h"
#include "engine/file_module_source.h"
#include "engine/module_reader.h"

namespace bench {

namespace {

// Times each call by itself and takes the median, so one slow run does not set the figure.
// Whatever state a call leaves behind is what the next one starts from.
template <typename F>
double median_ms(int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    f();
    t.push_back(ms_since(start));
  }
  return median(std::move(t));
}

void bench_loading(const std::filesystem::path& root, std::ostream& out) {
  auto files = module_texts(root);
  // Largest first, as files.front() is the module measured alone below.
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.text.size() > b.text.size(); });
  if (files.empty()) {
    out << "load: no module files in " << (root / engine::kContentFolder).string() << "\n";
    return;
  }
  session::HeadlessSession session(root);
  session.sound.set_virtual(2);
  double total_load = 0;
  for (auto& f : files) {
    // The first of the five runs is the module's first show by name in this session; the median
    // keeps it from setting the figure.
    total_load += median_ms(5, [&] {
      session.stage.show(f.name);
      session.stage.leave();
    });
  }
  auto& big = files.front();
  double warm = median_ms(15, [&] {
    session.stage.show(big.name);
    session.stage.leave();
  });
  out << "load and first frame, largest module (" << big.name << ", " << big.text.size() / 1024
      << " KiB), its file read again unchanged: " << warm << " ms\n";
  out << "load and first frame, all " << files.size() << " modules, each read once before: " << total_load << " ms\n";

  {
    session::HeadlessSession fresh(root);  // its definitions are not read yet
    fresh.sound.set_virtual(2);
    // Where there is no heap figure every reading is 0, and both differences print as 0 KiB.
    double before = heap_in_use_mib().value_or(0);
    fresh.stage.show(big.name);
    double placed = heap_in_use_mib().value_or(0);
    // 240 frames of 41.7 ms are ten seconds.
    for (int i = 0; i < 240; ++i) fresh.player.tick();
    double later = heap_in_use_mib().value_or(0);
    out << "memory of the placed module " << big.name << ": " << static_cast<long>((placed - before) * 1024)
        << " KiB of heap for its definitions and first frame; " << static_cast<long>((later - before) * 1024)
        << " KiB after ten seconds of play\n";
    fresh.stage.leave();
  }
  // The timed runs ended with leave(), so the module is shown again before its root is asked for.
  session.stage.show(big.name);

  // The heaviest slide: the label whose frame costs most to tick and render.
  engine::Object* root_clip = session.stage.module_root();
  if (root_clip) {
    double worst_tick = 0, worst_render = 0;
    std::string worst_label;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    cairo_t* cr = cairo_create(surface);
    // Both caches serve all the labels and runs, so the renders after the first can find them
    // filled.
    draw::ImageCache images(root.string());
    draw::TextLayoutCache texts;
    // A copy, since the loop shows the module again and may replace the object the labels were
    // reached through.
    auto labels = root_clip->def->labels;
    for (auto& [label, frame] : labels) {
      // Shown afresh for each label, so the ticks timed for one do not carry over into the next.
      session.stage.show(big.name);
      engine::Object* r = session.stage.module_root();
      if (!r || !session.player.jump(*r, label, true)) continue;
      double tick = median_ms(9, [&] { session.player.tick(); });
      draw::StageTransform t = draw::letterbox(1920, 1080);
      // Timed after the nine ticks, so it draws the state they left, not the label's frame as
      // first reached.
      double render = median_ms(5, [&] {
        draw::paint_stage_background(cr, t);
        draw::CairoCanvas canvas(cr, t, images, texts);
        session.player.draw(canvas);
      });
      // The sum decides: 3 ms of tick with 9 of render beats 5 with 6, so neither printed figure
      // need be the largest of its kind.
      if (tick + render > worst_tick + worst_render) worst_tick = tick, worst_render = render, worst_label = label;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    out << "heaviest slide of " << big.name << " (" << worst_label << "): tick " << worst_tick
        << " ms, render at 1920x1080 " << worst_render << " ms (frame: 41.7 ms)\n";
  }
  session.stage.leave();
}

// A module of many playing clips, each with children and a frame script.
std::string many_clips_module(int clips) {
  std::ostringstream y;
  y << "module: bench_many\nroot: main\nclasses:\n  main:\n    frames: 2\n    place:\n";
  // Forty clips to a row, 20 apart: clip 85 is in column 5 of row 2, at [100, 40].
  for (int i = 0; i < clips; ++i)
    y << "      - {name: c" << i << ", class: spinner, at: [" << (i % 40) * 20 << ", " << (i / 40) * 20 << "]}\n";
  // The two dots share out the 24 frames, so a spinner has one child at a time and 800 clips make
  // 1600 objects. The script on frame 18 moves dot2, which is there only from frame 13.
  y << "  spinner:\n    frames: 24\n    picture: [{rect: [0, 0, 16, 16], fill: \"#336699\"}]\n"
    << "    place:\n      - {name: dot, class: dot, frames: [1, 12]}\n      - {name: dot2, class: dot, frames: [13, 24]}\n"
    << "    scripts:\n      6: [{add_one: n}]\n      18: [{set_position: {on: dot2, x: 4, y: 4}}]\n"
    << "  dot:\n    picture: [{ellipse: [0, 0, 6, 6], fill: \"#ff0000\"}]\n";
  return y.str();
}

void bench_ticking(const std::filesystem::path& root, std::ostream& out) {
  const int clips = 800;
  session::FolderHost host(root);
  engine::RecordingSound sound(nullptr);
  TextModuleSource source(many_clips_module(clips));
  engine::Player player(sound, host, source);
  auto module = source.load("bench_many");
  player.place(player.stage(), module, "main", "bench", 0, 0);
  // One full round of the spinner before the clock starts, so the first placing of either dot
  // stays out of the figure.
  for (int i = 0; i < 24; ++i) player.tick();
  double tick = median_ms(101, [&] { player.tick(); });
  out << "tick of " << clips << " playing clips (" << clips * 2 << " objects): " << tick << " ms ("
      << tick / 41.7 * 100 << "% of a 41.7 ms frame)\n";
}

}  // namespace

// A folder without modules is reported in the text by the cold open and loading benchmarks; the
// result is 0 all the same.
int run_benchmarks(const std::filesystem::path& root, std::ostream& out) {
  bench_cold_open(root, out);
  bench_loading(root, out);
  bench_ticking(root, out);
  run_render_benchmarks(out);
  run_stroke_benchmarks(root, out);
  run_picture_benchmarks(out);
  run_text_benchmarks(out);
  run_window_benchmarks(root, out);
  run_raise_benchmarks(root, out);
  run_audio_benchmarks(out);
  return 0;
}

}  // namespace bench

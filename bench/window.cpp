/*
 * Plays modules in a real window on SDL's off-screen driver and prints the processor time this
 * takes, for a still slide, a page with one small moving clip and a page that changes everywhere.
 * run_window does the measuring for all of them and is also open to other benchmarks; it needs the
 * video subsystem up, which an OffscreenVideo object provides for as long as it lives. The fully
 * changing page is then also drawn without a window, tiled and untiled, to show what tiling costs.
 */
#include "bench/window.h"
#include "bench/modules.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <sstream>

#include "app/desktop_window.h"
#include "session/folder_host.h"
#include "session/headless_session.h"
#include "bench/timing.h"
#include "draw/cairo_canvas.h"
#include "engine/module_reader.h"
#include "engine/recording_sound.h"

namespace bench {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr const char* kStillModule = "u_1_less_1_3_se_a";

// Counts the time of all threads of the process, so a share worked out from it can pass 100% of
// one core. Only the difference of two readings is of use.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

// Returns a default WindowRun if the window does not open. The player keeps the state the run
// leaves it in, so callers can go on measuring with it.
WindowRun run_window(engine::Player& player, draw::ImageCache& images, double seconds) {
  WindowRun run;
  app::DesktopWindow window;
  if (!window.open("bench", kWidth, kHeight)) return run;
  double cpu_start = 0;
  long long frames_start = 0, tiles_start = 0;
  Clock::time_point start;
  bool started = false;
  // The window asks this function whether to stop. Its first call only records the starting
  // figures, which keeps opening the window and drawing the first frame out of the result; later
  // calls end the run once `seconds` have passed.
  window.run(player, images, [&] {
    auto now = Clock::now();
    if (!started) {  // the first frame is drawn: the still picture starts here
      started = true;
      start = now;
      cpu_start = cpu_seconds();
      frames_start = window.frames_shown();
      tiles_start = window.tiles_drawn();
      return false;
    }
    return std::chrono::duration<double>(now - start).count() >= seconds;
  });
  // Divides by the time asked for, not the time measured: 0.5 s of CPU in a run of 10 s gives 5%.
  run.cpu_percent = (cpu_seconds() - cpu_start) / seconds * 100;
  run.frames = window.frames_shown() - frames_start;
  run.tiles = window.tiles_drawn() - tiles_start;
  return run;
}

namespace {

int tiles_in_window() {
  int w = draw::StageFrame::kTileWidth, h = draw::StageFrame::kTileHeight;
  // Both divisions round up, since a partly covered tile at the edge counts too: a tile width of
  // 500 would give (1920 + 499) / 500 = 4 columns.
  return ((kWidth + w - 1) / w) * ((kHeight + h - 1) / h);
}

void bench_still_slide(const std::filesystem::path& root, std::ostream& out) {
  session::HeadlessSession session(root);
  session.sound.set_virtual(2);
  session.stage.show(kStillModule);
  engine::Object* r = session.stage.module_root();
  // Null if the module has no root or the root has no such child, so one check below covers both.
  engine::Object* start = r ? r->child("start") : nullptr;
  if (!start) {
    out << "window, still slide: no module " << kStillModule << " in " << root.string() << "\n";
    return;
  }
  // Presses and releases at the middle of the control's bounds, taken from the player so that the
  // click follows the layout.
  engine::Rect b = session.player.bounds(*start);
  session.player.pointer_down(b.x + b.w / 2, b.y + b.h / 2);
  session.player.pointer_up(b.x + b.w / 2, b.y + b.h / 2);
  session.player.pointer_move(790, 450);  // away from every control
  // Plays five seconds' worth of ticks before the window opens, so what the click sets off in that
  // time is not measured.
  for (int i = 0; i < 5 * engine::Player::kFrameRate; ++i) session.player.tick();
  draw::ImageCache images(root.string());
  WindowRun run = run_window(session.player, images, 10);
  out << "window at " << kWidth << "x" << kHeight << ", still slide 1 of " << kStillModule << " for 10 s: "
      << run.cpu_percent << "% of one core (" << run.frames << " frames drawn)\n";
}

// A page as full as the busiest lessons: a heading, a paragraph and a grid
// of cards, each with a picture and a caption, and on top one small clip
// that looks different on each of its frames; with `whole`, the paper of
// the page under everything changes colour every frame.
std::string page_module(bool whole) {
  std::ostringstream y;
  y << "module: bench_page\nroot: main\nclasses:\n  main:\n    place:\n"
    << "      - {name: page, class: page}\n"
    << "      - {name: spot, class: spot, at: [700, 40]}\n";
  y << "  page:\n    frames: 2\n    picture:\n"
    << "      - {rect: [10, 10, 780, 580], fill: \"#eef5fb\", stroke: \"#2f6fb5\", width: 3, radius: 12}\n";
  // Lies exactly over the first rectangle but only on frame 2, so the two-frame loop alternates
  // the colours. It is listed before the texts to stay beneath them. Without it, both frames of
  // the page look the same.
  if (whole) y << "      - {rect: [10, 10, 780, 580], fill: \"#fbf5ee\", stroke: \"#2f6fb5\", width: 3, radius: 12, frames: [2, 2]}\n";
  y << "      - {text: \"Look, listen and say\", box: [20, 16, 760, 44], size: 32, bold: true, color: \"#1b2a4a\"}\n"
    << "      - {text: \"Match each word to its picture, then say the words in the order you hear them.\","
       " box: [20, 60, 760, 40], size: 18}\n";
  y << "    place:\n";
  // Six cards to a row, 128 units apart across and 118 down: card 7 stands at [152, 228]. A card
  // is 116 by 108, so neighbours do not touch.
  for (int i = 0; i < 24; ++i)
    y << "      - {name: card" << i << ", class: card, frames: [1, 2], at: [" << 24 + (i % 6) * 128 << ", "
      << 110 + (i / 6) * 118 << "]}\n";
  y << "  card:\n    picture:\n"
    << "      - {rect: [0, 0, 116, 108], fill: \"#ffffff\", stroke: \"#333333\", width: 2, radius: 8}\n"
    << "      - {ellipse: [34, 8, 48, 48], fill: \"#f4c9a0\", stroke: \"#8a5a2b\", width: 2}\n"
    << "      - {polygon: [[20, 70], [58, 56], [96, 70]], fill: \"#e07b00\"}\n"
    << "      - {line: [[10, 76], [58, 82], [106, 76]], stroke: \"#2f6fb5\", width: 3}\n"
    << "      - {text: \"apple tree\", box: [4, 80, 108, 26], size: 16, bold: true}\n";
  y << "  spot:\n    frames: 24\n    picture:\n";
  // The ring grows by half a unit a frame while its corner moves back by a quarter, so its centre
  // stays at (20, 20): frame 4 gives [11, 11, 18, 18] and frame 24 gives [6, 6, 28, 28].
  for (int f = 1; f <= 24; ++f)
    y << "      - {ellipse: [" << 12 - f / 4.0 << ", " << 12 - f / 4.0 << ", " << 16 + f / 2.0 << ", " << 16 + f / 2.0
      << "], stroke: \"#e0a000\", width: 4, frames: [" << f << ", " << f << "]}\n";
  return y.str();
}

// The page drawn whole, untiled, as every frame was drawn before the
// window drew only what changed; or by a stage frame drawing every tile, as
// the window draws a page that changed everywhere. The best of a dozen.
double whole_page_ms(engine::Player& player, draw::ImageCache& images, bool tiled) {
  // The player does not tick here, so all twelve passes draw the same picture. Taking the smallest
  // time leaves out the first pass's text layout, as the text cache starts empty on each call.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  draw::TextLayoutCache texts;
  draw::StageFrame frame(images, texts);
  draw::StageTransform t = draw::letterbox(kWidth, kHeight);
  double best = 1e9;
  for (int i = 0; i < 12; ++i) {
    auto start = Clock::now();
    if (tiled) {
      frame.invalidate();
      frame.update(surface, [&](engine::Canvas& c) { player.draw(c); });
    } else {
      // The untiled pass has to paint the background itself, over what the previous pass left on
      // the surface.
      draw::paint_stage_background(cr, t);
      draw::CairoCanvas canvas(cr, t, images, texts);
      player.draw(canvas);
    }
    cairo_surface_flush(surface);
    best = std::min(best, ms_since(start));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return best;
}

void bench_page(const std::filesystem::path& root, bool whole, std::ostream& out) {
  session::FolderHost host(root);
  engine::RecordingSound sound(nullptr);
  TextModuleSource source(page_module(whole));
  engine::Player player(sound, host, source);
  player.place(player.stage(), source.load("bench_page"), "main", "bench", 0, 0);
  player.pointer_move(790, 590);
  draw::ImageCache images(root.string());
  WindowRun run = run_window(player, images, 5);
  // CPU time a frame: 50% over 5 s is 2.5 s, which over 100 frames is 25 ms. The 5 must match the
  // seconds given to run_window above. A run without frames gives 0 instead of a division by zero.
  double frame_ms = run.frames ? run.cpu_percent / 100 * 5 / run.frames * 1000 : 0;
  if (whole) {
    // Both passes draw the state in which the window run left the player, using the image cache
    // that run has already filled.
    double tiled = whole_page_ms(player, images, true), untiled = whole_page_ms(player, images, false);
    out << "window at " << kWidth << "x" << kHeight << ", a full page drawn whole every frame: "
        << run.cpu_percent << "% of one core, " << frame_ms << " ms of CPU a frame (" << run.frames
        << " frames); the page drawn whole tiled: " << tiled << " ms, in one untiled pass: " << untiled << " ms ("
        << (untiled > 0 ? tiled / untiled : 0) << "x)\n";
  } else {
    out << "window at " << kWidth << "x" << kHeight << ", one small clip changing every frame over a full page: "
        << run.cpu_percent << "% of one core, " << frame_ms << " ms of CPU a frame (" << run.frames << " frames, "
        << (run.frames ? static_cast<double>(run.tiles) / run.frames : 0) << " of " << tiles_in_window()
        << " tiles drawn a frame)\n";
  }
}

}  // namespace

// The hint must be set before the subsystem starts, because SDL chooses its driver then; the comma
// operator keeps that order inside the initialiser. `open` records whether the start succeeded.
OffscreenVideo::OffscreenVideo(const char* what, std::ostream& out)
    : open((SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"), SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)) {
  if (!open) out << what << ": no off-screen window (" << SDL_GetError() << ")\n";
}

// Only a successful start is undone, since SDL counts the starts and stops of a subsystem.
OffscreenVideo::~OffscreenVideo() {
  if (open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void run_window_benchmarks(const std::filesystem::path& root, std::ostream& out) {
  // Lives until the function returns, so each window opened by the benchmarks below is gone before
  // the video subsystem stops.
  OffscreenVideo video("window", out);
  if (!video.open) return;
  bench_still_slide(root, out);
  bench_page(root, false, out);
  bench_page(root, true, out);
}

}  // namespace bench

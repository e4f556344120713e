/*
 * Generates the text of a module whose scripts repeat one step tens of thousands of times, plays
 * it, and prints what the step costs as raise and as show. Each measurement builds its own host,
 * source and player, times ticks headless first, then hands the same player to a window. The
 * window half needs the video subsystem, so that is opened first, and nothing is measured if it
 * fails to open.
 */
#include "bench/raise_loop.h"

#include <sstream>
#include <string>

#include "bench/modules.h"
#include "bench/timing.h"
#include "bench/window.h"
#include "draw/image_cache.h"
#include "engine/recording_sound.h"
#include "session/folder_host.h"

namespace bench {

namespace {

constexpr int kChildren = 100'000;
constexpr int kStepsPerFrame = 50'000;
constexpr int kTimedFrames = 24;
constexpr double kWindowSeconds = 3;

// Frame 1 raises (or shows) the first child again and again, frame 2 the
// second; each frame's first raise moves a child, the rest find it on top.
std::string loop_module(const std::string& step, bool shared_name) {
  auto name = [&](int i) { return shared_name ? std::string("c") : "c" + std::to_string(i); };
  std::ostringstream y;
  y << "module: bench_raise\nroot: main\nclasses:\n  main:\n    frames: 2\n    place:\n";
  // Children stand in rows of 400, two units apart: child 401 gets the position [2, 2].
  for (int i = 0; i < kChildren; ++i)
    y << "      - {name: " << name(i) << ", class: k, at: [" << i % 400 * 2 << ", " << i / 400 * 2 << "]}\n";
  y << "    scripts:\n";
  for (int frame : {1, 2}) {
    y << "      " << frame << ": [";
    // Frame 1 names c0 and frame 2 names c1; with a shared name both frames say c.
    for (int i = 0; i < kStepsPerFrame; ++i) y << (i ? ", " : "") << "{" << step << ": " << name(frame - 1) << "}";
    y << "]\n";
  }
  y << "  k:\n    picture: [{rect: [0, 0, 2, 2], fill: \"#336699\"}]\n";
  return y.str();
}

struct Cost {
  double headless_ms = 0;  // a frame
  double window_ms = 0;    // of CPU a tick: the window may draw fewer frames than it ticks
};

Cost loop_cost(const std::filesystem::path& root, const std::string& step, bool shared_name) {
  session::FolderHost host(root);
  engine::RecordingSound sound(nullptr);
  TextModuleSource source(loop_module(step, shared_name));
  engine::Player player(sound, host, source);
  player.place(player.stage(), source.load("bench_raise"), "main", "bench", 0, 0);
  // These ticks run before the clock starts, so the cost of starting up stays out of the headless
  // figure.
  for (int i = 0; i < 4; ++i) player.tick();
  Cost cost;
  const auto start = Clock::now();
  for (int i = 0; i < kTimedFrames; ++i) player.tick();
  cost.headless_ms = ms_since(start) / kTimedFrames;
  draw::ImageCache images(root.string());
  // Taken as a difference, since the player has already ticked headless by now.
  const long long ticks_before = player.ticks();
  WindowRun run = run_window(player, images, kWindowSeconds);
  // Turns a share of one core back into CPU time a tick: 50% over 3 s is 1.5 s, which over 60
  // ticks is 25 ms. With no ticks the figure stays 0, and the report prints a ratio of 0 if that
  // happens to show.
  if (long long ticks = player.ticks() - ticks_before; ticks > 0)
    cost.window_ms = run.cpu_percent / 100 * kWindowSeconds / static_cast<double>(ticks) * 1000;
  return cost;
}

}  // namespace

void run_raise_benchmarks(const std::filesystem::path& root, std::ostream& out) {
  OffscreenVideo video("raise loop", out);
  if (!video.open) return;
  for (bool shared : {false, true}) {
    const Cost raise = loop_cost(root, "raise", shared);
    const Cost show = loop_cost(root, "show", shared);
    out << "raise loop, " << kStepsPerFrame << " raises a frame among " << kChildren << " children"
        << (shared ? " of one name" : "") << ": headless " << raise.headless_ms << " ms a frame against "
        << show.headless_ms << " ms with show (" << raise.headless_ms / show.headless_ms << "x); in the window "
        << raise.window_ms << " ms of CPU a tick against " << show.window_ms << " ms ("
        << (show.window_ms > 0 ? raise.window_ms / show.window_ms : 0) << "x)\n";
  }
}

}  // namespace bench

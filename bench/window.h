// Benchmarks of the desktop window's own path (tick, drawing of what
// changed, sending it to the window), in an off-screen window, printed as
// figures.
#pragma once
#include <filesystem>
#include <ostream>

namespace draw {
class ImageCache;
}
namespace engine {
class Player;
}

namespace bench {

struct WindowRun {
  double cpu_percent = 0;  // of one core
  long long frames = 0, tiles = 0;
};

// SDL's video on its off-screen driver, for as long as this lives: the
// same window, drawing and main loop, with no display needed. When it cannot
// open, it says so after `what` on `out`, and `open` is false.
class OffscreenVideo {
 public:
  OffscreenVideo(const char* what, std::ostream& out);
  ~OffscreenVideo();
  OffscreenVideo(const OffscreenVideo&) = delete;
  OffscreenVideo& operator=(const OffscreenVideo&) = delete;
  const bool open;
};

// Runs the window's main loop on the player for `seconds`, from its first
// frame on, in a window at 1920x1080 (off-screen once the benchmarks have
// set the video driver), and measures the CPU time the process spent
// meanwhile.
WindowRun run_window(engine::Player& player, draw::ImageCache& images, double seconds);

// CPU time of a still slide over 10 s, of a page with one small clip that
// moves every frame, and of a page that changes whole every frame, all at
// 1920x1080.
void run_window_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

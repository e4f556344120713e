// Benchmarks of the desktop window's own path (tick, drawing of what
// changed, sending it to the window), in an off-screen window, printed as
// figures.
#pragma once
#include <filesystem>
#include <ostream>

namespace bench {

// CPU time of a still slide over 10 s, of a page with one small clip that
// moves every frame, and of a page that changes whole every frame, all at
// 1920x1080.
void run_window_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

// Render-time benchmark of the Cairo canvas, printed as figures.
#pragma once
#include <ostream>

namespace bench {

// Times a busy full stage drawn at 1920x1080 on an image surface and prints
// the median milliseconds per frame.
void run_render_benchmarks(std::ostream& out);

}  // namespace bench

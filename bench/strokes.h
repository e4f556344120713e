// Benchmarks of drawing layers: a frame that adds one segment to a pad
// scribbled on for minutes, and a frame loop that draws thousands of lines
// a frame, as the window draws them.
#pragma once
#include <filesystem>
#include <ostream>

namespace bench {

void run_stroke_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

// Benchmarks of pages of pictures, printed as figures: large pictures shown
// in a full-screen window and in snapshots, one picture in many shapes,
// many large pictures in small boxes under something moving, and a file
// that is mostly text chunks beside an honest one of its size.
#pragma once
#include <ostream>

namespace bench {

void run_picture_benchmarks(std::ostream& out);

}  // namespace bench

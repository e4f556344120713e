// What texts cost to draw, printed as figures: pages whose texts are within
// every bound but large, tiny, heavy with marks or in scripts the course's
// fonts lack, each against a page of plain words like it.
#pragma once
#include <ostream>

namespace bench {

void run_text_benchmarks(std::ostream& out);

}  // namespace bench

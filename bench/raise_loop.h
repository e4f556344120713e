// What a raise costs against a show: a two-frame loop that raises one of
// 100,000 children 50,000 times a frame, and the same loop with show,
// headless and in an off-screen window, for names of one child each and for
// one name that every child shares; printed as figures.
#pragma once
#include <filesystem>
#include <ostream>

namespace bench {

void run_raise_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

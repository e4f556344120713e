// `course bench`: the benchmarks, printed as figures.
#pragma once
#include <filesystem>
#include <ostream>

namespace app {

int run_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace app

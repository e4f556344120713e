// `course bench`: the benchmarks, printed as figures.
#pragma once
#include <filesystem>
#include <ostream>

namespace bench {

int run_benchmarks(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

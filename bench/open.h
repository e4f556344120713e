// The cost of opening a module the program has not read yet (reading,
// parsing, expanding its kinds and arriving at its first frame), beside the
// floor: a bare event parse of the same bytes.
#pragma once
#include <filesystem>
#include <ostream>

namespace bench {

void bench_cold_open(const std::filesystem::path& root, std::ostream& out);

}  // namespace bench

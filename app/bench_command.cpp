/*
 * Prints a fixed line and returns 0, whatever folder it is given.
 */
#include "app/bench_command.h"

namespace app {

int run_benchmarks(const std::filesystem::path& root, std::ostream& out) {
  out << "no benchmarks yet\n";
  return 0;
}

}  // namespace app

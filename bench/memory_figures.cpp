/*
 * Reads the process's memory from the kernel and the allocator, in MiB.
 */
#include "bench/memory_figures.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace bench {

double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  // statm counts pages; a failed read leaves 0.
  long pages_total = 0, pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::optional<double> heap_in_use_mib() {
#ifdef __GLIBC__
  const struct mallinfo2 info = mallinfo2();
  // hblkhd adds the large blocks mapped outside the arenas.
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return std::nullopt;
#endif
}

}  // namespace bench

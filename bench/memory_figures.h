// Memory figures for the benchmarks.
#pragma once
#include <optional>

namespace bench {

// The process's resident size.
double resident_mib();

// Bytes the heap has handed out and not yet taken back, where the C library
// can tell: unlike the resident size, it falls as soon as memory is freed.
std::optional<double> heap_in_use_mib();

}  // namespace bench

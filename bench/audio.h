// Benchmarks of the desktop audio path, printed as figures: how soon a
// playback sounds, what play() costs its caller, memory per playback of a
// long file and around many overlapping playbacks. They need no sound card and no files.
#pragma once
#include <functional>
#include <optional>
#include <ostream>

namespace bench {

// How the caller reads the process's memory, in MiB: its resident size, and
// the heap in use where the C library can tell.
struct MemoryProbe {
  std::function<double()> resident_mib;
  std::function<std::optional<double>()> heap_in_use_mib;
};

void run_audio_benchmarks(const MemoryProbe& memory, std::ostream& out);

}  // namespace bench

// Benchmarks of the desktop audio path, printed as figures: how soon a
// playback sounds, what play() costs its caller, memory per playback of a
// long file and around many overlapping playbacks. They need no sound card and no files.
#pragma once
#include <ostream>

namespace bench {

void run_audio_benchmarks(std::ostream& out);

}  // namespace bench

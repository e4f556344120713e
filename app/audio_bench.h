// Benchmarks of the desktop audio path, printed as figures: how soon a
// playback sounds, what play() costs its caller, and memory around many
// overlapping playbacks. They need no sound card and no files.
#pragma once
#include <ostream>

namespace app {

void run_audio_benchmarks(std::ostream& out);

}  // namespace app

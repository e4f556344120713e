// A run of a timeline's frames, first to last, both held: where a child is
// placed, where a shape shows.
#pragma once

namespace engine {

// The last frame of a run that goes on to the end of its timeline, however
// long the timeline is.
inline constexpr int kToEnd = 1'000'000;

struct FrameRun {
  int from = 1, to = kToEnd;
  bool holds(int frame) const { return frame >= from && frame <= to; }
};

}  // namespace engine

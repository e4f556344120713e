// A run of a timeline's frames, first to last, both held: where a child is
// placed, where a shape shows.
#pragma once

namespace engine {

// The longest timeline a class may have.
inline constexpr int kMaxFrames = 100'000;

// The last frame of a run that goes on to the end of its timeline, however
// long the timeline is: no timeline is longer than kMaxFrames.
inline constexpr int kToEnd = kMaxFrames;

struct FrameRun {
  int from = 1, to = kToEnd;
  bool holds(int frame) const { return frame >= from && frame <= to; }
};

// The run of every frame of a timeline.
inline constexpr FrameRun kEveryFrame{1, kToEnd};

}  // namespace engine

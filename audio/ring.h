// A single-producer, single-consumer ring of stereo frames in the output
// format. The decoder thread writes, the audio callback reads; neither ever
// waits for the other or allocates.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

namespace audio {

class SampleRing {
 public:
  // Holds at least `min_frames` frames (rounded up to a power of two).
  explicit SampleRing(std::size_t min_frames);

  std::size_t capacity() const { return capacity_; }

  // Producer side. Copies as many of `count` frames as fit; returns how many.
  std::size_t free_frames() const;
  std::size_t write(const float* frames, std::size_t count);

  // Consumer side. Adds up to `count` ready frames into `out` (summing, not
  // overwriting) and consumes them; returns how many.
  std::size_t ready_frames() const;
  std::size_t add_to(float* out, std::size_t count);

 private:
  std::size_t capacity_;  // in frames
  std::size_t mask_;
  std::unique_ptr<float[]> samples_;
  // Monotonic frame counters; their difference is the fill level.
  alignas(64) std::atomic<std::size_t> written_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
};

}  // namespace audio

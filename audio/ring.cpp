/*
 * Moves interleaved float frames through a buffer addressed by two running counters, which are
 * masked only when a sample is touched. Each side loads its own counter relaxed and the other
 * side's with acquire, and publishes its progress with a release store once it is done with the
 * samples.
 */
#include "audio/ring.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "audio/format.h"

namespace audio {

// A minimum of 1000 gives 1024 frames and a mask of 1023. Both later members read capacity_, so it
// must stay declared first.
SampleRing::SampleRing(std::size_t min_frames)
    : capacity_(std::bit_ceil(std::max<std::size_t>(min_frames, 1))),
      mask_(capacity_ - 1),
      samples_(std::make_unique_for_overwrite<float[]>(capacity_ * kOutputChannels)) {}

std::size_t SampleRing::free_frames() const {
  return capacity_ - (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
}

std::size_t SampleRing::write(const float* frames, std::size_t count) {
  const std::size_t w = written_.load(std::memory_order_relaxed);
  const std::size_t n = std::min(count, capacity_ - (w - read_.load(std::memory_order_acquire)));
  const std::size_t start = w & mask_;
  // With capacity 8, w = 14 and n = 5, start is 6, first is 2 and the other 3 frames go to the
  // front.
  const std::size_t first = std::min(n, capacity_ - start);
  std::memcpy(&samples_[start * kOutputChannels], frames, first * kOutputChannels * sizeof(float));
  std::memcpy(&samples_[0], frames + first * kOutputChannels, (n - first) * kOutputChannels * sizeof(float));
  written_.store(w + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::ready_frames() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
}

std::size_t SampleRing::add_to(float* out, std::size_t count) {
  const std::size_t r = read_.load(std::memory_order_relaxed);
  const std::size_t n = std::min(count, written_.load(std::memory_order_acquire) - r);
  const std::size_t start = r & mask_;
  const std::size_t first = std::min(n, capacity_ - start);
  const float* a = &samples_[start * kOutputChannels];
  for (std::size_t i = 0; i < first * kOutputChannels; ++i) out[i] += a[i];
  const float* b = &samples_[0];
  float* rest = out + first * kOutputChannels;
  for (std::size_t i = 0; i < (n - first) * kOutputChannels; ++i) rest[i] += b[i];
  // Stored after the sums, so the producer cannot overwrite frames still being read.
  read_.store(r + n, std::memory_order_release);
  return n;
}

}  // namespace audio

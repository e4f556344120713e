// Converts a stream of stereo frames from one sample rate to another by
// linear interpolation between neighbouring input frames.
//
// The position between two input frames is kept as an exact fraction with the
// output rate as its denominator, so long streams never drift. Equal rates
// pass every frame through unchanged.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "audio/format.h"

namespace audio {

class LinearResampler {
 public:
  LinearResampler(int input_rate, int output_rate);

  // A stream may change its rate; interpolation goes on from where it stands.
  void set_input_rate(int input_rate) { input_rate_ = input_rate; }

  // Writes up to `frames` output frames into `out`, pulling input from
  // `source`, a callable `std::size_t(float* dst, std::size_t max_frames)`
  // that returns 0 only at the end of its stream. Returns fewer than `frames`
  // only once the input has ended.
  template <class Source>
  std::size_t read(float* out, std::size_t frames, Source&& source);

 private:
  using Frame = std::array<float, kOutputChannels>;
  static constexpr std::size_t kInputBlock = 256;

  template <class Source>
  bool next_input(Frame& frame, Source& source);

  int input_rate_, output_rate_;
  Frame before_{}, after_{};  // the input frames the output falls between
  long phase_ = 0;            // position past `before_`, in 1/output_rate_ steps
  bool primed_ = false;
  bool input_ended_ = false;  // `after_` is the last input frame
  bool finished_ = false;     // nothing more to output
  std::vector<float> input_;
  std::size_t input_pos_ = 0, input_len_ = 0;  // in frames
};

template <class Source>
bool LinearResampler::next_input(Frame& frame, Source& source) {
  if (input_pos_ == input_len_) {
    input_len_ = source(input_.data(), kInputBlock);
    input_pos_ = 0;
    if (input_len_ == 0) return false;
  }
  for (int c = 0; c < kOutputChannels; ++c) frame[c] = input_[input_pos_ * kOutputChannels + c];
  ++input_pos_;
  return true;
}

template <class Source>
std::size_t LinearResampler::read(float* out, std::size_t frames, Source&& source) {
  if (finished_) return 0;
  if (!primed_) {
    primed_ = true;
    if (!next_input(before_, source)) return finished_ = true, 0;
    if (!next_input(after_, source)) after_ = before_, input_ended_ = true;
  }
  std::size_t produced = 0;
  while (produced < frames && !finished_) {
    const float t = static_cast<float>(phase_) / static_cast<float>(output_rate_);
    for (int c = 0; c < kOutputChannels; ++c)
      out[produced * kOutputChannels + c] = before_[c] + (after_[c] - before_[c]) * t;
    ++produced;
    if (input_ended_) {
      finished_ = true;
      break;
    }
    phase_ += input_rate_;
    while (phase_ >= output_rate_) {
      phase_ -= output_rate_;
      before_ = after_;
      if (!next_input(after_, source)) {
        // The last input frame is heard only if an output frame falls on it.
        input_ended_ = true;
        if (phase_ != 0) finished_ = true;
        after_ = before_;
        break;
      }
    }
  }
  return produced;
}

}  // namespace audio

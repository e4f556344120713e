/*
 * Stores both rates and allocates the input block: 256 frames, 512 floats.
 */
#include "audio/resampler.h"

namespace audio {

LinearResampler::LinearResampler(int input_rate, int output_rate)
    : input_rate_(input_rate), output_rate_(output_rate), input_(kInputBlock * kOutputChannels) {}

}  // namespace audio

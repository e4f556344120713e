// The one sample format inside the desktop audio path: interleaved stereo
// 32-bit float at 48 kHz. Decoders convert into it, rings hold it, the mixer
// sums it and the device plays it.
#pragma once

namespace audio {

inline constexpr int kOutputRate = 48000;
inline constexpr int kOutputChannels = 2;

}  // namespace audio

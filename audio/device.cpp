/*
 * Connects SDL's audio callback to a mixer: construction opens and starts the default device, then
 * SDL pulls each buffer through fill_buffer.
 */
#include "audio/device.h"

#include "audio/format.h"
#include "audio/mixer.h"

namespace audio {

AudioDevice::AudioDevice(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::fill_buffer;
  want.userdata = &mixer;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  // SDL opens a device paused, so no callback runs before this.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  // Closed before its subsystem quits; after this no callback touches the mixer.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::lost() const {
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

// Bytes become stereo frames: 4096 / (2 * 4) = 512.
void SDLCALL AudioDevice::fill_buffer(void* mixer, Uint8* stream, int bytes) {
  // With no allowed changes, the stream is always in the format asked for.
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                  bytes / static_cast<int>(kOutputChannels * sizeof(float)));
}

}  // namespace audio

// The default SDL2 audio output, pulling from a mixer.
//
// It asks for the output format with a buffer of 512 frames (about 11 ms);
// when the hardware wants something else, SDL converts. Without audio
// support or a device, it simply is not open.
#pragma once
#include <SDL.h>

namespace audio {

class Mixer;

class AudioDevice {
 public:
  static constexpr int kBufferFrames = 512;

  // Opens the device and starts it; the mixer must outlive the device.
  explicit AudioDevice(Mixer& mixer);
  ~AudioDevice();  // waits for a running callback to return
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool is_open() const { return device_ != 0; }
  // True once an open device has gone away (unplugged, server gone).
  bool lost() const;

 private:
  static void SDLCALL fill_buffer(void* mixer, Uint8* stream, int bytes);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace audio

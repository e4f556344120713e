// The desktop's sound system: MP3 files played through our mixer on the
// default audio device.
//
// File names are joined to the root folder as given, byte for byte. With no
// audio support or no device (or once the device goes away) it stays silent
// and every call still succeeds: handles are still issued and harmless.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sound.h"

namespace audio {

class AudioDevice;
class Mixer;

class DesktopSound final : public engine::Sound {
 public:
  explicit DesktopSound(std::filesystem::path root);
  ~DesktopSound() override;

  bool has_device() const { return device_ != nullptr; }

  engine::PlaybackId play(const std::string& file) override;
  void stop(engine::PlaybackId id) override;
  void stop_all() override;
  engine::PlaybackId start_timeline(const std::string& file) override;
  void pause(engine::PlaybackId id) override;
  void resume(engine::PlaybackId id) override;
  void on_tick() override;

 private:
  void go_silent();

  std::filesystem::path root_;
  std::unique_ptr<Mixer> mixer_;         // null when silent
  std::unique_ptr<AudioDevice> device_;  // closed before the mixer goes
  engine::PlaybackId last_id_ = 0;       // silence goes on numbering from here
};

}  // namespace audio

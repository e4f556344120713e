#include "audio/desktop_sound.h"

#include "audio/device.h"
#include "audio/mixer.h"
#include "engine/program_files.h"

namespace audio {

DesktopSound::DesktopSound(std::filesystem::path root)
    : root_(std::move(root)), mixer_(std::make_unique<Mixer>()) {
  device_ = std::make_unique<AudioDevice>(*mixer_);
  if (!device_->is_open()) go_silent();
}

DesktopSound::~DesktopSound() = default;

void DesktopSound::go_silent() {
  device_.reset();
  mixer_.reset();
}

engine::PlaybackId DesktopSound::play(const std::string& file) {
  // A name outside the program's folder gets a playback that finds no file.
  if (mixer_) last_id_ = mixer_->play(engine::stays_in_program_folder(file) ? root_ / file : std::filesystem::path());
  else ++last_id_;
  return last_id_;
}

// A timeline sound is a playback that its clip pauses and resumes.
engine::PlaybackId DesktopSound::start_timeline(const std::string& file) { return play(file); }

void DesktopSound::stop(engine::PlaybackId id) {
  if (mixer_) mixer_->stop(id);
}

void DesktopSound::stop_all() {
  if (mixer_) mixer_->stop_all();
}

void DesktopSound::pause(engine::PlaybackId id) {
  if (mixer_) mixer_->pause(id);
}

void DesktopSound::resume(engine::PlaybackId id) {
  if (mixer_) mixer_->resume(id);
}

// Nothing would drain the rings of a device that has gone, so its playbacks
// would never end: let them go and carry on silent.
void DesktopSound::on_tick() {
  if (device_ && device_->lost()) go_silent();
}

}  // namespace audio

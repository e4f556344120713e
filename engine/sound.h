// The sound system as the engine sees it. The desktop mixes real audio; a
// headless run records every playback. File names are relative to the
// program's folder and used byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

using PlaybackId = std::uint64_t;  // 0 is never a playback

class Sound {
 public:
  // At most this many playbacks, timeline sounds included, are live at once
  // (sounding or paused): a play past it first ends the oldest live one, so
  // that a script that plays more than its author meant piles up neither
  // noise nor memory. The course's own modules reach 14 at once over every
  // module scenario and 16 over a minute of the random-click soak, whose
  // clicks come far faster than a pupil's.
  static constexpr std::size_t kMaxPlaybacks = 64;

  virtual ~Sound() = default;
  // Starts an independent playback at once. A missing or unreadable file
  // plays nothing, but still yields a handle that is harmless to stop.
  virtual PlaybackId play(const std::string& file) = 0;
  // Harmless when the playback has ended, was stopped or never started.
  virtual void stop(PlaybackId id) = 0;
  // Silences every playback and every timeline sound.
  virtual void stop_all() = 0;
  // A clip's timeline sound: starts playing; pause and resume keep the
  // point reached; stop ends it. After stop_all the handle is dead.
  virtual PlaybackId start_timeline(const std::string& file) = 0;
  virtual void pause(PlaybackId id) = 0;
  virtual void resume(PlaybackId id) = 0;
  // Called once per engine tick (the headless clock).
  virtual void on_tick() {}
};

}  // namespace engine

// The headless sound system: records every playback with its start and its
// end on the engine's clock, so that scenarios can ask what was heard.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sound.h"

namespace engine {

struct PlaybackRecord {
  PlaybackId id = 0;
  std::string file;
  bool timeline = false;
  long long start_tick = 0;
  std::optional<long long> end_tick;  // ended, stopped or never played
  bool paused = false;
  double remaining_ticks = 0;
};

class RecordingSound : public Sound {
 public:
  // Seconds a file plays for; nothing when it cannot be played.
  using LengthOf = std::function<std::optional<double>(const std::string& file)>;
  static constexpr double kTicksPerSecond = 24;

  explicit RecordingSound(LengthOf length_of) : length_of_(std::move(length_of)) {}

  // From here on every file plays for `seconds`, present or not.
  void set_virtual(double seconds) { virtual_seconds_ = seconds; }

  PlaybackId play(const std::string& file) override { return begin(file, false); }
  void stop(PlaybackId id) override;
  void stop_all() override;
  PlaybackId start_timeline(const std::string& file) override { return begin(file, true); }
  void pause(PlaybackId id) override;
  void resume(PlaybackId id) override;
  void on_tick() override;

  const std::vector<PlaybackRecord>& records() const { return records_; }
  // Files sounding now, in start order.
  std::vector<std::string> sounding() const;
  size_t live_count() const { return live_count_; }
  // The most playbacks live at once so far.
  size_t peak_live_count() const { return peak_live_count_; }
  long long now() const { return now_; }

 private:
  PlaybackId begin(const std::string& file, bool timeline);
  PlaybackRecord* find(PlaybackId id);
  void end(PlaybackRecord& r);

  LengthOf length_of_;
  std::optional<double> virtual_seconds_;
  std::vector<PlaybackRecord> records_;
  // Indices into records_ of the playbacks that may still sound, in start
  // order: a tick walks these alone, however many have played before.
  // Stopped ones leave at the next tick, or when a play past the limit
  // looks for the oldest live one.
  std::deque<std::size_t> live_;
  std::size_t live_count_ = 0;  // of live_, those not ended
  std::size_t peak_live_count_ = 0;
  long long now_ = 0;
  PlaybackId next_id_ = 1;
};

}  // namespace engine

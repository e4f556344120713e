/*
 * Simulates playback without audio by counting each playback's length down in engine ticks.
 * begin() appends one record per request and, if it has something to play, lists its index in
 * live_; stop(), stop_all(), on_tick() and the limit in begin() all finish it through end().
 * Records are never removed, so indices and ids stay valid.
 */
#include "engine/recording_sound.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlaybackId RecordingSound::begin(const std::string& file, bool timeline) {
  PlaybackRecord r;
  r.id = next_id_++;
  r.file = file;
  r.timeline = timeline;
  r.start_tick = now_;
  std::optional<double> seconds = virtual_seconds_;
  if (!seconds && length_of_) seconds = length_of_(file);
  // Rounds up to whole ticks: 0.1 s is 2.4 ticks, kept as 3, so a playback begun at tick 10 ends
  // at tick 13.
  double ticks = seconds ? std::ceil(*seconds * kTicksPerSecond) : 0;
  if (ticks <= 0) r.end_tick = now_;  // nothing to play
  r.remaining_ticks = ticks;
  if (!r.end_tick) {
    // At the limit some index in live_ is still unended, so skipping the ended ones cannot empty
    // the deque.
    if (live_count_ == kMaxPlaybacks) {
      while (records_[live_.front()].end_tick) live_.pop_front();
      end(records_[live_.front()]);
      live_.pop_front();
    }
    live_.push_back(records_.size());
    peak_live_count_ = std::max(peak_live_count_, ++live_count_);
  }
  records_.push_back(r);
  return r.id;
}

// Must be called once per live record, since a second call would lower live_count_ again; callers
// check end_tick first.
void RecordingSound::end(PlaybackRecord& r) {
  r.end_tick = now_;
  --live_count_;
}

PlaybackRecord* RecordingSound::find(PlaybackId id) {
  // Ids start at 1 and each adds one record, so id n is records_[n - 1].
  if (id == 0 || id >= next_id_) return nullptr;
  PlaybackRecord& r = records_[id - 1];
  return r.end_tick ? nullptr : &r;
}

void RecordingSound::stop(PlaybackId id) {
  if (auto r = find(id)) end(*r);
}

void RecordingSound::stop_all() {
  for (std::size_t i : live_)
    if (!records_[i].end_tick) end(records_[i]);
  live_.clear();
}

void RecordingSound::pause(PlaybackId id) {
  if (auto r = find(id)) r->paused = true;
}

void RecordingSound::resume(PlaybackId id) {
  if (auto r = find(id)) r->paused = false;
}

void RecordingSound::on_tick() {
  ++now_;
  for (std::size_t i : live_) {
    PlaybackRecord& r = records_[i];
    if (r.end_tick || r.paused) continue;
    if (--r.remaining_ticks <= 0) end(r);
  }
  // Erased after the loop, because removing entries inside it would invalidate its iterators.
  std::erase_if(live_, [this](std::size_t i) { return records_[i].end_tick.has_value(); });
}

std::vector<std::string> RecordingSound::sounding() const {
  std::vector<std::string> out;
  for (std::size_t i : live_)
    if (!records_[i].end_tick && !records_[i].paused) out.push_back(records_[i].file);
  return out;
}

}  // namespace engine

#include "audio/mixer.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "audio/decoder.h"
#include "audio/format.h"
#include "audio/ring.h"

namespace audio {

namespace {

// How far the decoder keeps ahead of the device: about 170 ms, so that a busy
// decoder pass or a slow disk does not starve a playback.
constexpr std::size_t kRingFrames = 8192;
// Decoded in one go; a new playback gets this much before any other is
// topped up, so that it sounds as soon as possible.
constexpr std::size_t kChunkFrames = 1024;
// The decoder wakes at least this often to top up the rings (a wake-up for a
// new playback comes at once).
constexpr auto kRefillInterval = std::chrono::milliseconds(20);

}  // namespace

struct Mixer::Voice {
  Voice(PlaybackId id, std::filesystem::path file, std::atomic<std::size_t>& live)
      : id(id), file(std::move(file)), live(live) {
    live.fetch_add(1, std::memory_order_relaxed);
  }
  ~Voice() { live.fetch_sub(1, std::memory_order_release); }

  const PlaybackId id;
  const std::filesystem::path file;
  // Made by the decoder when it opens the file, before the voice joins the
  // mix: a playback ended before that never holds one.
  std::unique_ptr<SampleRing> ring;
  std::atomic<bool> stopped{false};
  std::atomic<bool> paused{false};
  // Set by the decoder once it will write no more frames (release: every
  // frame written before is visible to whoever sees the flag).
  std::atomic<bool> input_done{false};
  // Set by the audio thread once input is done and every frame was mixed.
  std::atomic<bool> drained{false};
  // The decoder's alone.
  std::unique_ptr<Mp3Decoder> decoder;
  std::atomic<std::size_t>& live;

  bool ended() const { return stopped.load(std::memory_order_relaxed) || drained.load(std::memory_order_acquire); }
};

Mixer::Mixer(Decoding decoding) : scratch_(kChunkFrames * kOutputChannels) {
  if (decoding == Decoding::OnWorkerThread) worker_ = std::thread([this] { worker_loop(); });
}

Mixer::~Mixer() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(work_mutex_);
    quit_.store(true, std::memory_order_relaxed);
  }
  work_ready_.notify_one();
  worker_.join();
}

// --- control thread -------------------------------------------------------

PlaybackId Mixer::play(const std::filesystem::path& file) {
  make_room();
  auto voice = std::make_shared<Voice>(++last_id_, file, live_voices_);
  started_.push_back(voice);
  {
    std::lock_guard lock(work_mutex_);
    // Playbacks stopped before the decoder got to them leave the queue now
    // and then, so that a burst of plays queues no more than the limit
    // allows to sound, in time linear in the plays.
    if (to_open_.size() >= 2 * kMaxPlaybacks)
      std::erase_if(to_open_, [](const VoicePtr& v) { return v->stopped.load(std::memory_order_relaxed); });
    to_open_.push_back(voice);
    has_new_.store(true, std::memory_order_relaxed);
  }
  work_ready_.notify_one();
  return voice->id;
}

// With the limit reached, the playbacks that have ended leave the list; if
// it is still full, the oldest is stopped.
void Mixer::make_room() {
  if (started_.capacity() < kMaxPlaybacks) started_.reserve(kMaxPlaybacks);
  if (started_.size() < kMaxPlaybacks) return;
  std::erase_if(started_, [](const std::weak_ptr<Voice>& handle) {
    auto voice = handle.lock();
    return !voice || voice->ended();
  });
  if (started_.size() < kMaxPlaybacks) return;
  if (auto oldest = started_.front().lock()) oldest->stopped.store(true, std::memory_order_relaxed);
  started_.erase(started_.begin());
}

// The list the audio thread mixes grows outside its lock: a larger list is
// made first, and under the lock the voices only move into it, so that the
// audio thread never waits behind an allocation or a free.
void Mixer::add_to_mix(const VoicePtr& voice) {
  std::vector<VoicePtr> spare;  // after the swap, the old list: freed once the lock is let go
  for (;;) {
    std::size_t size = 0;
    {
      std::lock_guard lock(voices_mutex_);
      if (voices_.size() < voices_.capacity()) {
        voices_.push_back(voice);
        return;
      }
      size = voices_.size();
      if (spare.capacity() > size) {
        std::move(voices_.begin(), voices_.end(), std::back_inserter(spare));
        spare.push_back(voice);
        voices_.swap(spare);
        break;
      }
    }
    spare.reserve(2 * size + 16);  // only this thread changes the list, so it cannot have grown meanwhile
  }
}

std::shared_ptr<Mixer::Voice> Mixer::find(PlaybackId id) const {
  for (const auto& handle : started_)
    if (auto voice = handle.lock(); voice && voice->id == id) return voice;
  return nullptr;
}

void Mixer::stop(PlaybackId id) {
  auto voice = find(id);
  if (!voice) return;
  voice->stopped.store(true, std::memory_order_relaxed);
  std::erase_if(started_, [&](const std::weak_ptr<Voice>& handle) { return handle.lock() == voice; });
}

void Mixer::stop_all() {
  for (const auto& handle : started_)
    if (auto voice = handle.lock()) voice->stopped.store(true, std::memory_order_relaxed);
  started_.clear();
}

void Mixer::pause(PlaybackId id) {
  if (auto voice = find(id)) voice->paused.store(true, std::memory_order_relaxed);
}

void Mixer::resume(PlaybackId id) {
  if (auto voice = find(id)) voice->paused.store(false, std::memory_order_relaxed);
}

// --- audio thread ---------------------------------------------------------

void Mixer::mix(float* out, int frames) {
  const std::size_t n = static_cast<std::size_t>(std::max(frames, 0));
  std::fill(out, out + n * kOutputChannels, 0.0f);
  {
    std::lock_guard lock(voices_mutex_);
    for (const VoicePtr& voice : voices_) {
      Voice& v = *voice;
      if (v.stopped.load(std::memory_order_relaxed) || v.paused.load(std::memory_order_relaxed)) continue;
      // Read the flag before the ring: when it is set, every frame is in.
      const bool input_done = v.input_done.load(std::memory_order_acquire);
      v.ring->add_to(out, n);
      if (input_done && v.ring->ready_frames() == 0) v.drained.store(true, std::memory_order_release);
    }
  }
  for (std::size_t i = 0; i < n * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t Mixer::live_playbacks() const { return live_voices_.load(std::memory_order_acquire); }

// --- decoder --------------------------------------------------------------

void Mixer::pump_decoding() {
  if (!worker_.joinable()) decode_pass();
}

void Mixer::worker_loop() {
  for (;;) {
    decode_pass();
    std::unique_lock lock(work_mutex_);
    work_ready_.wait_for(lock, kRefillInterval,
                         [this] { return quit_.load(std::memory_order_relaxed) || !to_open_.empty(); });
    if (quit_.load(std::memory_order_relaxed)) return;
  }
}

// A quit is heard between any two opens or refills: it waits for one of
// them at most, never for a whole pass over many playbacks.
void Mixer::decode_pass() {
  open_new_voices();
  for (std::size_t i = 0; i < decoding_.size(); ++i) {
    if (quit_.load(std::memory_order_relaxed)) return;
    Voice& v = *decoding_[i];
    if (!v.stopped.load(std::memory_order_relaxed)) fill(v, kRingFrames);
    if (has_new_.load(std::memory_order_relaxed)) open_new_voices();
  }
  let_go_of_ended_voices();
}

// A stopped playback gives back its decoder at once (it may have been paused
// for long with a full ring); ended ones leave the mix and are freed.
void Mixer::let_go_of_ended_voices() {
  std::erase_if(decoding_, [](const VoicePtr& v) {
    if (v->stopped.load(std::memory_order_relaxed)) v->decoder.reset();
    return !v->decoder;
  });
  free_ended_voices();
}

void Mixer::open_new_voices() {
  std::vector<VoicePtr> batch;
  {
    std::lock_guard lock(work_mutex_);
    batch.swap(to_open_);
    has_new_.store(false, std::memory_order_relaxed);
  }
  for (VoicePtr& voice : batch) {
    if (quit_.load(std::memory_order_relaxed)) return;
    if (voice->stopped.load(std::memory_order_relaxed)) continue;
    // No more than the limit are live at once, so once the ended ones are
    // let go there is room: rings and decoders stay within the limit.
    if (voices_.size() >= kMaxPlaybacks) let_go_of_ended_voices();
    voice->decoder = Mp3Decoder::open(voice->file);
    if (!voice->decoder) {
      voice->input_done.store(true, std::memory_order_release);
      continue;
    }
    voice->ring = std::make_unique<SampleRing>(kRingFrames);
    fill(*voice, kChunkFrames);
    add_to_mix(voice);
    if (voice->decoder) decoding_.push_back(std::move(voice));
  }
}

// Decodes up to `max_frames` more frames into the voice's ring, as far as it
// has room. At the end of the stream it gives up the decoder and marks the
// input done.
void Mixer::fill(Voice& v, std::size_t max_frames) {
  std::size_t want = std::min(max_frames, v.ring->free_frames());
  while (want > 0) {
    const std::size_t asked = std::min(want, kChunkFrames);
    const std::size_t got = v.decoder->read(scratch_.data(), asked);
    v.ring->write(scratch_.data(), got);  // fits: only this thread fills it
    want -= got;
    if (got < asked) {
      v.decoder.reset();
      v.input_done.store(true, std::memory_order_release);
      return;
    }
  }
}

// Takes ended playbacks out of the mix and frees them outside the lock, so
// the audio thread never waits for memory to be given back. The list they go
// to has room for all before the lock is taken: the lock is never held
// across an allocation either.
void Mixer::free_ended_voices() {
  bool idle = false;
  for (;;) {
    std::size_t size = 0;
    {
      std::lock_guard lock(voices_mutex_);
      size = voices_.size();
      if (ended_.capacity() >= size) {
        auto kept = voices_.begin();
        for (VoicePtr& voice : voices_) {
          if (voice->ended())
            ended_.push_back(std::move(voice));
          else if (&*kept != &voice)
            *kept++ = std::move(voice);
          else
            ++kept;
        }
        voices_.erase(kept, voices_.end());
        idle = voices_.empty();
        break;
      }
    }
    ended_.reserve(2 * size + 16);
  }
  // Once the last playback is gone, hand the freed buffers back to the
  // system, so that a burst of overlapping sounds leaves no memory behind.
  if (!ended_.empty()) {
    ended_.clear();
    if (idle) malloc_trim(0);
  }
}

}  // namespace audio

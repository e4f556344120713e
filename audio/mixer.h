// Our mixer: up to engine::Sound::kMaxPlaybacks MP3 playbacks sounding at
// once; a play past that ends the oldest first.
//
// Three parties share it:
//  - the control thread (the engine's) starts, stops, pauses and resumes
//    playbacks; none of these calls touches a file or waits for decoding;
//  - the decoder opens each file and keeps a ring of decoded frames ahead of
//    every playback, on its own worker thread (or, for tests and tools, on
//    the caller's thread through pump_decoding());
//  - the audio thread calls mix(), which only sums frames already decoded,
//    clamps the sum, and never does file I/O, decoding or allocation.
//
// A playback ends when its file is used up (a missing, empty or undecodable
// file is used up at once), or when it is stopped. Ended playbacks are freed
// by the decoder; their handles stay harmless to use. What the mixer holds is
// bounded by the limit, however many plays come at once: the decoder holds a
// decoder and a ring for live playbacks alone, and playbacks ended before it
// got to them are dropped on the way.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound.h"

namespace audio {

using engine::PlaybackId;

class Mixer {
 public:
  enum class Decoding {
    OnWorkerThread,  // a thread of the mixer decodes ahead by itself
    OnCaller,        // nothing decodes until pump_decoding() is called
  };

  explicit Mixer(Decoding decoding = Decoding::OnWorkerThread);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Control thread. Ids are never 0 and never reused. Stopping, pausing or
  // resuming an id that has ended, was stopped or never existed does nothing.
  PlaybackId play(const std::filesystem::path& file);
  void stop(PlaybackId id);
  void stop_all();  // every playback started so far, paused or not
  void pause(PlaybackId id);   // keeps the point reached
  void resume(PlaybackId id);  // goes on from that very frame

  // Audio thread: writes `frames` stereo frames of the sum of all sounding
  // playbacks, each sample clamped to [-1, 1].
  void mix(float* out, int frames);

  // With Decoding::OnCaller: opens new playbacks, tops up every ring and
  // frees ended playbacks, on the calling thread.
  void pump_decoding();

  // Playbacks not yet freed: starting, sounding, paused, or ended and
  // waiting for the decoder to free them. Any thread.
  std::size_t live_playbacks() const;

  static constexpr std::size_t kMaxPlaybacks = engine::Sound::kMaxPlaybacks;

 private:
  struct Voice;
  using VoicePtr = std::shared_ptr<Voice>;

  void worker_loop();
  void decode_pass();
  void open_new_voices();
  void fill(Voice& v, std::size_t max_frames);
  void free_ended_voices();
  void let_go_of_ended_voices();
  void add_to_mix(const VoicePtr& voice);
  void make_room();
  std::shared_ptr<Voice> find(PlaybackId id) const;

  // Control thread only.
  PlaybackId last_id_ = 0;
  // The playbacks started and not known to have ended, oldest first: at
  // most kMaxPlaybacks.
  std::vector<std::weak_ptr<Voice>> started_;

  std::atomic<std::size_t> live_voices_{0};

  // What the audio thread mixes: the playbacks the decoder has opened. Only
  // the decoder changes the list (so it may read its size without the
  // lock); the lock is held only for short list operations that neither
  // allocate nor free.
  std::mutex voices_mutex_;
  std::vector<VoicePtr> voices_;

  // Handed from the control thread to the decoder.
  std::mutex work_mutex_;
  std::condition_variable work_ready_;
  std::vector<VoicePtr> to_open_;
  std::atomic<bool> has_new_{false};
  std::atomic<bool> quit_{false};  // set under the lock, read by the decoder between files too

  // Decoder only.
  std::vector<VoicePtr> decoding_;
  std::vector<VoicePtr> ended_;  // empty between passes, its room kept
  std::vector<float> scratch_;

  std::thread worker_;  // last: starts once everything above exists
};

}  // namespace audio

// The audio thread never waits behind an allocation: whenever the control
// thread or the decoder allocates or frees, the mixer must be free to mix.
//
// Every allocation and free of a thread that arms the probe asks a stand-in
// audio thread to mix one buffer and waits for it; a mix that cannot finish
// meanwhile is held up by a lock the allocating thread holds.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "audio/format.h"
#include "audio/mixer.h"

namespace {

class MixProbe;
thread_local MixProbe* armed_probe = nullptr;

// A stand-in audio thread that mixes one buffer whenever asked.
class MixProbe {
 public:
  explicit MixProbe(audio::Mixer& mixer) : mixer_(mixer), thread_([this] { run(); }) {}
  ~MixProbe() {
    {
      std::unique_lock lock(m_);
      idle_.wait(lock, [this] { return !asked_; });  // a mix held up before ends first
      quit_ = true;
    }
    ask_.notify_one();
    thread_.join();
  }

  // On an allocation or free of the armed thread: can a mix run right now?
  void check() {
    std::unique_lock lock(m_);
    if (held_up_ > 0 || asked_) return;  // seen once is enough
    asked_ = true;
    ++checks_;
    ask_.notify_one();
    if (!idle_.wait_for(lock, std::chrono::seconds(2), [this] { return !asked_; })) ++held_up_;
  }

  int checks() {
    std::lock_guard lock(m_);
    return checks_;
  }
  int held_up() {
    std::lock_guard lock(m_);
    return held_up_;
  }

 private:
  void run() {
    std::vector<float> buffer(512 * audio::kOutputChannels);
    std::unique_lock lock(m_);
    for (;;) {
      ask_.wait(lock, [this] { return asked_ || quit_; });
      if (quit_) return;
      lock.unlock();
      mixer_.mix(buffer.data(), 512);
      lock.lock();
      asked_ = false;
      idle_.notify_all();
    }
  }

  audio::Mixer& mixer_;
  std::mutex m_;
  std::condition_variable ask_, idle_;
  bool asked_ = false, quit_ = false;
  int checks_ = 0, held_up_ = 0;
  std::thread thread_;
};

// Arms the probe on this thread for its lifetime.
struct Armed {
  explicit Armed(MixProbe& p) { armed_probe = &p; }
  ~Armed() { armed_probe = nullptr; }
};

void probe_now() {
  if (MixProbe* p = armed_probe) {
    armed_probe = nullptr;  // the probe's own allocations are not probed
    p->check();
    armed_probe = p;
  }
}

const std::filesystem::path kSine = std::filesystem::path(COURSE_SOURCE_DIR) / "tests/fixtures/audio/sine_440hz_44k_mono.mp3";

TEST(MixerLock, TheAudioThreadNeverWaitsBehindAnAllocation) {
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  MixProbe probe(mixer);
  {
    Armed armed(probe);
    for (int i = 0; i < 40; ++i) mixer.play(kSine);  // the mixed list grows
    mixer.pump_decoding();                           // opens and fills them
    mixer.stop_all();
    mixer.pump_decoding();  // frees them all
  }
  EXPECT_EQ(mixer.live_playbacks(), 0u);
  EXPECT_GT(probe.checks(), 40);
  EXPECT_EQ(probe.held_up(), 0) << "a mix waited while the mixer allocated or freed";
}

}  // namespace

// Every allocation and free of the binary passes here; only an armed thread
// probes.
void* operator new(std::size_t bytes) {
  probe_now();
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) probe_now();
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) probe_now();
  std::free(p);
}

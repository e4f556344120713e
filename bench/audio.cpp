#include "bench/audio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/device.h"
#include "audio/format.h"
#include "audio/mixer.h"
#include "bench/audio_clip.h"
#include "bench/memory_figures.h"
#include "bench/timing.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr int kLatencyRuns = 100;
constexpr int kPlayCalls = 1000;
constexpr int kOverlapping = static_cast<int>(audio::Mixer::kMaxPlaybacks);  // as many as may sound at once
constexpr int kBurst = 15000;  // plays in one go, as one frame script may ask
constexpr double kClipSeconds = 0.5;
constexpr int kLongFileCopies = 1200;  // 10 minutes of the clip
constexpr int kLongPlaybacks = 20;

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The clip, and a long file of many copies of it, in a scratch folder.
class BenchFiles {
 public:
  BenchFiles() : dir_(fs::temp_directory_path() / ("course-audio-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(clip(), std::ios::binary).write(reinterpret_cast<const char*>(kBenchClipMp3), sizeof kBenchClipMp3);
    std::ofstream long_file(long_clip(), std::ios::binary);
    for (int i = 0; i < kLongFileCopies; ++i)
      long_file.write(reinterpret_cast<const char*>(kBenchClipMp3), sizeof kBenchClipMp3);
  }
  ~BenchFiles() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path clip() const { return dir_ / "clip.mp3"; }
  fs::path long_clip() const { return dir_ / "long.mp3"; }

 private:
  fs::path dir_;
};

bool any_sound(const std::vector<float>& buffer) {
  return std::any_of(buffer.begin(), buffer.end(), [](float s) { return s != 0.0f; });
}

// The mixer is pulled as fast as it gives, so the figure is the time the
// decoder thread takes to have the first frames ready; a device adds the
// wait for its next buffer.
void time_to_first_sample(const BenchFiles& files, std::ostream& out) {
  audio::Mixer mixer;
  std::vector<float> buffer(audio::AudioDevice::kBufferFrames * audio::kOutputChannels);
  std::vector<double> ms;
  for (int run = 0; run < kLatencyRuns; ++run) {
    const auto start = Clock::now();
    const auto id = mixer.play(files.clip());
    do mixer.mix(buffer.data(), audio::AudioDevice::kBufferFrames);
    while (!any_sound(buffer) && ms_since(start) < 5000);
    ms.push_back(ms_since(start));
    mixer.stop(id);
  }
  const double buffer_ms = 1000.0 * audio::AudioDevice::kBufferFrames / audio::kOutputRate;
  out << "audio play request to first mixed sample: median " << fixed(percentile(ms, 0.5), 3) << " ms, 90th "
      << fixed(percentile(ms, 0.9), 3) << " ms, max " << fixed(percentile(ms, 1.0), 3) << " ms (" << kLatencyRuns
      << " runs; a device adds up to one buffer, " << fixed(buffer_ms, 1) << " ms)\n";
}

void main_thread_cost_of_play(const BenchFiles& files, std::ostream& out) {
  audio::Mixer mixer;
  std::vector<double> us;
  for (int i = 0; i < kPlayCalls; ++i) {
    const auto start = Clock::now();
    mixer.play(files.long_clip());
    us.push_back(1000.0 * ms_since(start));
    if (i % 50 == 49) mixer.stop_all();  // keep the decoder's work bounded
  }
  mixer.stop_all();
  out << "audio play() on the calling thread, " << fixed(kLongFileCopies * kClipSeconds / 60, 0) << "-minute file: median "
      << fixed(percentile(us, 0.5), 1) << " us, 90th " << fixed(percentile(us, 0.9), 1) << " us, max "
      << fixed(percentile(us, 1.0), 1) << " us (" << kPlayCalls << " calls)\n";
}

// What a playback of a long file holds while it sounds: its decoder and its
// ring, however long the file.
void memory_per_long_playback(const BenchFiles& files, std::ostream& out) {
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  const auto heap_before = heap_in_use_mib();
  const double rss_before = resident_mib();
  for (int i = 0; i < kLongPlaybacks; ++i) mixer.play(files.long_clip());
  mixer.pump_decoding();  // opens each and fills its ring
  const auto heap_during = heap_in_use_mib();
  const double rss_during = resident_mib();
  mixer.stop_all();
  mixer.pump_decoding();
  std::error_code ec;
  const double file_mib = static_cast<double>(fs::file_size(files.long_clip(), ec)) / (1024.0 * 1024.0);
  const double per_playback_kib = heap_before && heap_during ? (*heap_during - *heap_before) * 1024.0 / kLongPlaybacks
                                                             : (rss_during - rss_before) * 1024.0 / kLongPlaybacks;
  out << "audio memory per playback of the " << fixed(kLongFileCopies * kClipSeconds / 60, 0) << "-minute file ("
      << fixed(file_mib, 2) << " MiB): " << fixed(per_playback_kib, 0) << " KiB ("
      << (heap_before && heap_during ? "heap in use" : "resident") << ", " << kLongPlaybacks
      << " playbacks sounding at once)\n";
}

// What a burst of plays far past the limit costs: the plays themselves on
// the calling thread, and the mixer's memory while the last of them sound.
void memory_of_a_burst_of_plays(const BenchFiles& files, std::ostream& out) {
  audio::Mixer mixer;
  const double rss_before = resident_mib();
  std::vector<float> buffer(audio::AudioDevice::kBufferFrames * audio::kOutputChannels);
  const auto start = Clock::now();
  for (int i = 0; i < kBurst; ++i) mixer.play(files.long_clip());
  const double play_ms = ms_since(start);
  std::size_t most_live = mixer.live_playbacks();
  double rss_peak = resident_mib();
  for (int i = 0; i < 200; ++i) {  // about 2 s of the device's buffers, mixed at once
    mixer.mix(buffer.data(), audio::AudioDevice::kBufferFrames);
    most_live = std::max(most_live, mixer.live_playbacks());
    rss_peak = std::max(rss_peak, resident_mib());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  mixer.stop_all();
  out << "audio, " << kBurst << " plays in one go of the " << fixed(kLongFileCopies * kClipSeconds / 60, 0)
      << "-minute file: " << fixed(play_ms, 1) << " ms on the calling thread; resident before "
      << fixed(rss_before, 1) << " MiB, peak " << fixed(rss_peak, 1) << " MiB; at most " << most_live
      << " playbacks held at once, " << audio::Mixer::kMaxPlaybacks << " of them at most with a decoder and a ring\n";
}

void memory_of_overlapping_playbacks(const BenchFiles& files, std::ostream& out) {
  audio::Mixer mixer;
  const double rss_before = resident_mib();
  const auto heap_before = heap_in_use_mib();
  std::vector<float> buffer(audio::AudioDevice::kBufferFrames * audio::kOutputChannels);
  const auto start = Clock::now();
  for (int i = 0; i < kOverlapping; ++i) mixer.play(files.clip());
  double rss_peak = resident_mib();
  while (mixer.live_playbacks() > 0 && ms_since(start) < 120000) {
    mixer.mix(buffer.data(), audio::AudioDevice::kBufferFrames);
    rss_peak = std::max(rss_peak, resident_mib());
  }
  const double elapsed_s = ms_since(start) / 1000.0;
  const std::size_t left = mixer.live_playbacks();
  // The worker gives memory back right after the last playback is freed.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const double rss_after = resident_mib();
  const auto heap_after = heap_in_use_mib();

  out << "audio memory around " << kOverlapping << " overlapping half-second playbacks (decoded and mixed in "
      << fixed(elapsed_s, 2) << " s): resident before " << fixed(rss_before, 1) << " MiB, peak " << fixed(rss_peak, 1)
      << " MiB, after they end " << fixed(rss_after, 1) << " MiB";
  if (heap_before && heap_after)
    out << "; heap in use before " << fixed(*heap_before, 1) << " MiB, after " << fixed(*heap_after, 1)
        << " MiB (the rest is free memory the allocator keeps)";
  if (left > 0) out << "; " << left << " still unfinished";
  out << "\n";
}

}  // namespace

void run_audio_benchmarks(std::ostream& out) {
  const BenchFiles files;
  time_to_first_sample(files, out);
  main_thread_cost_of_play(files, out);
  memory_per_long_playback(files, out);
  memory_of_overlapping_playbacks(files, out);
  memory_of_a_burst_of_plays(files, out);
}

}  // namespace bench

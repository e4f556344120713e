// The mixer, driven the way the audio device drives it, but on the test's
// thread: decode, mix a buffer, decode, mix the next one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/format.h"
#include "audio/mixer.h"
#include "audio/desktop_sound.h"
#include "tests/unit/hostile_files.h"

namespace fs = std::filesystem;
using audio::Mixer;

namespace {

// Half a second of a 440 Hz sine at half scale.
const fs::path kSine = fs::path(COURSE_SOURCE_DIR) / "tests/fixtures/audio/sine_440hz_44k_mono.mp3";
// Comfortably past the end of the sine.
constexpr std::size_t kPastTheEnd = 30000;
constexpr std::size_t kBuffer = 512;

std::vector<float> render(audio::Mixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * audio::kOutputChannels);
  for (std::size_t at = 0; at < frames; at += kBuffer) {
    mixer.pump_decoding();
    mixer.mix(out.data() + at * audio::kOutputChannels, static_cast<int>(std::min(kBuffer, frames - at)));
  }
  mixer.pump_decoding();  // frees what ended in the last buffer
  return out;
}

bool silent(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// The sine played alone, from its first frame.
const std::vector<float>& sine_alone() {
  static const std::vector<float> samples = [] {
    audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
    mixer.play(kSine);
    return render(mixer, kPastTheEnd);
  }();
  return samples;
}

class ScratchDir {
 public:
  ScratchDir() : dir_(fs::temp_directory_path() / ("audio-mixer-test-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~ScratchDir() { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

std::string sine_bytes() {
  std::ifstream in(kSine, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Mixer, PlaybacksSumClampedAndAreFreedWhenTheyEnd) {
  const std::vector<float>& one = sine_alone();
  ASSERT_FALSE(silent(one));
  for (int count : {2, 3}) {
    SCOPED_TRACE(std::to_string(count) + " playbacks");
    audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
    for (int i = 0; i < count; ++i) mixer.play(kSine);
    EXPECT_EQ(mixer.live_playbacks(), std::size_t(count));
    const std::vector<float> sum = render(mixer, kPastTheEnd);
    for (std::size_t i = 0; i < sum.size(); ++i)
      ASSERT_EQ(sum[i], std::clamp(float(count) * one[i], -1.0f, 1.0f)) << "sample " << i;
    EXPECT_EQ(mixer.live_playbacks(), 0u);
  }
}

// Past the limit a play ends the oldest playback first; however many plays
// come at once, the mixer holds no more than the limit allows to sound.
TEST(Mixer, APlayPastTheLimitEndsTheOldestAndMemoryStaysBounded) {
  constexpr std::size_t limit = audio::Mixer::kMaxPlaybacks;
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  const auto oldest = mixer.play(kSine);
  render(mixer, 3001);
  std::vector<engine::PlaybackId> newer;
  for (std::size_t i = 0; i < limit; ++i) newer.push_back(mixer.play(kSine));
  for (auto id : newer) mixer.pause(id);
  mixer.resume(oldest);
  EXPECT_TRUE(silent(render(mixer, 4096))) << "the oldest still sounds";
  EXPECT_EQ(mixer.live_playbacks(), limit);
  for (auto id : newer) mixer.resume(id);
  EXPECT_FALSE(silent(render(mixer, 1024)));

  for (int i = 0; i < 15000; ++i) mixer.play(kSine);
  EXPECT_LE(mixer.live_playbacks(), 3 * limit) << "playbacks ended before they were opened are let go";
  render(mixer, 1024);
  EXPECT_EQ(mixer.live_playbacks(), limit);
  mixer.stop_all();
  render(mixer, kBuffer);
  EXPECT_EQ(mixer.live_playbacks(), 0u);
}

TEST(Mixer, StopAllSilencesPlaybacksAndTimelineSoundsInTheNextBuffer) {
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  mixer.play(kSine);
  const auto timeline = mixer.play(kSine);
  ASSERT_FALSE(silent(render(mixer, 2048)));

  mixer.stop_all();
  EXPECT_TRUE(silent(render(mixer, kBuffer)));
  // The timeline sound's handle is dead: resuming it brings nothing back.
  mixer.pause(timeline);
  mixer.resume(timeline);
  EXPECT_TRUE(silent(render(mixer, 4096)));
  EXPECT_EQ(mixer.live_playbacks(), 0u);

  // A playback started afterwards sounds, from its beginning.
  mixer.play(kSine);
  const std::vector<float> after = render(mixer, kPastTheEnd);
  EXPECT_EQ(after, sine_alone());
}

TEST(Mixer, PauseAndResumeGoOnFromTheSameFrame) {
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  const auto id = mixer.play(kSine);
  std::vector<float> heard = render(mixer, 3001);
  mixer.pause(id);
  mixer.pause(id);
  EXPECT_TRUE(silent(render(mixer, 20000))) << "paused for longer than the decoder keeps ahead";
  mixer.resume(id);
  mixer.resume(id);
  const std::vector<float> rest = render(mixer, kPastTheEnd - 3001);
  heard.insert(heard.end(), rest.begin(), rest.end());
  EXPECT_EQ(heard, sine_alone());
  EXPECT_EQ(mixer.live_playbacks(), 0u);
}

TEST(Mixer, StaleAndUnknownHandlesDoNothing) {
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  const auto stopped = mixer.play(kSine);
  const auto ended = mixer.play(kSine);
  render(mixer, 1024);
  mixer.stop(stopped);
  render(mixer, kPastTheEnd);
  ASSERT_EQ(mixer.live_playbacks(), 0u);

  const auto playing = mixer.play(kSine);
  EXPECT_NE(playing, 0u);
  EXPECT_TRUE(playing != stopped && playing != ended) << "ids are never reused";
  for (auto id : {stopped, ended, engine::PlaybackId{0}, playing + 1000}) {
    mixer.stop(id);
    mixer.pause(id);
    mixer.resume(id);
  }
  EXPECT_EQ(render(mixer, kPastTheEnd), sine_alone()) << "the playing one is untouched";
}

TEST(Mixer, FilesThatDoNotDecodePlaySilenceAndAreFreed) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 200; ++i) text += "no frames in here. ";
  fs::create_directories(dir / "folder.mp3");
  const fs::path files[] = {dir / "missing.mp3", dir.write("empty.mp3", ""), dir.write("garbage.mp3", text),
                            dir / "folder.mp3"};
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  for (const fs::path& file : files) EXPECT_NE(mixer.play(file), 0u) << file;
  EXPECT_TRUE(silent(render(mixer, 4096)));
  EXPECT_EQ(mixer.live_playbacks(), 0u);
}

// Neither a FIFO nor a device is opened as a sound: the decoder goes on to the
// next playback at once, and the playbacks that follow sound.
TEST(Mixer, FilesThatAreNoRegularFilesHoldUpNoOtherPlayback) {
  hostile::Folder dir;
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  mixer.play(dir.fifo("fifo.mp3"));
  mixer.play(dir.zero_link("zero.mp3"));
  mixer.play(kSine);
  std::vector<float> out;
  dir.ends_without_blocking([&] { out = render(mixer, kPastTheEnd); }, "the decoder");
  EXPECT_EQ(out, sine_alone());
  EXPECT_EQ(mixer.live_playbacks(), 0u);
}

TEST(Mixer, ATruncatedFilePlaysWhatDecodesThenEnds) {
  ScratchDir dir;
  const std::string whole = sine_bytes();
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  mixer.play(dir.write("half.mp3", whole.substr(0, whole.size() / 2)));
  const std::vector<float> out = render(mixer, kPastTheEnd);
  EXPECT_FALSE(silent(out));
  EXPECT_EQ(mixer.live_playbacks(), 0u);
}

// play() only records the request: the file is opened when the decoder gets
// to it, so a slow disk never holds up the caller.
TEST(Mixer, PlayLeavesTheFileToTheDecoder) {
  ScratchDir dir;
  audio::Mixer mixer(audio::Mixer::Decoding::OnCaller);
  mixer.play(dir / "late.mp3");
  dir.write("late.mp3", sine_bytes());
  EXPECT_EQ(render(mixer, kPastTheEnd), sine_alone());
}

TEST(Mixer, TheWorkerThreadDecodesAheadByItself) {
  audio::Mixer mixer;  // decoding on its own thread
  mixer.play(kSine);
  std::vector<float> buffer(kBuffer * audio::kOutputChannels);
  bool heard = false;
  for (auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !heard && std::chrono::steady_clock::now() < give_up;) {
    mixer.mix(buffer.data(), kBuffer);
    heard = !silent(buffer);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(heard);
  // Destroyed with playbacks starting and sounding.
  for (int i = 0; i < 20; ++i) mixer.play(kSine);
}

// Without any way to sound, every call still works and hands out handles.
TEST(DesktopSound, RunsSilentWithoutAnAudioDevice) {
  const char* saved = getenv("SDL_AUDIODRIVER");
  const std::string previous = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    audio::DesktopSound sound(kSine.parent_path());
    EXPECT_FALSE(sound.has_device());
    const auto a = sound.play(kSine.filename().string());
    const auto b = sound.start_timeline("missing.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    sound.pause(b);
    sound.resume(b);
    sound.stop(a);
    sound.stop(a);
    sound.on_tick();
    sound.stop_all();
    EXPECT_NE(sound.play("x.mp3"), b);
  }
  if (saved)
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// Decoding MP3 files into the output format, and the pieces under it: the
// resampler and the sample ring.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "audio/format.h"
#include "audio/resampler.h"
#include "audio/ring.h"
#include "session/mp3_length.h"
#include "tests/unit/hostile_files.h"

namespace fs = std::filesystem;
using audio::Mp3Decoder;

namespace {

// Half a second of a 440 Hz sine at half scale, 44.1 kHz mono, 64 kbit/s.
const fs::path kSine = fs::path(COURSE_SOURCE_DIR) / "tests/fixtures/audio/sine_440hz_44k_mono.mp3";
constexpr double kSineSeconds = 0.5;

// A scratch folder holding files that are not what their names promise.
class BadFiles {
 public:
  BadFiles() : dir_(fs::temp_directory_path() / ("audio-decoder-test-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_ / "a_folder.mp3");
    write("empty.mp3", "");
    std::string text;
    for (int i = 0; i < 200; ++i) text += "this is not an mp3 file at all. ";
    write("garbage.mp3", text);
  }
  ~BadFiles() { fs::remove_all(dir_); }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  void write(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  fs::path dir_;
};

std::vector<float> decode_all(audio::Mp3Decoder& decoder) {
  std::vector<float> samples;
  std::vector<float> chunk(1000 * audio::kOutputChannels);
  while (std::size_t n = decoder.read(chunk.data(), 1000)) {
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * audio::kOutputChannels);
    if (n < 1000) break;
  }
  return samples;
}

}  // namespace

TEST(Mp3Decoder, DecodesAMonoFileToStereoAtTheOutputRateAndPitch) {
  auto decoder = audio::Mp3Decoder::open(kSine);
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->input_rate(), 44100);
  const std::vector<float> s = decode_all(*decoder);
  const std::size_t frames = s.size() / 2;
  // Encoder delay and padding are trimmed: the length is the sine's own.
  EXPECT_NEAR(static_cast<double>(frames), kSineSeconds * audio::kOutputRate, 0.005 * audio::kOutputRate);

  float peak = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(s[2 * i], s[2 * i + 1]) << "frame " << i;
    peak = std::max(peak, std::abs(s[2 * i]));
    if (i > 0 && (s[2 * i - 2] < 0) != (s[2 * i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5, 0.05);
  // 440 Hz for half a second crosses zero 440 times whatever the rate.
  EXPECT_NEAR(crossings, 440, 4);
  float more[2 * 10];
  EXPECT_EQ(decoder->read(more, 10), 0u) << "an ended stream stays ended";
}

// A FIFO is never opened (the open would wait for a writer for ever), nor a
// device (/dev/zero never ends).
TEST(Mp3Decoder, FilesThatAreNoMp3OpenAsNothing) {
  BadFiles bad;
  hostile::Folder odd;
  const fs::path files[] = {bad / "missing.mp3", bad / "empty.mp3", bad / "garbage.mp3", bad / "a_folder.mp3",
                            odd.fifo("fifo.mp3"), odd.zero_link("zero.mp3")};
  for (const fs::path& file : files)
    odd.ends_without_blocking(
        [&] {
          EXPECT_EQ(audio::Mp3Decoder::open(file), nullptr) << file;
          EXPECT_EQ(session::mp3_length_seconds(file.string()), std::nullopt) << file;
        },
        file.filename().string());
}

// The file is read as it plays: one replaced meanwhile ends the stream
// where it is, while the rest of the old file is never mixed in.
TEST(Mp3Decoder, ReadsTheFileAsItPlays) {
  BadFiles bad;
  std::ifstream in(kSine, std::ios::binary);
  const std::string sine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string long_file;
  for (int i = 0; i < 40; ++i) long_file += sine;  // 20 s, many pieces
  std::ofstream(bad / "long.mp3", std::ios::binary) << long_file;
  std::ofstream(bad / "other.mp3", std::ios::binary) << long_file;

  auto whole = audio::Mp3Decoder::open(bad / "long.mp3");
  ASSERT_NE(whole, nullptr);
  const std::size_t all_frames = decode_all(*whole).size() / 2;
  EXPECT_GT(static_cast<double>(all_frames), 40 * kSineSeconds * audio::kOutputRate) << "each copy keeps its padding";

  auto replaced = audio::Mp3Decoder::open(bad / "long.mp3");
  ASSERT_NE(replaced, nullptr);
  std::vector<float> some(1000 * audio::kOutputChannels);
  ASSERT_EQ(replaced->read(some.data(), 1000), 1000u);
  fs::rename(bad / "other.mp3", bad / "long.mp3");
  const std::size_t rest = decode_all(*replaced).size() / 2;
  EXPECT_LT(1000 + rest, all_frames / 2);
}

// A file rewritten in place keeps its inode, so its size and its times tell
// that it changed: the stream ends after the piece read before, and none of
// the new sound is mixed in.
TEST(Mp3Decoder, AFileRewrittenInPlaceEndsTheStream) {
  BadFiles bad;
  std::ifstream in(kSine, std::ios::binary);
  const std::string sine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto sines = [&](int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += sine;
    return bytes;
  };
  struct Case {
    const char* what;
    int copies;               // of the sine, written over the 20 s file
    bool later_modification;  // its modification time set a second on, as a save a second later does
  } cases[] = {{"a longer sound copied onto it", 60, false}, {"the same length saved again", 40, true}};
  for (const Case& c : cases) {
    const fs::path file = bad / "long.mp3";
    std::ofstream(file, std::ios::binary) << sines(40);
    const fs::file_time_type modified = fs::last_write_time(file);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    auto decoder = audio::Mp3Decoder::open(file);
    ASSERT_NE(decoder, nullptr) << c.what;
    std::vector<float> some(1000 * audio::kOutputChannels);
    ASSERT_EQ(decoder->read(some.data(), 1000), 1000u) << c.what;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << sines(c.copies);
    if (c.later_modification) fs::last_write_time(file, modified + std::chrono::seconds(1));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << c.what << ": rewritten in place";

    const std::size_t rest = decode_all(*decoder).size() / 2;
    EXPECT_LT(1000 + rest, 3 * audio::kOutputRate) << c.what << ": no more than the piece read before";
  }
}

// Opens of files, counted through the reading hook: the decoder opens the
// file once to look at it, then once for each piece it reads.
static std::atomic<int> opens{0};

// A file of zeros (sparse here) is read no further than the search for the
// first frame goes; a sound followed by zeros plays, and the zeros are not
// read to their end either; a tag before the sound is stepped over unread,
// however long.
TEST(Mp3Decoder, TheFirstFrameIsLookedForOnlySoFar) {
  BadFiles bad;
  std::ifstream in(kSine, std::ios::binary);
  const std::string sine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Without its first frame, the encoder's note of the exact length, the sine
  // is decoded until the data runs out, as a file from many encoders is.
  ASSERT_EQ(sine.substr(208, 2), "\xFF\xFB") << "the second frame starts at 208";
  const std::string unmeasured_sine = sine.substr(208);
  constexpr std::uint64_t kLong = 4 << 20;
  std::string tag("ID3\x04\x00\x00", 6);  // ID3v2.4, then its size in four 7-bit bytes: 2 MiB
  for (int shift : {21, 14, 7, 0}) tag += static_cast<char>(((2u << 20) >> shift) & 0x7F);
  struct Case {
    const char* what;
    std::string start;  // then zeros up to kLong, or nothing more
    bool zeros_after;
    double seconds;  // of sound decoded; 0: it opens as nothing
  } cases[] = {
      {"zeros", "", true, 0},
      {"a sound, then zeros", unmeasured_sine, true, kSineSeconds},
      {"a sound behind a 2 MiB tag", tag + std::string(2 << 20, '\0') + sine, false, kSineSeconds},
  };
  engine::set_before_reading_hook([](const fs::path&) { ++opens; });
  for (const Case& c : cases) {
    const fs::path file = bad / "cue.mp3";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.start;
    if (c.zeros_after) fs::resize_file(file, kLong);
    opens = 0;
    auto decoder = audio::Mp3Decoder::open(file);
    const double seconds = decoder ? double(decode_all(*decoder).size() / 2) / audio::kOutputRate : 0;
    EXPECT_NEAR(seconds, c.seconds, 0.06) << c.what << ": the encoder's delay and padding may stay";
    const std::uint64_t read = std::uint64_t(opens - 1) * Mp3Decoder::kPieceBytes;
    EXPECT_LE(read, Mp3Decoder::kFrameSearchBytes) << c.what;
  }
  engine::set_before_reading_hook(nullptr);
}

TEST(Mp3Decoder, ATruncatedFileDecodesWhatIsThere) {
  BadFiles bad;
  std::ifstream in(kSine, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(bad / "half.mp3", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  auto decoder = audio::Mp3Decoder::open(bad / "half.mp3");
  ASSERT_NE(decoder, nullptr);
  const std::size_t frames = decode_all(*decoder).size() / 2;
  EXPECT_GT(frames, 0.3 * kSineSeconds * audio::kOutputRate);
  EXPECT_LT(frames, 0.7 * kSineSeconds * audio::kOutputRate);
}

TEST(Mp3Length, IsThePlayingTimeOfTheFile) {
  auto seconds = session::mp3_length_seconds(kSine.string());
  ASSERT_TRUE(seconds.has_value());
  EXPECT_NEAR(*seconds, kSineSeconds, 0.005);
}

// A length is kept for the version of the file it was scanned from: the same
// file again is not scanned, a file written anew is.
TEST(Mp3Length, IsKeptForTheVersionOfTheFileItWasScannedFrom) {
  BadFiles bad;
  std::ifstream in(kSine, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const fs::path file = bad / "sound.mp3";
  auto write = [&](const std::string& bytes) {
    fs::remove(file);  // a new file, whatever the clock's grain
    std::ofstream(file, std::ios::binary) << bytes;
  };
  session::Mp3Lengths lengths;
  write(whole);
  ASSERT_TRUE(lengths.of(file).has_value());
  EXPECT_NEAR(*lengths.of(file), kSineSeconds, 0.005);
  write(whole.substr(0, whole.size() / 2));
  ASSERT_TRUE(lengths.of(file).has_value());
  EXPECT_LT(*lengths.of(file), 0.7 * kSineSeconds);
  write("this is not an mp3 file at all");
  EXPECT_EQ(lengths.of(file), std::nullopt);
  fs::remove(file);
  EXPECT_EQ(lengths.of(file), std::nullopt);
  write(whole);
  ASSERT_TRUE(lengths.of(file).has_value());
  EXPECT_NEAR(*lengths.of(file), kSineSeconds, 0.005);
}

// A ramp in (left rising, right falling) must come out as the same ramp at
// the new rate, whatever the sizes in which input arrives and output is read.
TEST(LinearResampler, InterpolatesARampExactlyAtAnyRatio) {
  struct Case {
    int in_rate, out_rate;
  };
  for (Case c : {Case{44100, 48000}, Case{22050, 48000}, Case{48000, 48000}, Case{96000, 48000}, Case{32000, 48000},
                 Case{11025, 48000}}) {
    SCOPED_TRACE(std::to_string(c.in_rate) + " -> " + std::to_string(c.out_rate));
    constexpr std::size_t kInputFrames = 1000;
    std::size_t next = 0;
    auto source = [&](float* dst, std::size_t max) {
      const std::size_t n = std::min({max, std::size_t{7}, kInputFrames - next});
      for (std::size_t i = 0; i < n; ++i, ++next) dst[2 * i] = float(next), dst[2 * i + 1] = -float(next);
      return n;
    };
    audio::LinearResampler resampler(c.in_rate, c.out_rate);
    std::vector<float> out;
    std::vector<float> chunk(100 * 2);
    while (std::size_t n = resampler.read(chunk.data(), 100, source))
      out.insert(out.end(), chunk.begin(), chunk.begin() + 2 * n);

    // Output frame k lies at input position k * in / out; the last one that
    // does not pass the last input frame is the last produced.
    const std::size_t expected = (kInputFrames - 1) * c.out_rate / c.in_rate + 1;
    ASSERT_EQ(out.size() / 2, expected);
    for (std::size_t k = 0; k < expected; ++k) {
      const double at = double(k) * c.in_rate / c.out_rate;
      ASSERT_NEAR(out[2 * k], at, 1e-3) << "frame " << k;
      ASSERT_NEAR(out[2 * k + 1], -at, 1e-3) << "frame " << k;
    }
  }
}

TEST(SampleRing, KeepsOrderAcrossTheWrapAndSumsIntoTheOutput) {
  audio::SampleRing ring(6);
  ASSERT_EQ(ring.capacity(), 8u);
  std::vector<float> frames(2 * 10);
  for (int i = 0; i < 20; ++i) frames[i] = float(i);

  EXPECT_EQ(ring.write(frames.data(), 10), 8u) << "a full ring takes no more";
  std::vector<float> out(2 * 10, 100.0f);
  EXPECT_EQ(ring.add_to(out.data(), 5), 5u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 100.0f + float(i));
  EXPECT_EQ(out[10], 100.0f);

  // Frames 0..4 are mixed; write 5 more, which wrap round the end.
  EXPECT_EQ(ring.write(frames.data() + 2 * 5, 5), 5u);
  EXPECT_EQ(ring.ready_frames(), 8u);
  std::fill(out.begin(), out.end(), 0.0f);
  EXPECT_EQ(ring.add_to(out.data(), 10), 8u);
  const float expected[] = {10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(ring.ready_frames(), 0u);
  EXPECT_EQ(ring.free_frames(), 8u);
}

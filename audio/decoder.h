// Decodes one MP3 file into the output format, a little at a time.
//
// The file is read as decoding proceeds, a small piece at a time, so that a
// playback holds no more of it than that piece, however long the file. Each
// piece opens the file anew and closes it again, so that many overlapping
// playbacks hold no file descriptors; a file that is replaced meanwhile,
// rewritten in place (its size or its times differ from the first open), or
// stops being a regular file, ends the stream there. Only a regular file of
// bounded size is opened, and opening never waits. The first frame is looked
// for only so far into the file (a file of zeros opens as nothing after a
// megabyte, not after all of it); a tag at the start, which holds no sound,
// is stepped over unread. libmpg123 delivers stereo float at
// the file's own rate; a linear resampler brings it to the output rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "audio/resampler.h"
#include "engine/program_files.h"

typedef struct mpg123_handle_struct mpg123_handle;

namespace audio {

class Mp3Decoder {
 public:
  // The file is handed to libmpg123 this much at a time: about a second of
  // a 128 kbit/s file, so one open of the file per second of each long
  // playback, and all of a short one in a single read.
  static constexpr std::size_t kPieceBytes = 16 * 1024;
  // A file with no MP3 frame within this much of its start (past a leading
  // tag) opens as nothing: the rest is most likely no MP3 either (zeros
  // where a copy was cut short, a download not yet written), and reading it
  // all would hold up every other playback.
  static constexpr std::uint64_t kFrameSearchBytes = std::uint64_t{1} << 20;

  // Null when the file cannot be read, is empty, is no regular file, is
  // larger than engine::kMaxSoundFileSize, or holds no MP3 frame within
  // kFrameSearchBytes of its start.
  static std::unique_ptr<Mp3Decoder> open(const std::filesystem::path& path);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Writes up to `frames` stereo frames at kOutputRate into `out`. Fewer
  // mean the stream has ended, at its end or at data that cannot be decoded
  // any further; every later call returns 0.
  std::size_t read(float* out, std::size_t frames);

  int input_rate() const { return input_rate_; }

 private:
  Mp3Decoder(std::filesystem::path path, engine::RegularFile::Version version, std::uint64_t sound_starts,
             mpg123_handle* mh);
  bool start();
  bool feed_more();
  std::size_t decode(float* out, std::size_t frames);  // at the file's rate

  const std::filesystem::path path_;
  const engine::RegularFile::Version version_;  // the file as first opened, met again at every read
  std::uint64_t fed_;                           // bytes of the file handed to libmpg123, or stepped over
  mpg123_handle* mh_;
  int input_rate_ = 0;
  bool input_ended_ = false;
  std::optional<LinearResampler> resampler_;
};

}  // namespace audio

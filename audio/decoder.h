// Decodes one MP3 file into the output format, a little at a time.
//
// The compressed file is read into memory when the decoder opens (so that
// many overlapping playbacks hold no file descriptors and decoding never
// waits for the disk) and handed to libmpg123 in small pieces as decoding
// proceeds. libmpg123 delivers stereo float at the file's own rate; a linear
// resampler brings it to the output rate.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "audio/resampler.h"

typedef struct mpg123_handle_struct mpg123_handle;

namespace audio {

class Mp3Decoder {
 public:
  // Null when the file cannot be read, is empty, or holds no MP3 frame.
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
  Mp3Decoder(std::vector<unsigned char> file, mpg123_handle* mh);
  bool start();
  bool feed_more();
  std::size_t decode(float* out, std::size_t frames);  // at the file's rate

  std::vector<unsigned char> file_;
  std::size_t fed_ = 0;  // bytes of file_ handed to libmpg123
  mpg123_handle* mh_;
  int input_rate_ = 0;
  bool input_ended_ = false;
  std::optional<LinearResampler> resampler_;
};

}  // namespace audio

#include "audio/decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <string>

namespace audio {

namespace {

// The bytes of the ID3v2 tag that `header` (the first 10 bytes of the file)
// opens, footer included; 0 when it opens none. The tag holds names and
// pictures, no sound, and may be far longer than the search for the first
// frame goes.
std::uint64_t id3v2_tag_bytes(const unsigned char (&header)[10]) {
  if (header[0] != 'I' || header[1] != 'D' || header[2] != '3') return 0;
  if (header[3] < 2 || header[3] > 4 || header[4] == 0xFF) return 0;
  std::uint64_t size = 0;
  for (int i = 6; i < 10; ++i) {
    if (header[i] & 0x80) return 0;
    size = size << 7 | header[i];
  }
  const bool footer = header[3] == 4 && (header[5] & 0x10);
  return 10 + size + (footer ? 10 : 0);
}

// A handle that decodes to interleaved stereo float at whatever rate the
// stream has, never resampling by itself, reading from fed memory.
mpg123_handle* new_handle() {
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  if (!mh) return nullptr;
  bool ok = mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0) == MPG123_OK &&
            mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0) == MPG123_OK &&
            mpg123_format_none(mh) == MPG123_OK;
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; ok && i < count; ++i)
    ok = mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
  if (ok) ok = mpg123_open_feed(mh) == MPG123_OK;
  if (!ok) {
    mpg123_delete(mh);
    return nullptr;
  }
  return mh;
}

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::filesystem::path& path) {
  engine::RegularFile::Version version;
  std::uint64_t sound_starts = 0;
  {
    std::string error;
    auto file = engine::RegularFile::open(path, engine::kMaxSoundFileSize, error);
    if (!file || file->size() == 0) return nullptr;
    version = file->version();
    unsigned char header[10];
    if (file->read_at(0, header, sizeof header) == sizeof header) sound_starts = id3v2_tag_bytes(header);
  }
  mpg123_handle* mh = new_handle();
  if (!mh) return nullptr;
  std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(path, version, sound_starts, mh));
  if (!decoder->start()) return nullptr;
  return decoder;
}

Mp3Decoder::Mp3Decoder(std::filesystem::path path, engine::RegularFile::Version version,
                       std::uint64_t sound_starts, mpg123_handle* mh)
    : path_(std::move(path)), version_(version), fed_(sound_starts), mh_(mh) {}

Mp3Decoder::~Mp3Decoder() {
  mpg123_close(mh_);
  mpg123_delete(mh_);
}

// Feeds the stream until libmpg123 has found its first frame and so its rate,
// for kFrameSearchBytes at most. (Once a frame is found, libmpg123 gives up
// by itself on a stretch that it cannot resynchronise on.)
bool Mp3Decoder::start() {
  const std::uint64_t search_from = fed_;
  long rate = 0;
  int channels = 0, encoding = 0;
  for (;;) {
    const int r = mpg123_getformat(mh_, &rate, &channels, &encoding);
    if (r == MPG123_OK) break;
    if (r != MPG123_NEED_MORE || fed_ - search_from >= kFrameSearchBytes || !feed_more()) return false;
  }
  if (rate <= 0 || channels != kOutputChannels || encoding != MPG123_ENC_FLOAT_32) return false;
  input_rate_ = static_cast<int>(rate);
  resampler_.emplace(input_rate_, kOutputRate);
  return true;
}

// The next piece of the file, from a fresh open of it. False at the end of
// the file, and when the file is no longer the one first opened or has
// changed since.
bool Mp3Decoder::feed_more() {
  std::string error;
  auto file = engine::RegularFile::open(path_, engine::kMaxSoundFileSize, error);
  if (!file || file->version() != version_) return false;
  unsigned char piece[kPieceBytes];
  const std::size_t n = file->read_at(fed_, piece, sizeof piece);
  if (n == 0 || mpg123_feed(mh_, piece, n) != MPG123_OK) return false;
  fed_ += n;
  return true;
}

std::size_t Mp3Decoder::decode(float* out, std::size_t frames) {
  constexpr std::size_t kFrameBytes = kOutputChannels * sizeof(float);
  unsigned char* dst = reinterpret_cast<unsigned char*>(out);
  std::size_t got = 0;
  const std::size_t wanted = frames * kFrameBytes;
  while (got < wanted && !input_ended_) {
    std::size_t done = 0;
    const int r = mpg123_read(mh_, dst + got, wanted - got, &done);
    got += done;
    switch (r) {
      case MPG123_OK:
        break;
      case MPG123_NEED_MORE:
        // When all of the file has been handed over, what is left is at most
        // a partial frame, which cannot be decoded.
        if (!feed_more()) input_ended_ = true;
        break;
      case MPG123_NEW_FORMAT: {
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
          input_rate_ = static_cast<int>(rate);
          resampler_->set_input_rate(input_rate_);
        }
        break;
      }
      default:  // MPG123_DONE or an error the decoder cannot get past
        input_ended_ = true;
        break;
    }
  }
  return got / kFrameBytes;
}

std::size_t Mp3Decoder::read(float* out, std::size_t frames) {
  return resampler_->read(out, frames, [this](float* dst, std::size_t max) { return decode(dst, max); });
}

}  // namespace audio

#include "session/mp3_length.h"

#include <mpg123.h>

#include <memory>

#include "engine/program_files.h"

namespace session {

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* mh) const {
    mpg123_close(mh);
    mpg123_delete(mh);
  }
};

}  // namespace

std::optional<double> mp3_length_seconds(const std::string& path) {
  std::string error;
  auto file = engine::RegularFile::open(path, engine::kMaxSoundFileSize, error);
  if (!file) return std::nullopt;
  std::unique_ptr<mpg123_handle, HandleCloser> mh(mpg123_new(nullptr, nullptr));
  if (!mh) return std::nullopt;
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // The handle reads the open file and leaves closing it to `file`.
  if (mpg123_open_fd(mh.get(), file->descriptor()) != MPG123_OK) return std::nullopt;
  // Scanning reads every frame header, so the length is exact even for
  // variable bit rate files without a table of contents.
  if (mpg123_scan(mh.get()) != MPG123_OK) return std::nullopt;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) return std::nullopt;
  const off_t samples = mpg123_length(mh.get());
  if (samples <= 0) return std::nullopt;
  return static_cast<double>(samples) / static_cast<double>(rate);
}

std::optional<double> Mp3Lengths::of(const std::filesystem::path& path) {
  std::optional<engine::FileStamp> stamp = engine::file_stamp(path);
  if (!stamp) return std::nullopt;
  auto [known, added] = known_.try_emplace(path.string());
  if (added || known->second.stamp != *stamp) known->second = {*stamp, mp3_length_seconds(path.string())};
  return known->second.seconds;
}

}  // namespace session

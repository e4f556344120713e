/*
 * Scans the whole file with libmpg123 and divides its sample count by its rate, giving nothing as
 * soon as a step fails.
 */
#include "engine/mp3_length.h"

#include <mpg123.h>

#include <filesystem>
#include <memory>

namespace engine {

std::optional<double> mp3_length_seconds(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0) return std::nullopt;
#if MPG123_API_VERSION < 46
  // Before API version 46 the library needs this call first; the static makes it once per process.
  static const int init = mpg123_init();
  (void)init;
#endif
  int err = 0;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
  if (!h) return std::nullopt;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) return std::nullopt;
  std::optional<double> result;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_scan(h.get()) == MPG123_OK && mpg123_getformat(h.get(), &rate, &channels, &encoding) == MPG123_OK &&
      rate > 0) {
    // Samples are counted per channel, so stereo needs no halving: 441000 at 44100 Hz is 10
    // seconds.
    off_t samples = mpg123_length(h.get());
    if (samples > 0) result = static_cast<double>(samples) / static_cast<double>(rate);
  }
  mpg123_close(h.get());
  return result;
}

}  // namespace engine

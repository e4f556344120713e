/*
 * Turns the system's answer about a file into a comparable stamp; file_stamp refuses missing and
 * non-regular files, while stamp_of checks nothing.
 */
#include "engine/file_stamp.h"

#include <sys/stat.h>

namespace engine {

namespace {

std::int64_t nanoseconds(const struct timespec& t) {
  // Widened before multiplying, so the product is 64-bit whatever the width of time_t.
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

FileStamp stamp_of(const struct stat& st) {
  return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
          static_cast<std::uint64_t>(st.st_size),
          nanoseconds(st.st_mtim),
          nanoseconds(st.st_ctim)};
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stamp_of(st);
}

}  // namespace engine

// Files of the program's folder as modules name them, and the one way they
// are opened.
//
// A name is used only when it stays inside the program's folder. A file is
// opened only when it is a regular file no larger than the reader allows: a
// FIFO, a device, a socket or a folder is refused without being opened. The
// name is looked up once, into a handle that refers to the file without
// opening it; the test is made on that handle, and the very file tested is
// then opened for reading through it. A file swapped in under the same name
// meanwhile is never opened, so opening never waits and has no effect but
// the open of a regular file. Where /proc is missing, and a handle cannot
// be opened through it, the name is opened again without waiting and the
// file opened must be the one tested: whatever was swapped in meanwhile is
// refused, though a device's own open may then have run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/file_stamp.h"

namespace engine {

// Sound, image and module files are named relative to the program's folder;
// a name that is empty, absolute or climbs out with ".." names nothing.
bool stays_in_program_folder(const std::string& name);

// The largest media files opened. A sound is read as it plays, so it may be
// long (512 MiB is nine hours at 128 kbit/s); an image is read whole.
constexpr std::uint64_t kMaxSoundFileSize = std::uint64_t{512} << 20;
constexpr std::uint64_t kMaxImageFileSize = std::uint64_t{16} << 20;

// An open regular file, read by position. Closed when it goes.
class RegularFile {
 public:
  // Which file it is, and how it stood when opened (engine/file_stamp.h).
  using Identity = FileIdentity;
  using Version = FileStamp;

  // The file at `path` (links followed) when it is a regular file of at
  // most `max_bytes`; otherwise nothing, and `error` says why ("no such
  // file", "not a regular file", "larger than 8 MiB", "holds a NUL
  // character" for a name the system would cut short, or the system's word).
  static std::optional<RegularFile> open(const std::filesystem::path& path, std::uint64_t max_bytes,
                                         std::string& error);

  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  int descriptor() const { return fd_; }
  std::uint64_t size() const { return version_.size; }  // when it was opened
  // Reads up to `bytes` from `offset` on; fewer at the end of the file, and 0
  // past it or on an error.
  std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t bytes) const;
  Identity identity() const { return version_.identity; }
  Version version() const { return version_; }

 private:
  RegularFile(int fd, Version version) : fd_(fd), version_(version) {}
  int fd_ = -1;
  Version version_;
};

// For tests: when set, called with the path each time a file has been looked
// up and found fit, just before it is opened for reading; there a test can
// swap the file under its name, or count the opens. Null by default.
using BeforeReadingHook = void (*)(const std::filesystem::path& path);
void set_before_reading_hook(BeforeReadingHook hook);

// The words of a file refused for being larger than `max_bytes`
// ("larger than 8 MiB").
std::string larger_than(std::uint64_t max_bytes);

// The whole file at `path`, under the same tests; a file that grows past
// `max_bytes` while it is read is refused too.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                             std::string& error);

}  // namespace engine

#include "engine/program_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string system_word(int error) {
  if (error == ENOENT || error == ENOTDIR) return "no such file";
  return std::strerror(error);
}

// A descriptor closed when it goes.
struct Descriptor {
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  const int fd;
};

std::atomic<BeforeReadingHook> before_reading_hook{nullptr};

// Opens for reading the file `handle` refers to. Opening the handle's entry
// in /proc opens that very file, whatever the name leads to by now. Where
// /proc is missing (a chroot, a sandbox) the name is opened again, without
// waiting: a FIFO or device swapped in meanwhile opens at once and is then
// refused, as the caller checks that the file opened is the one looked up.
int open_looked_up(const std::filesystem::path& path, int handle) {
  const std::string through_handle = "/proc/self/fd/" + std::to_string(handle);
  const int fd = ::open(through_handle.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int again = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (again < 0) return again;
  // Reads of a regular file never wait, but the flag is not kept.
  const int flags = ::fcntl(again, F_GETFL);
  if (flags >= 0) ::fcntl(again, F_SETFL, flags & ~O_NONBLOCK);
  return again;
}

}  // namespace

std::string larger_than(std::uint64_t max_bytes) { return "larger than " + size_text(max_bytes); }

bool stays_in_program_folder(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

std::optional<RegularFile> RegularFile::open(const std::filesystem::path& path, std::uint64_t max_bytes,
                                             std::string& error) {
  // The system reads a name up to its first NUL: the rest would be dropped
  // and another file opened.
  if (path.native().find('\0') != std::string::npos) {
    error = "holds a NUL character";
    return std::nullopt;
  }
  // A handle on the file the name leads to that does not open the file: a
  // device's or a FIFO's own open never runs.
  const Descriptor handle(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (handle.fd < 0) {
    error = system_word(errno);
    return std::nullopt;
  }
  struct stat looked {};
  if (::fstat(handle.fd, &looked) != 0) {
    error = system_word(errno);
    return std::nullopt;
  }
  if (!S_ISREG(looked.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(looked.st_size) > max_bytes) {
    error = larger_than(max_bytes);
    return std::nullopt;
  }
  if (const BeforeReadingHook hook = before_reading_hook.load(std::memory_order_acquire)) hook(path);
  const int fd = open_looked_up(path, handle.fd);
  if (fd < 0) {
    error = system_word(errno);
    return std::nullopt;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
      opened.st_ino != looked.st_ino) {
    ::close(fd);
    error = "not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(opened.st_size) > max_bytes) {
    ::close(fd);
    error = larger_than(max_bytes);
    return std::nullopt;
  }
  return RegularFile(fd, stamp_of(opened));
}

void set_before_reading_hook(BeforeReadingHook hook) { before_reading_hook.store(hook, std::memory_order_release); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(other.fd_), version_(other.version_) {
  other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_, version_ = other.version_;
    other.fd_ = -1;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFile::read_at(std::uint64_t offset, void* buffer, std::size_t bytes) const {
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + got, bytes - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                             std::string& error) {
  auto file = RegularFile::open(path, max_bytes, error);
  if (!file) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file->size()));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file->descriptor(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = system_word(errno);
      return std::nullopt;
    }
    if (n == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      error = larger_than(max_bytes);
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace engine

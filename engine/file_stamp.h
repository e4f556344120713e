// Which version of a file a name stands for now: the file (device and
// inode), its size and its times of last modification and last change, to
// the nanosecond. Two equal stamps taken around a read say the read saw
// that version; a file written anew, swapped, touched or rewritten in place
// with its old size and modification time put back (as `cp -p`, `rsync -t`
// or `tar` leave it) gets another stamp, as its change time moves on. Sounds
// and modules are told apart by the same stamp.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

namespace engine {

// Which file it is: the same one on the same device, whatever its name.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of what the system says of a file.
FileStamp stamp_of(const struct stat& st);

// The stamp of the file at `path`, links followed; nothing when there is no
// such file or it is not a regular file.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace engine

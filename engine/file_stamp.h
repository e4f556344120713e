// Which version of a file a name stands for now: the file (device and
// inode) and its size and modification time. Two equal stamps taken around
// a read say the read saw that version; a file written anew, swapped or
// touched gets another stamp.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, links followed; nothing when there is no
// such file or it is not a regular file.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace engine

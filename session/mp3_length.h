// The playing time of an MP3 file, for clocks that stand in for real audio.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/file_stamp.h"

namespace session {

// Seconds of audio in the file at `path` (used byte for byte), found by
// scanning every frame. A missing, empty, unreadable or undecodable file, and
// one that is no regular file or too large to play, yields nothing.
std::optional<double> mp3_length_seconds(const std::string& path);

// The lengths of the files a session plays, each file scanned once for each
// version of it: a sound played again and again costs a look at its stamp,
// and a file written anew is scanned anew.
class Mp3Lengths {
 public:
  std::optional<double> of(const std::filesystem::path& path);

 private:
  struct Known {
    engine::FileStamp stamp;
    std::optional<double> seconds;
  };
  std::unordered_map<std::string, Known> known_;
};

}  // namespace session

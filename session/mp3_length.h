// The playing time of an MP3 file, for clocks that stand in for real audio.
#pragma once
#include <optional>
#include <string>

namespace session {

// Seconds of audio in the file at `path` (used byte for byte), found by
// scanning every frame. A missing, empty, unreadable or undecodable file, and
// one that is no regular file or too large to play, yields nothing.
std::optional<double> mp3_length_seconds(const std::string& path);

}  // namespace session

// The playing length of an MP3 file, read by decoding its frame headers.
#pragma once
#include <optional>
#include <string>

namespace engine {

// Seconds of sound in the file; nothing when it is missing, empty or holds
// no decodable audio.
std::optional<double> mp3_length_seconds(const std::string& path);

}  // namespace engine

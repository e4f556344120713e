// What the engine asks of the program that runs it.
#pragma once
#include <optional>
#include <string>

#include "engine/file_stamp.h"

namespace engine {

class Host {
 public:
  virtual ~Host() = default;
  // A command to the host, such as ("fullscreen", "true"). No answer.
  virtual void send(const std::string& command, const std::string& argument) = 0;
  // Reads a file relative to the program's folder; nothing when it cannot,
  // and `error` says why.
  virtual std::optional<std::string> read_file(const std::string& relative_path, std::string& error) = 0;
  // The version of that file now; nothing when the host cannot tell, and
  // then nothing read from it is remembered.
  virtual std::optional<FileStamp> file_stamp(const std::string& /*relative_path*/) { return std::nullopt; }
};

}  // namespace engine

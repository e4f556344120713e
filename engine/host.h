// What the engine asks of the program that runs it.
#pragma once
#include <optional>
#include <string>

namespace engine {

class Host {
 public:
  virtual ~Host() = default;
  // A command to the host, such as ("fullscreen", "true"). No answer.
  virtual void send(const std::string& command, const std::string& argument) = 0;
  // Reads a file relative to the program's folder; nothing when it cannot,
  // and `error` says why.
  virtual std::optional<std::string> read_file(const std::string& relative_path, std::string& error) = 0;
};

}  // namespace engine

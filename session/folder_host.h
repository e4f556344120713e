// The host of a run: reads files relative to the program's folder and counts
// the commands it is sent. The desktop window adds full screen on top.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/host.h"

namespace session {

class FolderHost : public engine::Host {
 public:
  explicit FolderHost(std::filesystem::path root) : root_(std::move(root)) {}

  void send(const std::string& command, const std::string& argument) override;
  std::optional<std::string> read_file(const std::string& relative_path, std::string& error) override;
  std::optional<engine::FileStamp> file_stamp(const std::string& relative_path) override;

  const std::filesystem::path& root() const { return root_; }
  int fullscreen_requests() const { return fullscreen_requests_; }
  std::function<void()> on_fullscreen;

 private:
  std::filesystem::path root_;
  int fullscreen_requests_ = 0;
};

// The folder of the running executable.
std::filesystem::path executable_folder();

}  // namespace session

/*
 * Reads files below one root folder for the player, and counts its full-screen requests while
 * passing them on.
 */
#include "app/folder_host.h"

#include <fstream>
#include <sstream>

#include "engine/module_reader.h"
#include "engine/sound.h"

namespace app {

void FolderHost::send(const std::string& command, const std::string& argument) {
  if (command == "fullscreen" && argument == "true") {
    ++fullscreen_requests_;
    if (on_fullscreen) on_fullscreen();
  }
}

std::optional<std::string> FolderHost::read_file(const std::string& relative_path) {
  std::error_code ec;
  // Checked before the join, because an absolute path on the right of / would replace root_
  // altogether.
  if (!engine::stays_in_program_folder(relative_path)) return std::nullopt;
  std::filesystem::path path = root_ / relative_path;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  // The size is tested before the file is opened, so an oversized one is never loaded.
  if (ec || size > engine::kMaxModuleFileSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

std::filesystem::path executable_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable link, the current directory stands in.
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

}  // namespace app

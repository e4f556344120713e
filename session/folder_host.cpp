/*
 * Gives a run its files and its full-screen signal: relative paths are checked against leaving
 * root_, and only then joined to it and read or stamped. executable_folder finds the running
 * program's folder from the kernel's link, else the start name, else the working directory.
 */
#include "session/folder_host.h"

#include <sys/auxv.h>

#include "engine/file_module_source.h"
#include "engine/program_files.h"

namespace session {

void FolderHost::send(const std::string& command, const std::string& argument) {
  if (command == "fullscreen" && argument == "true") {
    ++fullscreen_requests_;
    if (on_fullscreen) on_fullscreen();
  }
}

// Only module files are read through the host.
std::optional<std::string> FolderHost::read_file(const std::string& relative_path, std::string& error) {
  // The check comes before the join, because joining an absolute path with / would discard root_.
  if (!engine::stays_in_program_folder(relative_path)) {
    error = "outside the program's folder";
    return std::nullopt;
  }
  return engine::read_module_file(root_ / relative_path, error);
}

std::optional<engine::FileStamp> FolderHost::file_stamp(const std::string& relative_path) {
  if (!engine::stays_in_program_folder(relative_path)) return std::nullopt;
  return engine::file_stamp(root_ / relative_path);
}

std::filesystem::path executable_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  // Without /proc: the name the program was started by, which the system
  // hands every program.
  const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started || !*started) return std::filesystem::current_path();
  auto path = std::filesystem::absolute(started, ec);
  if (ec) return std::filesystem::current_path();
  auto resolved = std::filesystem::weakly_canonical(path, ec);
  // If resolving links fails, the absolute path still names a folder.
  return (ec ? path : resolved).parent_path();
}

}  // namespace session

// `course` and `course MODULE`: the desktop window.
#pragma once
#include <filesystem>
#include <string>

namespace app {

// Opens the window on the shell, or with `module` placed; returns the exit code.
int run_window(const std::filesystem::path& root, const std::string& module);

}  // namespace app

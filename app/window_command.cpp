#include "app/window_command.h"

#include <iostream>

namespace app {

int run_window(const std::filesystem::path& root, const std::string& module) {
  std::cerr << "course: the desktop window is not built yet\n";
  return 1;
}

}  // namespace app

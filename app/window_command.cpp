/*
 * Runs the course in a desktop window and returns the exit code. The shell module is built and the
 * wanted start label checked first, then SDL starts, then window, host, sound, module source and
 * player are made in the order they depend on each other. The shell is placed on the player's
 * stage, and the window's loop runs until it is closed or the shell reaches its quit frame.
 */
#include "app/window_command.h"

#include <SDL.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "audio/desktop_sound.h"
#include "app/desktop_window.h"
#include "session/fault_lines.h"
#include "session/folder_host.h"
#include "engine/file_module_source.h"
#include "runtime/runtime.h"
#include "shell/module_list.h"
#include "shell/shell_screens.h"

namespace app {

namespace {

// Where there is no display SDL falls back on a driver that draws where no
// one sees, and the course would run unseen until it is killed.
bool shows_nothing(const char* video_driver) {
  // A std::string must not be built from null, so no driver becomes the empty name, which also
  // counts as showing nothing.
  const std::string driver = video_driver ? video_driver : "";
  return driver.empty() || driver == "offscreen" || driver == "dummy";
}

}  // namespace

int run_window(const std::filesystem::path& root, const std::string& module) {
  auto shell_module = shell::make_shell_module([&](const std::string& m) {
    // With the error code, a path that cannot be examined counts as no module instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(root / shell::module_file(m), ec);
  });
  std::string start = shell::kHomeLabel;
  if (!module.empty()) {
    start = shell::module_label(module);
    // Tested before SDL starts, so a wrong name is reported even without a display.
    if (!shell_module->find(shell_module->root)->frame_of(start)) {
      std::cerr << "course: no module " << module << " (see: course list)\n";
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "course: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  if (shows_nothing(SDL_GetCurrentVideoDriver())) {
    std::cerr << "course: cannot open a window: no display to show it on\n";
    SDL_Quit();
    return 1;
  }
  int code = 0;
  {
    DesktopWindow window;
    if (!window.open("English course", 1024, 768)) {
      std::cerr << "course: cannot open a window: " << SDL_GetError() << "\n";
      SDL_Quit();
      return 1;
    }
    session::FolderHost host(root);
    // This only sets a flag; the window switches on a later pass of its loop, not in the middle of
    // the player's call.
    host.on_fullscreen = [&] { window.go_fullscreen(); };
    audio::DesktopSound sound(root);
    engine::KindRegistry kinds;
    runtime::register_runtime(kinds);
    engine::FileModuleSource modules(host, kinds);
    // The player says nothing of a module that cannot be read or has errors;
    // the error stream names each problem, once (past a hundred, a count).
    std::set<std::string> told;
    // Declared ahead of the player, and so destroyed after it, because the callbacks below write
    // through these by reference.
    session::FaultLines faults(std::cerr);
    std::ostream fault_lines(&faults);
    modules.on_errors = [&](const std::vector<std::string>& errors) {
      for (auto& e : errors)
        if (told.insert(e).second) fault_lines << e << "\n";
      faults.tell_rest();
    };
    engine::Player player(sound, host, modules);
    player.on_fault = [&](const std::string& fault) {
      fault_lines << fault << "\n";
      faults.tell_rest();
    };
    draw::ImageCache images(root.string());
    auto shell = player.place(player.stage(), shell_module, shell_module->root, "shell", 0, 0);
    if (!shell) {
      std::cerr << "course: the shell could not be placed\n";
      code = 1;
    } else {
      if (!module.empty()) player.jump(*shell, start, false);
      // Empty if the label does not exist; an empty optional equals no frame, so then only closing
      // the window ends the loop.
      auto quit_frame = shell_module->find(shell_module->root)->frame_of(shell::kQuitLabel);
      window.run(player, images, [&] { return shell->frame == quit_frame; });
    }
  }
  // The block has ended by now, so the window has freed its SDL objects while SDL was still
  // running.
  SDL_Quit();
  return code;
}

}  // namespace app

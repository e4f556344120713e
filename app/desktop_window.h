// The desktop window: an SDL2 window that shows the stage letterboxed at the
// window's real resolution, feeds the mouse to the player in stage
// coordinates and ticks the player at its frame rate.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>

#include "draw/cairo_canvas.h"
#include "engine/player.h"

namespace app {

class DesktopWindow {
 public:
  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool open(const std::string& title, int width, int height);
  // Full screen at the desktop's resolution; where refused, the window stays.
  void go_fullscreen();

  // Runs until the window closes or `done` says so.
  void run(engine::Player& player, draw::ImageCache& images, const std::function<bool()>& done);

 private:
  void draw(engine::Player& player, draw::ImageCache& images);
  engine::Point to_stage(int x, int y) const;
  void update_cursor(const engine::Player& player);
  void enter_fullscreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool hand_shown_ = false;
  bool fullscreen_pending_ = false;
  draw::TextLayoutCache texts_;  // laid-out texts, kept from frame to frame
};

}  // namespace app

// The desktop window: an SDL2 window that shows the stage letterboxed at the
// window's real resolution, feeds the mouse to the player in stage
// coordinates and ticks the player at its frame rate. It draws only when the
// player counted a change to the picture, or the window was resized or
// turned full screen, and then only the tiles that changed; between ticks it
// sleeps in its wait for events.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "draw/cairo_canvas.h"
#include "draw/stage_frame.h"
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

  // Frames shown since the window opened, and the tiles drawn for them.
  long long frames_shown() const { return frames_shown_; }
  long long tiles_drawn() const { return frame_ ? frame_->tiles_drawn_in_all() : 0; }

 private:
  void draw(engine::Player& player);
  bool make_target();
  void drop_target();
  engine::Point to_stage(int x, int y) const;
  void update_cursor(const engine::Player& player);
  void enter_fullscreen();

  SDL_Window* window_ = nullptr;
  // What the stage is drawn into: the window's own pixels, or where the
  // window's pixel format is not one Cairo draws, a copy blitted into them.
  SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
  SDL_Surface* copy_ = nullptr;
  cairo_surface_t* target_ = nullptr;
  bool resized_ = true;
  std::unique_ptr<draw::StageFrame> frame_;
  unsigned long long drawn_changes_ = 0;
  long long frames_shown_ = 0;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool hand_shown_ = false;
  bool fullscreen_pending_ = false;
  bool waits_for_events_ = true;
  draw::TextLayoutCache texts_;  // laid-out texts, kept from frame to frame
};

}  // namespace app

#include "app/desktop_window.h"

#include <SDL_syswm.h>

#include <chrono>
#include <thread>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace app {

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
  drop_target();
  if (window_) SDL_DestroyWindow(window_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
}

bool DesktopWindow::open(const std::string& title, int width, int height) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The stage is drawn by Cairo into the window's pixels, and only the
  // changed parts are sent on. Shared memory with the X server carries just
  // those; a texture behind the window's pixels would upload and present
  // the whole window for each change, which costs a core's worth of time on
  // a software OpenGL. The environment variable still decides where set.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  if (!SDL_GetWindowSurface(window_)) return false;
  // Where the video driver has no way to wait for events (an off-screen
  // window), SDL would look for them every millisecond: the loop sleeps to
  // the next tick instead.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  waits_for_events_ = driver != "offscreen" && driver != "dummy";
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return true;
}

void DesktopWindow::go_fullscreen() { fullscreen_pending_ = true; }

namespace {

// The size the window system really gave the window. Under X without a
// window manager a full-screen request is not carried out, while SDL still
// reports the desktop's size.
bool real_window_size(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
      w = attributes.width;
      h = attributes.height;
      return true;
    }
  }
#endif
  SDL_GetWindowSize(window, &w, &h);
  return true;
}

}  // namespace

void DesktopWindow::enter_fullscreen() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  int before_w = 0, before_h = 0;
  SDL_GetWindowSize(window_, &before_w, &before_h);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  // Give the window system a moment to carry it out, then see if it did.
  int w = 0, h = 0, want_w = 0, want_h = 0;
  SDL_GetWindowSize(window_, &want_w, &want_h);
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    real_window_size(window_, w, h);
    if (w == want_w && h == want_h) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Refused: the course runs in the window it has.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, before_w, before_h);
}

engine::Point DesktopWindow::to_stage(int x, int y) const {
  // Mouse positions come in window points; the drawing is in pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  int pw = surface_ ? surface_->w : ww, ph = surface_ ? surface_->h : wh;
  double sx = ww > 0 ? static_cast<double>(pw) / ww : 1, sy = wh > 0 ? static_cast<double>(ph) / wh : 1;
  return draw::letterbox(pw, ph).to_stage(x * sx, y * sy);
}

void DesktopWindow::drop_target() {
  if (target_) cairo_surface_destroy(target_);
  if (copy_) SDL_FreeSurface(copy_);
  target_ = nullptr, copy_ = nullptr, surface_ = nullptr;
}

// After a resize the window has new pixels: the stage is drawn anew into them.
bool DesktopWindow::make_target() {
  drop_target();
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_ || surface_->w <= 0 || surface_->h <= 0) return false;
  Uint32 format = surface_->format->format;
  bool direct = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(surface_) &&
                surface_->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, surface_->w);
  SDL_Surface* pixels = surface_;
  if (!direct) {
    copy_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!copy_) return false;
    pixels = copy_;
  }
  target_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels->pixels), CAIRO_FORMAT_RGB24,
                                                pixels->w, pixels->h, pixels->pitch);
  if (cairo_surface_status(target_) != CAIRO_STATUS_SUCCESS) {
    drop_target();
    return false;
  }
  if (frame_) frame_->invalidate();
  return true;
}

void DesktopWindow::draw(engine::Player& player) {
  resized_ = false;
  if (!target_ && !make_target()) return;
  auto changed = frame_->update(target_, [&](engine::Canvas& c) { player.draw(c); });
  if (changed.empty()) return;
  std::vector<SDL_Rect> rects;
  for (auto& r : changed) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (copy_) {
      SDL_Rect to = rect;
      SDL_BlitSurface(copy_, &rect, surface_, &to);
    }
    rects.push_back(rect);
  }
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  ++frames_shown_;
}

void DesktopWindow::update_cursor(const engine::Player& player) {
  bool hand = player.hand_cursor();
  if (hand == hand_shown_) return;
  hand_shown_ = hand;
  SDL_SetCursor(hand ? hand_ : arrow_);
}

void DesktopWindow::run(engine::Player& player, draw::ImageCache& images, const std::function<bool()>& done) {
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(1'000'000 / engine::Player::kFrameRate);
  frame_ = std::make_unique<draw::StageFrame>(images, texts_);
  make_target();
  auto next_tick = clock::now() + frame;
  bool running = true;
  draw(player);
  drawn_changes_ = player.picture_changes();
  while (running && !done()) {
    if (fullscreen_pending_) {
      fullscreen_pending_ = false;
      enter_fullscreen();
      make_target();
      resized_ = true;
    }
    auto now = clock::now();
    int wait_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - now).count());
    SDL_Event e;
    bool exposed = false;
    bool got = false;
    if (waits_for_events_) {
      got = SDL_WaitEventTimeout(&e, std::max(1, wait_ms));
    } else {
      std::this_thread::sleep_until(next_tick);
      got = SDL_PollEvent(&e);
    }
    if (got) {
      do {
        switch (e.type) {
          case SDL_QUIT: running = false; break;
          case SDL_MOUSEMOTION: {
            auto p = to_stage(e.motion.x, e.motion.y);
            player.pointer_move(p.x, p.y);
            break;
          }
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
              SDL_CaptureMouse(SDL_TRUE);  // a drag released outside the window still ends
              auto p = to_stage(e.button.x, e.button.y);
              player.pointer_down(p.x, p.y);
            }
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
              SDL_CaptureMouse(SDL_FALSE);
              auto p = to_stage(e.button.x, e.button.y);
              player.pointer_up(p.x, p.y);
            }
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
              make_target();  // the pointer maps through the new size from here on
              resized_ = true;
            }
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
            break;
          default: break;
        }
      } while (running && SDL_PollEvent(&e));
    }
    now = clock::now();
    if (now >= next_tick) {
      // The tick keeps its pace whatever is drawn: timing, sound and scripts
      // do not depend on the picture.
      player.tick();
      next_tick += frame;
      if (now > next_tick + frame * 4) next_tick = now + frame;  // after a stall, do not race to catch up
    }
    update_cursor(player);
    if (resized_ || player.picture_changes() != drawn_changes_) {
      drawn_changes_ = player.picture_changes();
      draw(player);
    } else if (exposed && surface_) {
      SDL_UpdateWindowSurface(window_);  // the pixels are still right: shown again whole
    }
  }
}

}  // namespace app

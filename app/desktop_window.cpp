#include "app/desktop_window.h"

#include <SDL_syswm.h>

#include <chrono>
#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace app {

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
}

bool DesktopWindow::open(const std::string& title, int width, int height) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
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
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  double sx = ww > 0 ? static_cast<double>(pw) / ww : 1, sy = wh > 0 ? static_cast<double>(ph) / wh : 1;
  return draw::letterbox(pw, ph).to_stage(x * sx, y * sy);
}

void DesktopWindow::draw(engine::Player& player, draw::ImageCache& images) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (!texture_ || w != texture_w_ || h != texture_h_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    texture_w_ = w, texture_h_ = h;
    if (!texture_) return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, w, h, pitch);
  cairo_t* cr = cairo_create(surface);
  draw::StageTransform t = draw::letterbox(w, h);
  draw::paint_stage_background(cr, t);
  {
    draw::CairoCanvas canvas(cr, t, images, texts_);
    player.draw(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  SDL_UnlockTexture(texture_);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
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
  auto next_tick = clock::now() + frame;
  bool running = true;
  draw(player, images);
  while (running && !done()) {
    if (fullscreen_pending_) {
      fullscreen_pending_ = false;
      enter_fullscreen();
    }
    auto now = clock::now();
    int wait_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - now).count());
    SDL_Event e;
    bool redraw = false;
    if (SDL_WaitEventTimeout(&e, std::max(1, wait_ms))) {
      do {
        switch (e.type) {
          case SDL_QUIT: running = false; break;
          case SDL_MOUSEMOTION: {
            auto p = to_stage(e.motion.x, e.motion.y);
            player.pointer_move(p.x, p.y);
            redraw = true;
            break;
          }
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
              SDL_CaptureMouse(SDL_TRUE);  // a drag released outside the window still ends
              auto p = to_stage(e.button.x, e.button.y);
              player.pointer_down(p.x, p.y);
              redraw = true;
            }
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
              SDL_CaptureMouse(SDL_FALSE);
              auto p = to_stage(e.button.x, e.button.y);
              player.pointer_up(p.x, p.y);
              redraw = true;
            }
            break;
          case SDL_WINDOWEVENT:
            redraw = true;
            break;
          default: break;
        }
      } while (running && SDL_PollEvent(&e));
    }
    now = clock::now();
    if (now >= next_tick) {
      player.tick();
      next_tick += frame;
      if (now > next_tick + frame * 4) next_tick = now + frame;  // after a stall, do not race to catch up
      redraw = true;
    }
    if (redraw) {
      update_cursor(player);
      draw(player, images);
    }
  }
}

}  // namespace app

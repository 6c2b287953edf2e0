// The SDL backend: one real borderless window on the X11 video driver.
#include <SDL2/SDL.h>
#include <SDL2/SDL_shape.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/display_backend.h"
#include "host/keymap.h"

namespace host::detail {
namespace {

[[noreturn]] void no_display(const char* why) {
  std::fprintf(stderr,
               "Teldrum: no X display (%s); set TELDRUM_BACKEND=headless to run without one\n", why);
  std::fflush(stderr);
  std::exit(1);
}

// The connection to the X server is gone (the server ended or was killed).
// Xlib's own handler calls exit(), whose clean-up closes the window through
// the same dead connection and waits for its answer forever, deaf to SIGTERM
// (SDL turns that into a close message that nobody reads any more): the
// program ends here at once instead.
int display_lost(void* /* the Display */) {
  static const char line[] = "Teldrum: the connection to the X display was lost\n";
  if (::write(2, line, sizeof line - 1) < 0) {
  }
  ::_exit(1);
}

// Puts display_lost in the place of Xlib's handler. SDL's X11 driver has
// Xlib loaded already; its XSetIOErrorHandler is taken from there, so that
// the program needs no X library of its own.
void end_when_the_display_is_lost() {
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (set) set(display_lost);
}

SDL_SystemCursor system_cursor_of(int id) {
  switch (id) {
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;  // application starting
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32640: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;  // 32512, and the icon cursor 32641
  }
}

class SdlBackend : public Backend {
 public:
  SdlBackend() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) no_display("DISPLAY is not set");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL keeps the desktop's screen saver away by default; the program
    // leaves it as the desktop has it until asked otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::string why = std::string("DISPLAY ") + display + " cannot be opened: " + SDL_GetError();
      no_display(why.c_str());
    }
    end_when_the_display_is_lost();
    SDL_StopTextInput();
  }
  ~SdlBackend() override {
    close_window();
    for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
    if (file_cursor_) SDL_FreeCursor(file_cursor_);
    SDL_Quit();
  }

  const char* name() const override { return "sdl"; }

  bool open_window(const std::string& title, int w, int h) override {
    close_window();
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
    win_ = SDL_CreateShapedWindow(title.c_str(), 0, 0, (unsigned)w, (unsigned)h, flags);
    shaped_ = win_ != nullptr;
    if (!win_) win_ = SDL_CreateWindow(title.c_str(), 0, 0, w, h, flags);
    if (!win_) {
      std::fprintf(stderr, "Teldrum: the window cannot be created: %s\n", SDL_GetError());
      return false;
    }
    w_ = w, h_ = h;
    // A shaped window stays off screen until it has a shape: give it the
    // whole rectangle, which also puts it at (0, 0).
    if (shaped_) set_shape(nullptr);
    SDL_SetWindowPosition(win_, 0, 0);
    SDL_RaiseWindow(win_);
    bool caps = (SDL_GetModState() & KMOD_CAPS) != 0;
    set_caps_lock(caps);
    return true;
  }

  void close_window() override {
    if (!win_) return;
    SDL_DestroyWindow(win_);
    win_ = nullptr;
    shaped_ = false;
  }

  void pump() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  bool wait() override {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 50)) {
      handle(e);
      pump();
    }
    return true;
  }

  void present(const Surface& fb, bool) override {
    if (!win_ || fb.width <= 0 || fb.height <= 0) return;
    SDL_Surface* ws = SDL_GetWindowSurface(win_);
    if (!ws) return;
    int w = fb.width < ws->w ? fb.width : ws->w;
    int h = fb.height < ws->h ? fb.height : ws->h;
    if (SDL_MUSTLOCK(ws)) SDL_LockSurface(ws);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XBGR8888, fb.pixels.data(), fb.width * 4, ws->format->format,
                      ws->pixels, ws->pitch);
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    SDL_UpdateWindowSurface(win_);
  }

  void screen_size(int& w, int& h) override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      w = mode.w, h = mode.h;
    } else {
      w = 1024, h = 768;
    }
  }

  // The pointer as the window's own pointer events left it, in screen
  // coordinates through the window's position. The X server's answer to a
  // query of the pointer is not used: with injected input (a test driver, a
  // remote desktop) it keeps the place of the last button press.
  void cursor_position(int& x, int& y) override {
    if (!pointer_known_) {
      SDL_GetGlobalMouseState(&x, &y);
      return;
    }
    int wx, wy;
    window_origin(wx, wy);
    x = wx + pointer_x_, y = wy + pointer_y_;
  }
  void set_cursor_position(int x, int y) override {
    SDL_WarpMouseGlobal(x, y);
    int wx, wy;
    window_origin(wx, wy);
    note_pointer(x - wx, y - wy);
  }
  void move_window(int x, int y) override {
    if (win_) SDL_SetWindowPosition(win_, x, y);
  }
  void set_topmost(bool on) override {
    if (win_) SDL_SetWindowAlwaysOnTop(win_, on ? SDL_TRUE : SDL_FALSE);
  }
  void minimize() override {
    if (win_) SDL_MinimizeWindow(win_);
  }
  void set_screensaver_allowed(bool on) override {
    if (on)
      SDL_EnableScreenSaver();
    else
      SDL_DisableScreenSaver();
  }
  bool screensaver_allowed() override { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }
  void set_title(const std::string& title) override {
    if (win_) SDL_SetWindowTitle(win_, title.c_str());
  }

  void set_shape(const Region* region) override {
    if (!win_ || !shaped_) return;
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!mask) return;
    Uint32 opaque = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
    if (!region) {
      SDL_FillRect(mask, nullptr, opaque);
    } else {
      SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
      for (const Rect& r : region->rects) {
        int l = r.left < 0 ? 0 : r.left, t = r.top < 0 ? 0 : r.top;
        int rr = r.right > w_ ? w_ : r.right, b = r.bottom > h_ ? h_ : r.bottom;
        if (rr <= l || b <= t) continue;
        SDL_Rect sr{l, t, rr - l, b - t};
        SDL_FillRect(mask, &sr, opaque);
      }
    }
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    SDL_SetWindowShape(win_, mask, &mode);
    SDL_FreeSurface(mask);
  }

  void set_system_cursor(int id) override {
    SDL_SystemCursor which = system_cursor_of(id);
    SDL_Cursor*& c = cursors_[(int)which];
    if (!c) c = SDL_CreateSystemCursor(which);
    if (c) SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
  }

  void set_cursor_image(const CursorImage* img) override {
    if (!img) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img->rgba.data()),
                                                        img->width, img->height, 32, img->width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_Cursor* c = s ? SDL_CreateColorCursor(s, img->hot_x, img->hot_y) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!c) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_SetCursor(c);
    if (file_cursor_) SDL_FreeCursor(file_cursor_);
    file_cursor_ = c;
    SDL_ShowCursor(SDL_ENABLE);
  }

  bool clipboard_set(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }
  std::string clipboard_get() override {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
  }

 private:
  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        set_caps_lock((e.key.keysym.mod & KMOD_CAPS) != 0);
        int vk = vk_from_scancode(e.key.keysym.scancode);
        if (vk) input_key(vk, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEMOTION:
        note_pointer(e.motion.x, e.motion.y);
        input_mouse_move(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT     ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                       : 0;
        note_pointer(e.button.x, e.button.y);
        if (b) input_button(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: input_activate(true, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: input_activate(false, true); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: input_show(false, true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: input_show(true, true); break;
          case SDL_WINDOWEVENT_EXPOSED: present_now(true); break;
          case SDL_WINDOWEVENT_CLOSE: input_close(); break;
          default: break;
        }
        break;
      case SDL_QUIT: input_close(); break;
      default: break;
    }
  }

  void note_pointer(int x, int y) {
    pointer_x_ = x, pointer_y_ = y;
    pointer_known_ = true;
  }

  SDL_Window* win_ = nullptr;
  // Where the last pointer event put the pointer, in window coordinates.
  bool pointer_known_ = false;
  int pointer_x_ = 0, pointer_y_ = 0;
  bool shaped_ = false;
  int w_ = 0, h_ = 0;
  std::map<int, SDL_Cursor*> cursors_;
  SDL_Cursor* file_cursor_ = nullptr;
};

}  // namespace

Backend* make_sdl_backend() { return new SdlBackend(); }

}  // namespace host::detail

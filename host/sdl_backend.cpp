// The SDL backend: one real borderless window on the X11 video driver.
#include <SDL2/SDL.h>
#include <SDL2/SDL_shape.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/display_backend.h"
#include "host/keymap.h"
#include "host/program_name.h"

// Last: the window system's own headers define short macro names.
#include <SDL2/SDL_syswm.h>

namespace host::detail {
namespace {

[[noreturn]] void no_display(const char* why) {
  std::fprintf(stderr,
               "%s: no X display (%s); set TELDRUM_BACKEND=headless to run without one\n", program_name(),
               why);
  std::fflush(stderr);
  std::exit(1);
}

// The connection to the X server is gone (the server ended or was killed).
// Xlib's own handler calls exit(), whose clean-up closes the window through
// the same dead connection and waits for its answer forever, deaf to SIGTERM
// (SDL turns that into a close message that nobody reads any more): the
// program ends here at once instead.
// The display layer then takes the display for gone: the program's own end
// runs, without the display, and the handler never returns to Xlib.
int connection_lost(void* /* the Display */) { display_lost("the connection to the X display was lost"); }

// The X window that the program shows; 0 while there is none.
unsigned long shown_window = 0;
// Another program destroyed it: an X error about it has come.
volatile bool window_destroyed = false;

// The first bytes of Xlib's XErrorEvent, whose layout is the protocol's.
struct ErrorEvent {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using ErrorHandler = int (*)(void*, ErrorEvent*);
ErrorHandler earlier_error_handler = nullptr;

// An error about the shown window itself that says it is no more
// (BadWindow, BadDrawable) is noted: the window was destroyed from outside,
// and the next pump ends the program as a lost display does. Every other
// error goes to the handler that was there before.
int x_error(void* display, ErrorEvent* e) {
  constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;
  if (shown_window && e->resourceid == shown_window && (e->error_code == kBadWindow || e->error_code == kBadDrawable)) {
    window_destroyed = true;
    return 0;
  }
  return earlier_error_handler ? earlier_error_handler(display, e) : 0;
}

// Puts display_lost in the place of Xlib's handler. SDL's X11 driver has
// Xlib loaded already; its XSetIOErrorHandler is taken from there, so that
// the program needs no X library of its own.
void end_when_the_display_is_lost() {
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (set) set(connection_lost);
  auto set_error = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  if (set_error) earlier_error_handler = set_error(x_error);
}

// The window destroyed by another program ends the program as a lost
// display does; called where no Xlib call is under way.
void end_when_the_window_was_destroyed() {
  if (window_destroyed) display_lost("the window was destroyed by another program");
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
    // The close signals are the display layer's own (a close from outside).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The pointer is taken by the layer itself (capture_pointer); SDL's own
    // capture while a button is held would end it at the release.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // SDL keeps the desktop's screen saver away by default; the program
    // leaves it as the desktop has it until asked otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::string why = std::string("DISPLAY ") + display + " cannot be opened: " + SDL_GetError();
      no_display(why.c_str());
    }
    end_when_the_display_is_lost();
    load_xlib();
    SDL_StopTextInput();
  }
  ~SdlBackend() override {
    close_window();
    if (own_) x_.close_display(own_);
    for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
    if (file_cursor_) SDL_FreeCursor(file_cursor_);
    SDL_Quit();
  }

  const char* name() const override { return "sdl"; }

  // The window is made hidden and mapped by the layer itself: SDL's own
  // show waits for the window system's word that the window is mapped,
  // without a bound, and a window manager that starts just then may never
  // map it (it takes over the screen and drops the request to map, so the
  // window stays unmapped and the program waits for ever). Here the wait
  // has a bound, and the map is asked again until the window is mapped.
  bool open_window(const std::string& title, int w, int h) override {
    close_window();
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    win_ = SDL_CreateShapedWindow(title.c_str(), 0, 0, (unsigned)w, (unsigned)h, flags);
    shaped_ = win_ != nullptr;
    if (!win_) win_ = SDL_CreateWindow(title.c_str(), 0, 0, w, h, flags);
    if (!win_) {
      std::fprintf(stderr, "%s: the window cannot be created: %s\n", program_name(), SDL_GetError());
      return false;
    }
    w_ = w, h_ = h;
    // A shaped window is made at (-1000, -1000), off the screen, so that
    // nothing shows before it has a shape: it is given the whole
    // rectangle, and put where it opens, before it is mapped.
    if (shaped_) set_shape(nullptr);
    wanted_x_ = wanted_y_ = 0;
    SDL_SetWindowPosition(win_, 0, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* sdl_display = nullptr;
    if (SDL_GetWindowWMInfo(win_, &info) && info.subsystem == SDL_SYSWM_X11) {
      x_window_ = info.info.x11.window;
      sdl_display = info.info.x11.display;
    }
    shown_window = x_window_;
    window_destroyed = false;
    mapped_ = false;
    raise_when_shown_ = true;
    // The layer's own connection hears of every change of the window's
    // place, whoever makes it, and of its map.
    if (x_window_ && open_own_connection() && x_.map_raised && x_.move_window && x_.connection_number) {
      x_.select_input(own_, x_window_, StructureNotifyMask);
      asking_map_ = true;
      ask_map();
      wait_for_map(kMapWaitMs);
    } else if (x_window_ && sdl_display && x_.map_raised && x_.flush) {
      // Without a connection of its own the layer maps the window on SDL's
      // and does not wait.
      x_.map_raised(sdl_display, x_window_);
      x_.flush(sdl_display);
    } else {
      SDL_ShowWindow(win_);
    }
    learn_place();
    bool caps = (SDL_GetModState() & KMOD_CAPS) != 0;
    set_caps_lock(caps);
    return true;
  }

  void close_window() override {
    if (!win_) return;
    capture_pointer(false);
    // SDL's own hide, as it destroys the window, waits for the window
    // system's word that the window went, without a bound: the window is
    // withdrawn here first, so that SDL finds it unmapped and does not wait.
    if (own_ && x_window_ && x_.withdraw_window && x_.sync) {
      x_.withdraw_window(own_, x_window_, x_.default_screen ? x_.default_screen(own_) : 0);
      x_.sync(own_, False);
      // Another program destroyed it before: SDL would ask the window system
      // about a window that is no more (and may wait for its unmap for
      // ever); the program takes the display for lost instead.
      end_when_the_window_was_destroyed();
    }
    asking_map_ = false;
    x_window_ = 0;
    shown_window = 0;
    SDL_DestroyWindow(win_);
    win_ = nullptr;
    shaped_ = false;
  }

  void pump() override {
    end_when_the_window_was_destroyed();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    pump_own_connection();
    if (asking_map_ && !mapped_ && SDL_GetTicks64() >= next_ask_) ask_map();
    end_when_the_window_was_destroyed();
  }

  bool wait() override {
    SDL_Event e;
    // While the pointer is held its events come on the layer's own
    // connection, which SDL does not wait on: the wait is kept short.
    if (SDL_WaitEventTimeout(&e, holding_ ? 5 : 50)) handle(e);
    pump();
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

  // Asked only before the first pointer event: from then on the pointer is
  // where the last event put it on the screen (the shared part keeps it).
  // SDL's global state is not used later: with injected input (a test
  // driver, a remote desktop) it keeps the place of the last button press.
  void cursor_position(int& x, int& y) override { SDL_GetGlobalMouseState(&x, &y); }
  void set_cursor_position(int x, int y) override { SDL_WarpMouseGlobal(x, y); }
  // While the window follows the pointer, the pointer is held by a grab of
  // the layer's own connection to the X server, and the pointer's events
  // come from there: every motion and button, inside the window or out.
  // SDL's X11 driver lets go of any grab that its own connection holds each
  // time the pointer crosses into the window (it sets its own grab state
  // there), and a grab belongs to the connection that took it. The pointer's
  // place is asked as the hold begins, since nothing told it while the
  // pointer was outside the window.
  //
  // While a button is held down the window system holds the pointer for
  // SDL's connection already, and the grab is refused. Then, until the
  // grab is taken (it is tried again at every pump), the pointer's place
  // and its buttons are asked at every pump, and SDL's own pointer events,
  // which count from where SDL last saw a moving window, are left aside.
  void capture_pointer(bool on) override {
    if (!x_window_ || on == holding_ || !open_own_connection()) return;
    holding_ = on;
    if (on) {
      asked_ = buttons_known_ = false;
      try_grab();
      ask_pointer();
    } else {
      if (grabbed_) x_.ungrab_pointer(own_, CurrentTime);
      grabbed_ = false;
      buttons_after_the_hold();
    }
    x_.flush(own_);
  }
  // SDL waits a little for the window manager to carry the move out; the
  // window stands where the window system has it then, which a window
  // manager may have chosen otherwise (a stop at a screen edge).
  void move_window(int x, int y) override {
    if (!win_) return;
    wanted_x_ = x, wanted_y_ = y;
    SDL_SetWindowPosition(win_, x, y);
    learn_place();
  }
  void set_topmost(bool on) override {
    if (win_) SDL_SetWindowAlwaysOnTop(win_, on ? SDL_TRUE : SDL_FALSE);
  }
  void minimize() override {
    // A window that the user put away is not mapped again by the layer.
    asking_map_ = false;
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
      // SDL's mouse events, while the pointer is not held (then it has
      // none). They count from the window as it stood then, which is where
      // the window system last reported it (the window stands still
      // whenever the pointer is not held, unless something else moves it).
      case SDL_MOUSEMOTION:
        if (!holding_) {
          int wx = 0, wy = 0;
          window_origin(wx, wy);
          input_mouse_move(e.motion.x, e.motion.y, wx + e.motion.x, wy + e.motion.y);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (holding_) break;
        const int i = e.button.button >= 1 && e.button.button <= 3 ? e.button.button - 1 : -1;
        if (i >= 0 && e.type == SDL_MOUSEBUTTONDOWN) released_in_hold_[i] = false;
        if (i >= 0 && e.type == SDL_MOUSEBUTTONUP && released_in_hold_[i]) {
          released_in_hold_[i] = false;
          break;
        }
        // A click into the window gives it the keyboard too: with no window
        // manager nothing else does once another window (a box of another
        // program) has had the focus and gone.
        if (e.type == SDL_MOUSEBUTTONDOWN && !(SDL_GetWindowFlags(win_) & SDL_WINDOW_INPUT_FOCUS))
          SDL_SetWindowInputFocus(win_);
        int b = e.button.button == SDL_BUTTON_LEFT     ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                       : 0;
        int wx = 0, wy = 0;
        window_origin(wx, wy);
        if (b)
          input_button(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, wx + e.button.x,
                       wy + e.button.y);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: input_activate(true, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: input_activate(false, true); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: input_show(false, true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            // A window shown for the first time comes to the front with the
            // keyboard (SDL does nothing of it while the window is hidden).
            if (raise_when_shown_ && (SDL_GetWindowFlags(win_) & SDL_WINDOW_SHOWN)) {
              raise_when_shown_ = false;
              SDL_RaiseWindow(win_);
            }
            input_show(true, true);
            break;
          case SDL_WINDOWEVENT_EXPOSED: present_now(true); break;
          case SDL_WINDOWEVENT_MOVED: learn_place(); break;
          case SDL_WINDOWEVENT_CLOSE: input_close(); break;
          default: break;
        }
        break;
      case SDL_QUIT: input_close(); break;
      default: break;
    }
  }

  // The pointer's events on the layer's own connection while it holds the
  // pointer, in the order they happened. They are reported to the window
  // wherever the pointer is, and each tells the pointer's place on the
  // screen, which a move of the window that the window system has not
  // carried out yet leaves as it is.
  void pump_own_connection() {
    if (!own_) return;
    // Asked, not taken from the event: a report of a move that a later
    // one has overtaken would put the window back where it stood.
    if (take_own_events()) learn_place();
    if (holding_ && !grabbed_) {
      try_grab();
      ask_pointer();
      x_.flush(own_);
    }
  }

  // Takes what came on the layer's own connection; true when the window
  // may have moved.
  bool take_own_events() {
    bool moved = false;
    while (x_.pending(own_) > 0) {
      XEvent x;
      x_.next_event(own_, &x);
      switch (x.type) {
        case DestroyNotify:
          if (x.xdestroywindow.window == x_window_) window_destroyed = true;
          break;
        case MapNotify:
          if (x.xmap.window == x_window_ && !mapped_) {
            mapped_ = true;
            take_keyboard_without_a_manager();
          }
          moved = true;
          break;
        case ConfigureNotify:
        case ReparentNotify:
        case GravityNotify: moved = true; break;
        default:
          if (grabbed_) pointer_event(x);
          break;
      }
    }
    return moved;
  }

  // A window mapped with no window manager gets no keyboard unless it takes
  // it (as SDL's own show does): the window is a child of the screen's root
  // then, not of a manager's frame. The keyboard goes nowhere when the
  // window goes.
  void take_keyboard_without_a_manager() {
    if (!x_.query_tree || !x_.free || !x_.set_input_focus) return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!x_.query_tree(own_, x_window_, &root, &parent, &children, &n)) return;
    if (children) x_.free(children);
    if (parent == root) x_.set_input_focus(own_, x_window_, RevertToNone, CurrentTime);
    x_.flush(own_);
  }

  // Asks the window system to put the window on the screen where it is to
  // stand. With a window manager the request goes to the manager, which
  // maps the window in a frame of its own; one that is just starting may
  // drop it, and the request is made again every kMapAgainMs until the
  // window is mapped.
  void ask_map() {
    x_.move_window(own_, x_window_, wanted_x_, wanted_y_);
    x_.map_raised(own_, x_window_);
    x_.flush(own_);
    next_ask_ = SDL_GetTicks64() + kMapAgainMs;
  }

  // Waits at most `ms` for the window to be mapped, asking again as the
  // window is not. Every other event on the connection is taken as the
  // pump takes it.
  void wait_for_map(Uint64 ms) {
    const Uint64 end = SDL_GetTicks64() + ms;
    const int fd = x_.connection_number(own_);
    for (;;) {
      take_own_events();
      if (mapped_ || window_destroyed) return;
      const Uint64 now = SDL_GetTicks64();
      if (now >= end) return;
      if (now >= next_ask_) ask_map();
      const Uint64 until = next_ask_ < end ? next_ask_ : end;
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, int(until > now ? until - now : 0));
    }
  }

  void try_grab() {
    const unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    grabbed_ = x_.grab_pointer(own_, x_window_, False, mask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime) == GrabSuccess;
  }

  // The pointer's place on the screen and its buttons, asked: a move is
  // told where the place changed, and a button that went down or up
  // since the last ask, as a press or a release there.
  void ask_pointer() {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int state = 0;
    if (!x_.query_pointer(own_, x_window_, &root, &child, &rx, &ry, &wx, &wy, &state)) return;
    if (!asked_ || rx != asked_x_ || ry != asked_y_) input_mouse_move(wx, wy, rx, ry);
    asked_ = true, asked_x_ = rx, asked_y_ = ry;
    static const unsigned int kMasks[3] = {Button1Mask, Button2Mask, Button3Mask};
    for (int b = 0; b < 3; ++b) {
      const bool down = (state & kMasks[b]) != 0;
      if (buttons_known_ && down != button_down_[b]) input_button(b + 1, down, wx, wy, rx, ry);
      button_down_[b] = down;
    }
    buttons_known_ = true;
  }

  // The window's place on the screen: where the window system has its
  // pixels (inside a window manager's frame, where there is one).
  void learn_place() {
    if (!win_) return;
    int x = 0, y = 0;
    Window child = 0;
    if (own_ && x_window_ && x_.translate_coordinates &&
        x_.translate_coordinates(own_, x_window_, x_.default_root_window(own_), 0, 0, &x, &y, &child)) {
      window_moved(x, y);
      return;
    }
    SDL_GetWindowPosition(win_, &x, &y);
    window_moved(x, y);
  }

  // When the hold ends, SDL may still take a button to be down whose
  // release the hold took (SDL never saw it: the grab had it, or the
  // pointer was outside the window and not held by SDL's connection).
  // SDL then drops the next press of that button as no change, and a
  // drag after a drag would move nothing. The window system's own state
  // is asked, and for such a button SDL's connection is sent a release.
  // A release that SDL reports after the hold and before a press of the
  // same button is one that the hold has told already: it is dropped.
  void buttons_after_the_hold() {
    for (bool& r : released_in_hold_) r = true;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int state = 0;
    if (!x_.send_event || !x_.query_pointer(own_, x_window_, &root, &child, &rx, &ry, &wx, &wy, &state)) return;
    static const unsigned int kMasks[3] = {Button1Mask, Button2Mask, Button3Mask};
    static const unsigned int kButtons[3] = {Button1, Button2, Button3};
    const Uint32 sdl_down = SDL_GetMouseState(nullptr, nullptr);
    for (int b = 0; b < 3; ++b) {
      if (!(sdl_down & SDL_BUTTON(b + 1)) || (state & kMasks[b])) continue;
      XEvent ev;
      std::memset(&ev, 0, sizeof ev);
      XButtonEvent& be = ev.xbutton;
      be.type = ButtonRelease;
      be.display = own_;
      be.window = x_window_;
      be.root = root;
      be.time = CurrentTime;
      be.x = wx, be.y = wy, be.x_root = rx, be.y_root = ry;
      be.state = state | kMasks[b];
      be.button = kButtons[b];
      be.same_screen = True;
      // No event mask: the event goes to the window's own client, SDL.
      x_.send_event(own_, x_window_, False, NoEventMask, &ev);
    }
  }

  void pointer_event(const XEvent& x) {
    switch (x.type) {
      case MotionNotify:
        input_mouse_move(x.xmotion.x, x.xmotion.y, x.xmotion.x_root, x.xmotion.y_root);
        break;
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent& b = x.xbutton;
        const int button = b.button == Button1 ? 1 : b.button == Button2 ? 2 : b.button == Button3 ? 3 : 0;
        if (button) input_button(button, x.type == ButtonPress, b.x, b.y, b.x_root, b.y_root);
        break;
      }
      default: break;
    }
  }

  // The few Xlib routines the hold needs, taken from the library that SDL's
  // X11 driver has loaded already, so that the program needs no X library
  // of its own.
  struct Xlib {
    Display* (*open_display)(const char*) = nullptr;
    int (*close_display)(Display*) = nullptr;
    int (*grab_pointer)(Display*, Window, Bool, unsigned int, int, int, Window, Cursor, Time) = nullptr;
    int (*ungrab_pointer)(Display*, Time) = nullptr;
    Bool (*query_pointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*) = nullptr;
    int (*pending)(Display*) = nullptr;
    int (*next_event)(Display*, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*select_input)(Display*, Window, long) = nullptr;
    Bool (*translate_coordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    Window (*default_root_window)(Display*) = nullptr;
    Status (*send_event)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*map_raised)(Display*, Window) = nullptr;
    int (*move_window)(Display*, Window, int, int) = nullptr;
    Status (*withdraw_window)(Display*, Window, int) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*connection_number)(Display*) = nullptr;
    int (*default_screen)(Display*) = nullptr;
    Status (*query_tree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*free)(void*) = nullptr;
    int (*set_input_focus)(Display*, Window, int, Time) = nullptr;
  };

  template <typename F>
  static void take(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  }

  void load_xlib() {
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return;
    take(lib, "XOpenDisplay", x_.open_display);
    take(lib, "XCloseDisplay", x_.close_display);
    take(lib, "XGrabPointer", x_.grab_pointer);
    take(lib, "XUngrabPointer", x_.ungrab_pointer);
    take(lib, "XQueryPointer", x_.query_pointer);
    take(lib, "XPending", x_.pending);
    take(lib, "XNextEvent", x_.next_event);
    take(lib, "XFlush", x_.flush);
    take(lib, "XSelectInput", x_.select_input);
    take(lib, "XTranslateCoordinates", x_.translate_coordinates);
    take(lib, "XDefaultRootWindow", x_.default_root_window);
    take(lib, "XSendEvent", x_.send_event);
    take(lib, "XMapRaised", x_.map_raised);
    take(lib, "XMoveWindow", x_.move_window);
    take(lib, "XWithdrawWindow", x_.withdraw_window);
    take(lib, "XSync", x_.sync);
    take(lib, "XConnectionNumber", x_.connection_number);
    take(lib, "XDefaultScreen", x_.default_screen);
    take(lib, "XQueryTree", x_.query_tree);
    take(lib, "XFree", x_.free);
    take(lib, "XSetInputFocus", x_.set_input_focus);
  }

  // The connection is opened with the window.
  bool open_own_connection() {
    if (own_) return true;
    if (own_failed_ || !x_.open_display || !x_.close_display || !x_.grab_pointer || !x_.ungrab_pointer ||
        !x_.query_pointer || !x_.pending || !x_.next_event || !x_.flush || !x_.select_input ||
        !x_.default_root_window)
      return false;
    own_ = x_.open_display(std::getenv("DISPLAY"));
    own_failed_ = own_ == nullptr;
    return own_ != nullptr;
  }

  // How long the window's creation waits for the window to be mapped, and
  // how often the map is asked for while it is not. A window manager that
  // is busy starting may take a while; the program goes on after the wait
  // all the same, and the pump asks again until the window is mapped.
  static constexpr Uint64 kMapWaitMs = 3000;
  static constexpr Uint64 kMapAgainMs = 500;

  Xlib x_;
  Display* own_ = nullptr;
  // The window's map: whether the window system has mapped it since it was
  // made, whether it is still to be asked for, and when next.
  bool mapped_ = false;
  bool asking_map_ = false;
  Uint64 next_ask_ = 0;
  bool raise_when_shown_ = false;
  // Where the window is to stand on the screen.
  int wanted_x_ = 0, wanted_y_ = 0;
  bool own_failed_ = false;
  Window x_window_ = 0;
  bool holding_ = false;  // the pointer is to be held
  bool grabbed_ = false;  // and the own connection's grab holds it
  // What the last ask told.
  bool asked_ = false;
  int asked_x_ = 0, asked_y_ = 0;
  bool buttons_known_ = false;
  bool button_down_[3] = {};
  // SDL's releases to drop, of the buttons that the hold had.
  bool released_in_hold_[3] = {};

  SDL_Window* win_ = nullptr;
  bool shaped_ = false;
  int w_ = 0, h_ = 0;
  std::map<int, SDL_Cursor*> cursors_;
  SDL_Cursor* file_cursor_ = nullptr;
};

}  // namespace

Backend* make_sdl_backend() { return new SdlBackend(); }

}  // namespace host::detail

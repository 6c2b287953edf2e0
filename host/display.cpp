// The shared part of the display: the backend chosen once, the one message
// queue, the key state and the window's position and state.
#include "host/display.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

#include "host/clock.h"
#include "host/cp1253.h"
#include "host/display_backend.h"
#include "host/files.h"
#include "host/keymap.h"
#include "host/process_exit.h"
#include "host/program_name.h"

namespace host {
namespace detail {
namespace {

struct State {
  std::unique_ptr<Backend> backend;
  std::string name;
  std::deque<Message> queue;
  bool window = false;
  bool shown = false, active = false;
  // The window's origin on the screen: where the program last moved it,
  // and, with a backend that can tell, where the window system reports it.
  int win_x = 0, win_y = 0;
  Surface fb;
  std::uint64_t presented_generation = ~0ull;
  std::chrono::steady_clock::time_point last_present{};
  // Key state: held as delivered, toggle bits, and the asynchronous state
  // (down as it arrived, and the latch of a press since the last query).
  bool held[256] = {};
  bool toggled[256] = {};
  bool async_down[256] = {};
  bool async_latch[256] = {};
  bool caps = false;
  int cursor = 0;  // the system cursor shown, 0 for a cursor file's or none
  // The pointer on the screen as the last pointer input or warp left it.
  bool pointer_known = false;
  int pointer_x = 0, pointer_y = 0;
};

State& st() {
  static State s;
  return s;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool vk_ok(int vk) { return vk > 0 && vk < 256; }

// Updates the held and toggle state from a key message taken from the queue.
void deliver(const Message& m) {
  State& s = st();
  int vk = (int)m.wparam;
  if (!vk_ok(vk)) return;
  if (m.type == MSG_KEYDOWN || m.type == MSG_SYSKEYDOWN) {
    if (!s.held[vk] && vk != VK_CAPITAL) s.toggled[vk] = !s.toggled[vk];
    s.held[vk] = true;
  } else if (m.type == MSG_KEYUP || m.type == MSG_SYSKEYUP) {
    s.held[vk] = false;
  }
}

void ensure() {
  if (!st().backend) display_init();
}

void clamp_size(int& w, int& h) {
  w = std::clamp(w, 1, 8192);
  h = std::clamp(h, 1, 8192);
}

}  // namespace

const std::string& chosen_backend() {
  static const std::string name = [] {
    std::string b = env("TELDRUM_BACKEND");
    if (b == "sdl" || b == "headless") return b;
    if (!b.empty()) {
      std::fprintf(stderr, "%s: unknown TELDRUM_BACKEND \"%s\"; the known ones are sdl and headless\n",
                   program_name(), b.c_str());
      std::exit(1);
    }
    // The headless backend is a test instrument: it is taken only when asked
    // for. Without a display the sdl backend says so and ends the program.
    return std::string("sdl");
  }();
  return name;
}

void queue_push(const Message& m) { st().queue.push_back(m); }
bool queue_empty() { return st().queue.empty(); }

void note_pointer(int screen_x, int screen_y) {
  State& s = st();
  s.pointer_known = true;
  s.pointer_x = screen_x, s.pointer_y = screen_y;
}

void input_mouse_move(int x, int y, int screen_x, int screen_y) {
  note_pointer(screen_x, screen_y);
  queue_push({MSG_SETCURSOR, 0, x, y});
  queue_push({MSG_MOUSEMOVE, 0, x, y});
}

void input_button(int button, bool down, int x, int y, int screen_x, int screen_y) {
  note_pointer(screen_x, screen_y);
  std::uint32_t type;
  switch (button) {
    case 2: type = down ? MSG_MBUTTONDOWN : MSG_MBUTTONUP; break;
    case 3: type = down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP; break;
    default: type = down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP; break;
  }
  queue_push({MSG_SETCURSOR, 0, x, y});
  queue_push({type, 0, x, y});
}

void input_key(int vk, bool down) {
  State& s = st();
  if (!vk_ok(vk)) return;
  bool alt = s.async_down[VK_MENU] && !s.async_down[VK_CONTROL];
  bool sys = vk == VK_MENU || vk == VK_F10 || alt;
  if (down) {
    s.async_down[vk] = true;
    s.async_latch[vk] = true;
    // Input arrives here in the order it happened, so SHIFT's state now is
    // its state as this key went down; the message keeps it.
    queue_push({sys ? MSG_SYSKEYDOWN : MSG_KEYDOWN, (std::uint32_t)vk, s.async_down[VK_SHIFT] ? 1 : 0, 0});
  } else {
    s.async_down[vk] = false;
    queue_push({sys ? MSG_SYSKEYUP : MSG_KEYUP, (std::uint32_t)vk, 0, 0});
  }
}

void input_activate(bool on, bool only_on_change) {
  State& s = st();
  if (only_on_change && s.active == on) return;
  s.active = on;
  queue_push({MSG_ACTIVATE, on ? 1u : 0u, 0, 0});
}

void input_show(bool on, bool only_on_change) {
  State& s = st();
  if (only_on_change && s.shown == on) return;
  s.shown = on;
  queue_push({MSG_SHOWWINDOW, on ? 1u : 0u, 0, 0});
}

void input_close() {
  for (const Message& m : st().queue)
    if (m.type == MSG_CLOSE) return;
  queue_push({MSG_CLOSE, 0, 0, 0});
}

void set_caps_lock(bool on) {
  st().caps = on;
  st().toggled[VK_CAPITAL] = on;
}
bool caps_lock() { return st().caps; }
bool window_open() { return st().window; }
void window_origin(int& x, int& y) {
  x = st().win_x;
  y = st().win_y;
}
void window_moved(int x, int y) {
  st().win_x = x;
  st().win_y = y;
}

void present_now(bool force) {
  State& s = st();
  if (!s.backend || !s.window) return;
  if (!force && s.fb.generation == s.presented_generation) return;
  s.backend->present(s.fb, false);
  s.presented_generation = s.fb.generation;
  s.last_present = std::chrono::steady_clock::now();
}

// Tests of the headless backend start again from nothing.
void reset_display_state() {
  State& s = st();
  s.queue.clear();
  if (s.window && s.backend) s.backend->close_window();
  s.window = false;
  s.shown = s.active = false;
  s.win_x = s.win_y = 0;
  s.fb = Surface();
  s.presented_generation = ~0ull;
  std::memset(s.held, 0, sizeof s.held);
  std::memset(s.toggled, 0, sizeof s.toggled);
  std::memset(s.async_down, 0, sizeof s.async_down);
  std::memset(s.async_latch, 0, sizeof s.async_latch);
  s.caps = false;
  s.pointer_known = false;
  s.pointer_x = s.pointer_y = 0;
}

}  // namespace detail

using detail::ensure;
using detail::st;

const std::string& backend_name() {
  ensure();
  return st().name;
}

bool is_headless() { return detail::chosen_backend() == "headless"; }

namespace {

// In place of a backend whose display is gone: nothing is shown, nothing
// arrives.
class GoneBackend : public detail::Backend {
 public:
  const char* name() const override { return "gone"; }
  bool open_window(const std::string&, int, int) override { return false; }
  void close_window() override {}
  void pump() override {}
  bool wait() override { return false; }
  void present(const Surface&, bool) override {}
  void screen_size(int& w, int& h) override { w = 640, h = 480; }
  void cursor_position(int& x, int& y) override { x = y = 0; }
  void set_cursor_position(int, int) override {}
  void capture_pointer(bool) override {}
  void move_window(int, int) override {}
  void set_topmost(bool) override {}
  void minimize() override {}
  void set_title(const std::string&) override {}
  void set_shape(const Region*) override {}
  void set_screensaver_allowed(bool) override {}
  bool screensaver_allowed() override { return true; }
  void set_system_cursor(int) override {}
  void set_cursor_image(const detail::CursorImage*) override {}
  bool clipboard_set(const std::string&) override { return false; }
  std::string clipboard_get() override { return std::string(); }
};

std::function<void()>& lost_handler() {
  static std::function<void()> h;
  return h;
}
bool gone = false;

}  // namespace

void set_display_lost_handler(std::function<void()> handler) { lost_handler() = std::move(handler); }

bool display_gone() { return gone; }

namespace detail {

void display_lost(const char* why) {
  // Lost again while the program ends (its own clean-up of the window):
  // the end goes on without it.
  if (const int code = ending_code(); code >= 0) ::_exit(code);
  if (!gone) {
    gone = true;
    auto& s = st();
    // The backend that talked to the display is never used or closed again:
    // its clean-up would wait on the dead connection.
    (void)s.backend.release();
    s.backend.reset(new GoneBackend);
    s.queue.clear();
    std::fprintf(stderr, "%s: %s\n", program_name(), why);
    std::fflush(stderr);
    if (lost_handler()) {
      const std::function<void()> h = lost_handler();
      h();
    }
  }
  std::fflush(nullptr);
  ::_exit(1);
}

}  // namespace detail

namespace {
// SIGTERM, SIGHUP and SIGINT close the window from outside, as the window
// system's close does: the signal is only noted here, and the next look
// for messages turns it into the close message.
volatile std::sig_atomic_t close_signal = 0;

extern "C" void note_close_signal(int) { close_signal = 1; }

void catch_close_signals() {
  struct sigaction sa {};
  sa.sa_handler = note_close_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

void take_close_signal() {
  if (!close_signal) return;
  close_signal = 0;
  detail::input_close();
}
}  // namespace

void display_init() {
  auto& s = st();
  if (s.backend) return;
  catch_close_signals();
  s.name = detail::chosen_backend();
  s.backend.reset(s.name == "sdl" ? detail::make_sdl_backend() : detail::make_headless_backend());
}

bool create_window(const std::string& title_cp1253, int width, int height) {
  ensure();
  auto& s = st();
  detail::clamp_size(width, height);
  if (s.window) destroy_window();
  s.win_x = s.win_y = 0;
  s.fb = Surface(width, height, false, 0);
  s.presented_generation = ~0ull;
  if (!s.backend->open_window(cp1253_to_utf8(title_cp1253), width, height)) {
    s.fb = Surface();
    return false;
  }
  s.window = true;
  // A new window is shown, then activated.
  detail::input_show(true, false);
  detail::input_activate(true, false);
  return true;
}

void destroy_window() {
  ensure();
  auto& s = st();
  s.win_x = s.win_y = 0;
  if (!s.window) return;
  s.backend->close_window();
  s.window = false;
  s.shown = s.active = false;
}

bool window_exists() { return st().window; }

Surface& framebuffer() { return st().fb; }

int screen_width() {
  ensure();
  int w, h;
  st().backend->screen_size(w, h);
  return w;
}

int screen_height() {
  ensure();
  int w, h;
  st().backend->screen_size(w, h);
  return h;
}

void post_message(const Message& m) { st().queue.push_back(m); }

namespace {
bool take(Message& m) {
  auto& q = st().queue;
  if (q.empty()) return false;
  m = q.front();
  q.pop_front();
  detail::deliver(m);
  return true;
}
}  // namespace

bool peek_message(Message& m) {
  ensure();
  present();
  st().backend->pump();
  take_close_signal();
  return take(m);
}

void get_message(Message& m) {
  ensure();
  present();
  auto& b = *st().backend;
  b.pump();
  take_close_signal();
  while (!take(m)) {
    detail::present_now(false);
    const bool waited = b.wait();
    take_close_signal();
    if (!waited && st().queue.empty()) {
      m = Message{};
      return;
    }
  }
}

bool message_waiting() {
  ensure();
  present();
  st().backend->pump();
  take_close_signal();
  return !st().queue.empty();
}

namespace {
int present_gap_ms = 5;
}  // namespace

void present() {
  auto& s = st();
  if (!s.backend || !s.window || s.fb.generation == s.presented_generation) return;
  // A loop that draws without sleeping presents at most every 5 ms; the
  // picture goes out at the latest when it sleeps or waits for messages.
  auto now = std::chrono::steady_clock::now();
  if (now - s.last_present < std::chrono::milliseconds(present_gap_ms)) return;
  detail::present_now(false);
}

void present_at_once() { detail::present_now(false); }

bool picture_presented() {
  const auto& s = st();
  return s.window && s.fb.generation == s.presented_generation;
}

void set_present_gap_ms(int ms) { present_gap_ms = ms; }

// The pointer's place on the screen comes with each pointer input, so it
// never depends on where the window stands now: a window that moves under
// a still pointer leaves it where it is. Before the first input the
// backend is asked.
void cursor_position(int& x, int& y) {
  ensure();
  auto& s = st();
  if (!s.pointer_known) {
    s.backend->cursor_position(x, y);
    return;
  }
  x = s.pointer_x, y = s.pointer_y;
}

void set_cursor_position(int x, int y) {
  ensure();
  st().backend->set_cursor_position(x, y);
  detail::note_pointer(x, y);
}

void capture_pointer(bool on) {
  ensure();
  if (st().window) st().backend->capture_pointer(on);
}

std::int16_t key_state(int vk) {
  if (!detail::vk_ok(vk)) return 0;
  auto& s = st();
  int v = 0;
  if (s.held[vk]) v |= 0x8000;
  if (s.toggled[vk]) v |= 1;
  return (std::int16_t)v;
}

std::int16_t async_key_state(int vk) {
  if (!detail::vk_ok(vk)) return 0;
  auto& s = st();
  int v = 0;
  if (s.async_down[vk]) v |= 0x8000;
  if (s.async_latch[vk]) v |= 1;
  s.async_latch[vk] = false;
  return (std::int16_t)v;
}

// The backend carries the move out; a backend that learns where the window
// system put the window (which may be elsewhere: a window manager that stops
// it at a screen edge) tells it with window_moved.
void move_window(int x, int y) {
  ensure();
  auto& s = st();
  s.win_x = x;
  s.win_y = y;
  if (s.window) s.backend->move_window(x, y);
}

void window_position(int& x, int& y) {
  x = st().win_x;
  y = st().win_y;
}

void set_topmost(bool on) {
  ensure();
  if (st().window) st().backend->set_topmost(on);
}

void minimize_window() {
  ensure();
  auto& s = st();
  if (!s.window) return;
  s.backend->minimize();
  detail::input_show(false, true);
}

void set_system_screensaver(bool on) {
  ensure();
  st().backend->set_screensaver_allowed(on);
}

bool system_screensaver() {
  ensure();
  return st().backend->screensaver_allowed();
}

void set_window_title(const std::string& title_cp1253) {
  ensure();
  if (st().window) st().backend->set_title(cp1253_to_utf8(title_cp1253));
}

void set_window_shape(const Region* region) {
  ensure();
  if (st().window) st().backend->set_shape(region);
}

void set_system_cursor(int id) {
  ensure();
  st().cursor = id;
  st().backend->set_system_cursor(id);
}

int current_system_cursor() { return st().cursor; }

bool set_cursor_from_file(const std::string& path_cp1253) {
  ensure();
  st().cursor = 0;
  std::vector<std::uint8_t> bytes;
  // The file is found as every other file is (folders and names without
  // regard to case).
  if (std::FILE* f = open_file(path_cp1253, "rb")) {
    std::uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < (16u << 20))
      bytes.insert(bytes.end(), chunk, chunk + n);
    if (std::ferror(f) || bytes.size() >= (16u << 20)) bytes.clear();
    std::fclose(f);
  }
  detail::CursorImage img;
  if (bytes.empty() || !detail::parse_cursor_file(bytes, img)) {
    st().backend->set_cursor_image(nullptr);
    return false;
  }
  st().backend->set_cursor_image(&img);
  return true;
}

bool clipboard_set(const std::string& utf8) {
  ensure();
  return st().backend->clipboard_set(utf8);
}

std::string clipboard_get() {
  ensure();
  return st().backend->clipboard_get();
}

}  // namespace host

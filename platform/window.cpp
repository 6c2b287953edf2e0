// The graphics window: its module state, the window procedure, the message
// pumps, the mouse button states, cursors and closing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/process_exit.h"
#include "platform/kavrounit.h"

namespace {

struct WindowState {
  std::string name;
  int requested_width = 0;
  int requested_height = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  bool exists = false;
  int buttons[3] = {0, 0, 0};  // left, middle, right
  // A release that came while the press before it was not read yet: the
  // press is answered first, then the release.
  bool release_waits[3] = {false, false, false};
  int key_slot = 0;
  bool closing = false;
  bool redraw = false;
  bool class_has_brush = true;
};

WindowState w;

// What a close from outside runs in place of ending at once (the program's
// own way of ending), and whether it runs now: a close that comes while it
// runs is taken by it.
std::function<void()> close_steps;
bool closing_from_outside = false;

constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_BORDER = 0x00800000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x20u;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80u;
constexpr std::uintptr_t kVkF4 = 0x73;

// Window and screen positions of any size meet in 64 bits; what does not
// fit in an int stops at its edge.
int saturate(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int button_index(int button) {
  if (button < 1 || button > 3) button = 1;
  // the state array is ordered left, middle, right
  return button - 1;
}

void dispatch(const host::Message& m) {
  std::intptr_t lparam = static_cast<std::intptr_t>((static_cast<std::uint32_t>(m.y) & 0xFFFF) << 16 |
                                                    (static_cast<std::uint32_t>(m.x) & 0xFFFF));
  window_procedure(window_handle(), m.type, m.wparam, lparam);
}

void destroy_graphics_window() {
  if (!w.exists) return;
  host::destroy_window();
  w.exists = false;
  // The destruction's own message, as the system sends it.
  window_procedure(1, host::MSG_DESTROY, 0, 0);
}

}  // namespace

void start_display() { host::display_init(); }

int open_graphics_window(const std::string& name, int width, int height, int style) {
  w.name = name;
  w.requested_width = width;
  w.requested_height = height;
  w.style = static_cast<std::uint32_t>(style);
  set_line_style(1, 1, 1);
  host::display_init();
  if (!register_graphics_class()) {
    message_box("Kavro`s Graphic System Error", "Could not register new window", "OK", "!", "");
    host::end_program(0);
  }
  if (!create_window()) {
    message_box("Window Creation failed", "Could not register new window", "OK", "!", "");
    host::end_program(0);
  }
  // Defaults of the window's device context.
  set_background_colour(make_colour(0, 0, 0));
  set_line_style(1, 1, 1);
  read_window_rect();
  set_background_mode("TRANSPARENT");
  set_text_colour(make_colour(255, 255, 255));
  free_screen_copy();
  reset_mouse_buttons();
  host::set_system_cursor(32512);
  return 1;
}

bool register_graphics_class() {
  w.class_has_brush = (w.style != 10);
  return true;
}

bool create_window() {
  int width = w.requested_width;
  int height = w.requested_height;
  if (width == 0) width = host::screen_width() + 1;
  if (height == 0) height = host::screen_height() + 1;
  std::uint32_t bits = 0;
  w.ex_style = 0;
  switch (w.style) {
    case 0: bits = WS_POPUP; break;
    case 1: bits = WS_BORDER; break;
    case 3: bits = WS_THICKFRAME; break;
    case 4: bits = WS_POPUP; w.ex_style = WS_EX_TRANSPARENT; break;
    case 5: bits = WS_POPUP; w.ex_style = WS_EX_TOOLWINDOW; break;
    case 6: bits = WS_MAXIMIZE | WS_BORDER; break;
    case 7: bits = WS_POPUP | WS_MAXIMIZE; w.ex_style = WS_EX_TRANSPARENT; break;
    case 10: bits = 0x80000020u; break;
    default: bits = w.style; break;
  }
  w.style = bits | WS_VISIBLE;
  if (width < 1 || height < 1 || !host::create_window(w.name, width, height)) {
    w.exists = false;
    return false;
  }
  w.exists = true;
  // The new window's picture starts as the class background.
  host::fill_surface(host::framebuffer(), 0);
  // Creating, activating and showing run through the window procedure.
  host::Message m;
  while (host::peek_message(m)) {
    if (m.type == host::MSG_SHOWWINDOW || m.type == host::MSG_ACTIVATE) {
      dispatch(m);
    } else {
      host::post_message(m);
      break;
    }
  }
  return true;
}

void close_graphics_window() {
  refresh_window();
  w.closing = true;
  destroy_graphics_window();
  w.requested_width = w.requested_height = 0;
  w.style = w.ex_style = 0;
  reset_drawing_state();
  w.key_slot = 0;
  w.buttons[0] = w.buttons[1] = w.buttons[2] = 0;
  w.release_waits[0] = w.release_waits[1] = w.release_waits[2] = false;
}

std::uint32_t window_style_bits() { return w.style; }
std::uint32_t window_extended_style() { return w.ex_style; }
bool window_class_has_brush() { return w.class_has_brush; }

std::uintptr_t window_handle() { return w.exists ? 1 : 0; }

// The window's origin is the one the window system reports (a move by the
// window manager or by another program included), so the pointer's window
// position and the drag count from where the window really stands.
void move_window(int x, int y) { host::move_window(x, y); }

void set_mouse_capture(bool on) { host::capture_pointer(on); }

int window_x() {
  int x = 0, y = 0;
  host::window_position(x, y);
  return x;
}
int window_y() {
  int x = 0, y = 0;
  host::window_position(x, y);
  return y;
}

void set_window_topmost(bool on) { host::set_topmost(on); }

void request_full_redraw() { w.redraw = true; }

bool redraw_requested() {
  bool r = w.redraw;
  w.redraw = false;
  return r;
}

void set_mouse_cursor(const std::string& name) {
  static const struct { const char* word; int id; } kCursors[] = {
      {"ARROW", 32512},      {"APP_STARTING", 32650}, {"WAIT", 32514},
      {"EMPTY", 32641},      {"MOVE", 32640},         {"SIZE_NESW", 32643},
      {"SIZE_NS", 32645},    {"SIZE_NWSE", 32642},    {"SIZE_WE", 32644},
  };
  for (const auto& c : kCursors) {
    if (same_text(name, c.word)) {
      host::set_system_cursor(c.id);
      return;
    }
  }
  host::set_cursor_from_file(name);
}

// A press that no one has read yet is the user's next click, come while a
// screen was drawn again or a box closed: it stays, with its release, for
// the screen that reads it next. Everything else is forgotten.
void reset_mouse_buttons() {
  for (int i = 0; i < 3; ++i) {
    if (w.buttons[i] == 1) continue;
    w.buttons[i] = MOUSE_NOTHING;
    w.release_waits[i] = false;
  }
}

namespace {
void button_down(int i) {
  w.buttons[i] = 1;
  w.release_waits[i] = false;
}
void button_up(int i) {
  if (w.buttons[i] == 1) w.release_waits[i] = true;
  else w.buttons[i] = 2;
}
}  // namespace

int read_mouse_button(int button) {
  int i = button_index(button);
  int result = w.buttons[i];
  if (result == MOUSE_NOTHING) {
    pump_step_nonblocking();
    result = w.buttons[i];
    if (result == MOUSE_NOTHING) result = 0;
  }
  if (result == 1 && w.release_waits[i]) {
    w.buttons[i] = 2;
    w.release_waits[i] = false;
  } else {
    w.buttons[i] = MOUSE_NOTHING;
  }
  return result;
}

void flush_mouse_button(int button) {
  while (read_mouse_button(button) != 0) host::sleep_ms(1);
}

int mouse_x() {
  int x = 0, y = 0;
  host::cursor_position(x, y);
  return saturate(std::int64_t(x) - window_x());
}

int mouse_y() {
  int x = 0, y = 0;
  host::cursor_position(x, y);
  return saturate(std::int64_t(y) - window_y());
}

void set_mouse_position(int x, int y) {
  host::set_cursor_position(saturate(std::int64_t(x) + window_x()), saturate(std::int64_t(y) + window_y()));
}

void refresh_window() {
  host::present();
  // Waiting for one message must not hang a quiet window: a harmless
  // message stands in for the traffic that is always there on the desktop.
  if (!host::message_waiting()) host::post_message(host::Message{host::MSG_NULL, 0, 0, 0});
  pump_step_blocking();
  host::present();
}

void pump_one_message() {
  host::Message m;
  host::get_message(m);
  if (m.type == host::MSG_QUIT) return;
  dispatch(m);
  if (m.type == host::MSG_SETCURSOR && host::peek_message(m)) dispatch(m);
}

void dispatch_messages(int count) {
  for (int i = 0; i < count; ++i) pump_step_blocking();
}

void begin_window_paint() {}
void end_window_paint() { host::present(); }

// The system sends the cursor message while it takes the mouse message that
// caused it from the queue, so one pump step handles both.
bool pump_step_nonblocking() {
  host::Message m;
  if (!host::peek_message(m)) return false;
  dispatch(m);
  if (m.type == host::MSG_SETCURSOR && host::peek_message(m)) dispatch(m);
  return true;
}

void pump_step_blocking() {
  host::Message m;
  host::get_message(m);
  dispatch(m);
  if (m.type == host::MSG_SETCURSOR && host::peek_message(m)) dispatch(m);
}

std::intptr_t window_procedure(std::uintptr_t window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam) {
  switch (message) {
    case host::MSG_DESTROY:
      if (!w.closing) host::end_program(0);
      break;
    case host::MSG_ACTIVATE:
    case host::MSG_SHOWWINDOW:
      // The copy saved as the window went comes back only while nothing has
      // been drawn since: a window drawn while it had no focus (clicks
      // still reach it) keeps what it shows.
      if (wparam == 0) {
        save_screen();
      } else {
        if (screen_copy_current()) restore_screen();
        w.redraw = true;
      }
      break;
    case host::MSG_PAINT: {
      if (screen_copy_current()) restore_screen();
      w.redraw = false;
      break;
    }
    case host::MSG_CLOSE:
      if (!close_from_outside()) destroy_graphics_window();
      break;
    case host::MSG_SYSKEYDOWN:
      // Alt+F4 closes the window as a close from outside does; no system
      // key reaches the last-key-down slot.
      if (wparam == kVkF4 && !close_from_outside()) destroy_graphics_window();
      break;
    case host::MSG_SETCURSOR:
      reset_mouse_buttons();
      break;
    case host::MSG_KEYDOWN:
      w.key_slot = static_cast<int>(wparam);
      // The message's low word tells whether SHIFT was down as the key went down.
      keyboard_record_key_down(static_cast<int>(wparam), (lparam & 0xFFFF) != 0);
      break;
    case host::MSG_LBUTTONDOWN: button_down(0); break;
    case host::MSG_LBUTTONUP: button_up(0); break;
    case host::MSG_RBUTTONDOWN: button_down(2); break;
    case host::MSG_RBUTTONUP: button_up(2); break;
    case host::MSG_MBUTTONDOWN: button_down(1); break;
    case host::MSG_MBUTTONUP: button_up(1); break;
    default: break;
  }
  return 0;
}

int last_key_down_slot() { return w.key_slot; }
void set_last_key_down_slot(int code) { w.key_slot = code; }

int mouse_button_state(int button) { return w.buttons[button_index(button)]; }

void set_window_minimised_state(bool minimised) {
  if (minimised) host::minimize_window();
}

void minimize_graphics_window() { host::minimize_window(); }

bool window_closing() { return w.closing; }

void set_close_from_outside(std::function<void()> steps) {
  close_steps = std::move(steps);
  // A display that goes away under the program (a logout without a session
  // manager, the window destroyed by another program) is a close from
  // outside too: the steps run without it, also when they were under way
  // (what they showed went with the display; the box they waited in can
  // never be answered), and end the program. Steps that were under way go
  // on from where they stood.
  host::set_display_lost_handler(close_steps ? std::function<void()>([] {
    if (!close_steps) return;
    closing_from_outside = true;
    const std::function<void()> steps = close_steps;
    steps();
  })
                                             : std::function<void()>());
}

bool close_steps_under_way() { return closing_from_outside; }

void begin_close_steps() { closing_from_outside = true; }

bool close_from_outside() {
  if (!close_steps) return false;
  if (closing_from_outside) return true;  // the steps are under way
  closing_from_outside = true;
  const std::function<void()> steps = close_steps;
  steps();
  closing_from_outside = false;
  return false;
}

int system_screen_width() {
  host::display_init();
  return host::screen_width();
}

int system_screen_height() {
  host::display_init();
  return host::screen_height();
}

void exit_program(int code) { host::end_program(code); }

void set_window_shape_region(const host::Region* region) { host::set_window_shape(region); }

void window_module_reset() {
  if (w.exists) host::destroy_window();
  w = WindowState();
  close_steps = nullptr;
  host::set_display_lost_handler(nullptr);
  closing_from_outside = false;
  reset_drawing_state();
  free_screen_copy();
}

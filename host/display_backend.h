// Inside the display: the table of operations a backend fills, and the calls
// a backend makes into the shared part (the message queue, the key state).
// Only host/ includes this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/display.h"

namespace host::detail {

// A cursor picture: straight RGBA bytes (R, G, B, A per pixel), row-major.
struct CursorImage {
  int width = 0, height = 0;
  int hot_x = 0, hot_y = 0;
  std::vector<std::uint8_t> rgba;
};

// Reads a Windows .cur file (or the first frame of an .ani file; an icon
// file is taken too, with its hotspot at the top left corner). False when
// the bytes are not such a file or are cut short.
bool parse_cursor_file(const std::vector<std::uint8_t>& bytes, CursorImage& out);

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // The window, already clamped to 1..8192 in each dimension.
  virtual bool open_window(const std::string& title_utf8, int width, int height) = 0;
  virtual void close_window() = 0;
  // Adds to the queue what arrived since the last call; never waits.
  virtual void pump() = 0;
  // Called with an empty queue when the caller waits for a message. Waits a
  // short while for something to arrive (adding it to the queue). False when
  // nothing can ever arrive again (the headless script is done).
  virtual bool wait() = 0;
  virtual void present(const Surface& fb, bool exposed) = 0;
  virtual void screen_size(int& w, int& h) = 0;
  virtual void cursor_position(int& x, int& y) = 0;
  virtual void set_cursor_position(int x, int y) = 0;
  // While on, every pointer move and button comes to the window, wherever
  // on the screen it happens.
  virtual void capture_pointer(bool on) = 0;
  // Moves the window; where the window system can tell where the window
  // now stands, the backend reports it with window_moved.
  virtual void move_window(int x, int y) = 0;
  virtual void set_topmost(bool on) = 0;
  virtual void minimize() = 0;
  virtual void set_title(const std::string& title_utf8) = 0;
  virtual void set_shape(const Region* region) = 0;
  // The system's screen saver and monitor power-off: allowed to come, or
  // kept away while the program runs.
  virtual void set_screensaver_allowed(bool on) = 0;
  virtual bool screensaver_allowed() = 0;
  virtual void set_system_cursor(int id) = 0;
  // Null hides the pointer over the window.
  virtual void set_cursor_image(const CursorImage* image) = 0;
  virtual bool clipboard_set(const std::string& utf8) = 0;
  virtual std::string clipboard_get() = 0;
};

// Makes the backends. The SDL one ends the process with one line on
// standard error when no display can be opened.
Backend* make_sdl_backend();
// What a backend calls when its display or window is gone for good (see
// host::display_gone): `why` ends the line on standard error. It never
// returns.
[[noreturn]] void display_lost(const char* why);
Backend* make_headless_backend();

// The backend's name chosen from the environment, without starting it.
const std::string& chosen_backend();

// What the backends call when input arrives. The shared part queues the
// messages Windows would send, keeps the asynchronous key state and the
// window's shown and active state.
void queue_push(const Message& m);
bool queue_empty();
// x, y: window coordinates, counted from where the window stood when the
// input happened; screen_x, screen_y: the same place on the screen, which
// the shared part keeps as the pointer's position.
void input_mouse_move(int x, int y, int screen_x, int screen_y);
void input_button(int button, bool down, int x, int y, int screen_x, int screen_y);  // 1 left, 2 middle, 3 right
// The pointer is at this place on the screen (a warp), without a message.
void note_pointer(int screen_x, int screen_y);
void input_key(int vk, bool down);
// only_on_change: drop the message when the state is already so (the real
// window repeats what the layer already said at creation).
void input_activate(bool on, bool only_on_change);
void input_show(bool on, bool only_on_change);
void input_close();
void set_caps_lock(bool on);
bool caps_lock();
bool window_open();
// The window's origin as the shared part knows it, and the origin that the
// window system reports (a move by the program, by the window manager or by
// another program; the first placement).
void window_origin(int& x, int& y);
void window_moved(int x, int y);

// The virtual clock's start, from TELDRUM_DATE or the real time, is read
// the first time it is asked for; the headless backend asks as it starts,
// so that a TELDRUM_DATE that cannot be read is told at once, by every
// program (also one that never asks the date).
void read_virtual_start();
// Headless backend's virtual clock, in microseconds.
std::uint64_t virtual_now_us();
void virtual_advance_us(std::uint64_t us);
// A sleep happened: the idle-peek count starts again.
void note_sleep();

// Presents when the picture changed, without the busy-loop throttle.
void present_now(bool force);

// Tests start again: the queue, the window and the key state (display.cpp),
// the calendar start back to TELDRUM_DATE or the real time (clock.cpp).
void reset_display_state();
void reset_virtual_start();

}  // namespace host::detail

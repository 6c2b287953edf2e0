// The display: one window, its message queue, the mouse and the keyboard.
//
// Two backends fill one table of operations: "sdl" (a real X11 window) and
// "headless" (a test instrument with a virtual clock and an input script).
// The backend is chosen once, by TELDRUM_BACKEND ("sdl" or "headless"); the
// default is sdl, also where there is no display (it then says so and ends
// the program): the headless backend runs only when it is asked for. Nothing
// above the host layer knows which one runs.
//
// Messages are those the window procedure of the platform layer takes, one
// per pump step; the numbers are the Windows message numbers it was written
// for.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/surface.h"

namespace host {

enum MessageType : std::uint32_t {
  MSG_NULL = 0x0000,
  MSG_DESTROY = 0x0002,
  MSG_ACTIVATE = 0x0006,     // wparam 0 deactivated, else activated
  MSG_PAINT = 0x000F,
  MSG_CLOSE = 0x0010,
  MSG_QUIT = 0x0012,
  MSG_SHOWWINDOW = 0x0018,   // wparam 0 hidden, else shown
  MSG_SETCURSOR = 0x0020,
  MSG_KEYDOWN = 0x0100,      // wparam virtual-key code; x 1 when SHIFT was down as the key went down
  MSG_KEYUP = 0x0101,
  MSG_SYSKEYDOWN = 0x0104,   // keys held with Alt, Alt itself and F10
  MSG_SYSKEYUP = 0x0105,
  MSG_MOUSEMOVE = 0x0200,    // x, y window coordinates
  MSG_LBUTTONDOWN = 0x0201,
  MSG_LBUTTONUP = 0x0202,
  MSG_RBUTTONDOWN = 0x0204,
  MSG_RBUTTONUP = 0x0205,
  MSG_MBUTTONDOWN = 0x0207,
  MSG_MBUTTONUP = 0x0208,
};

struct Message {
  std::uint32_t type = MSG_NULL;
  std::uint32_t wparam = 0;
  int x = 0, y = 0;
};

// The backend's name, "sdl" or "headless", after display_init.
const std::string& backend_name();
bool is_headless();

// Chooses and starts the backend. On failure (no display for sdl) writes one
// line to standard error and ends the process with exit code 1.
void display_init();

// The display that went away under the program: its X server ended (a
// logout without a session manager), or another program destroyed the
// window. From then on nothing is shown and no input comes; the window's
// picture is still drawn into. The handler set here runs once, at that
// moment, wherever the program is; it is to end the program. When it comes
// back, or none is set, the program ends with 1. One line on standard
// error says what happened either way.
void set_display_lost_handler(std::function<void()> handler);
bool display_gone();

// Creates the one window at (0, 0), borderless, of the given size, and queues
// the activation and show messages of a new window. False on failure.
bool create_window(const std::string& title_cp1253, int width, int height);
void destroy_window();  // queues nothing; the caller handles its own destroy
bool window_exists();
Surface& framebuffer();  // the window's picture (0x00BBGGRR)

int screen_width();
int screen_height();

// Message queue. post_message appends at the end. peek_message takes the
// next message without waiting (it first lets the backend add what arrived);
// get_message waits until there is one. message_waiting does not remove.
// Each of the three presents the window first when its picture changed (at
// most every 5 ms while the program never sleeps or waits).
// Every mouse move and button message is queued right after a MSG_SETCURSOR
// at the same place (Windows sends WM_SETCURSOR inside the peek that returns
// the mouse message, so a pump step that takes MSG_SETCURSOR takes the next
// message with it). Key messages: MSG_SYSKEYDOWN/UP for Alt itself, F10, and
// any key while Alt is held without Control; MSG_KEYDOWN/UP otherwise; auto
// repeat gives further key-downs. The real window's focus and show changes
// are queued only when they change the state the layer already reported.
// On the headless backend get_message never hangs: once the script is done
// it gives MSG_NULL.
void post_message(const Message& m);
bool peek_message(Message& m);
void get_message(Message& m);
bool message_waiting();

// Presents the window's picture when it changed since the last present.
void present();
// Presents it now when it changed, however short ago the last present was:
// before the program stops taking messages for a while (a wait for another
// program), so that the window shows what was drawn last.
void present_at_once();
// Whether the window shows its picture as it stands (nothing drawn since
// the last present).
bool picture_presented();
// The least gap between two presents of present() (5 ms; tests set a long
// one to see which presents only present_at_once makes).
void set_present_gap_ms(int ms);

// Mouse in screen coordinates; the window stands at window_position.
void cursor_position(int& x, int& y);
void set_cursor_position(int x, int y);
// While on, pointer moves and buttons anywhere on the screen come to the
// window (a press outside it too); off gives them back to whatever is
// under the pointer.
void capture_pointer(bool on);

// Keys: the state the layer keeps from the messages it delivered.
// key_state answers as GetKeyState: bit 15 held down, bit 0 toggled.
// async_key_state answers as GetAsyncKeyState: bit 15 down now, bit 0
// pressed since the previous query of that key (the latch is cleared).
std::int16_t key_state(int vk);
std::int16_t async_key_state(int vk);

// Window operations. window_position is the window's origin: where the
// window system reports the window, or, until it reports a move, where
// move_window asked for it (0, 0 for a new window).
void move_window(int x, int y);
void window_position(int& x, int& y);
void set_topmost(bool on);
void minimize_window();
void set_window_title(const std::string& title_cp1253);
// The window takes the region's shape; null gives the whole rectangle back.
void set_window_shape(const Region* region);

// The system's screen saver and monitor power-off: on lets them come as the
// desktop has them set (so it is at start), off keeps them away while the
// program runs. system_screensaver answers which.
void set_system_screensaver(bool on);
bool system_screensaver();

// Cursors: the Windows system cursor numbers (32512 arrow, 32514 wait, ...);
// a file is a .cur or .ani file of the resources folder. A cursor file that
// cannot be read gives no cursor: the pointer is hidden over the window.
void set_system_cursor(int id);
bool set_cursor_from_file(const std::string& path_cp1253);
// The system cursor number last set; 0 after a cursor file (read or not).
int current_system_cursor();

// Clipboard text in UTF-8 (the platform layer converts from code page 1253).
bool clipboard_set(const std::string& utf8);
std::string clipboard_get();

}  // namespace host

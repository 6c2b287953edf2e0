// The headless backend: a test instrument.
//
// Input comes from a script, one command per line (a line whose first
// character other than blanks is '#' is a comment):
//   move X Y            the pointer moves to window position (X, Y)
//   down [BUTTON]       a button goes down where the pointer is (left, right, middle)
//   up [BUTTON]         it goes up
//   click X Y [BUTTON]  move, down, up
//   key K               a key goes down and up; K is a virtual-key code in
//                       decimal or a key name (ENTER, ESCAPE, TAB, F1..F12,
//                       LEFT, RIGHT, UP, DOWN, HOME, END, DELETE, BACKSPACE,
//                       SPACE, SHIFT, CONTROL, ALT, a letter or a digit)
//   keydown K / keyup K a key goes down / up (to hold SHIFT or CONTROL)
//   keys K...           key transitions that arrive together, as a fast
//                       desktop gives them: +K down, -K up, K down and up
//                       (keys A +SHIFT X -SHIFT: a, then SHIFT held over x)
//   type TEXT           each character of TEXT typed as its key in US
//                       positions (letters, digits, blank, signs)
//   capslock on|off     the Caps Lock toggle
//   wait MS             the next command comes MS virtual ms after this one
//   pace MS             the gap between commands from here on (default 20)
//   deactivate / activate   focus lost / regained
//   minimize / restore  the window is hidden / shown again
//   paint               the window is asked to paint
//   close               the window is closed from outside (as Alt+F4)
//   signal TERM|HUP|INT the program is sent the signal (a logout's close)
//   lose                the display goes away (its X server ends, as at a
//                       logout without a session manager): from then on
//                       nothing is shown and no input comes
//   snapshot NAME       the framebuffer is saved as NAME.png in the snapshot
//                       folder (TELDRUM_SNAPSHOTS, default the current folder)
//   answer WORD         the answer to the next message box (yes, no, ok,
//                       cancel, retry, abort, ignore); answers are taken in
//                       order by the boxes, apart from the timed commands
//   date YYYY-MM-DD HH:MM:SS   the virtual clock's calendar start
//   clipboard TEXT      the clipboard holds TEXT (UTF-8)
// Commands come one at a time, each when the program takes messages from an
// empty queue and its time has come. When the script has run out, the window
// is closed from outside, so every run ends.
//
// Pacing in detail. A command is due a gap after the previous one was
// delivered (the pace, or the `wait` just before it). A peek or a wait for
// messages that finds the queue empty delivers the next command when it is
// due; otherwise every 64 such peeks without a sleep move the virtual clock
// on by 1 ms, so a loop that never sleeps still gets there. get_message with
// an empty queue moves the clock straight to the next command's time. Each
// command is one delivery: `click` gives its move, press and release at once,
// `key` its down and up, `keys` all its transitions; `type` is one delivery per character (Shift down,
// key down, key up, Shift up for capitals and shifted signs). After the last
// command, one more gap later, MSG_CLOSE comes once (only while a window
// exists); from then on get_message gives MSG_NULL at once. When that close
// did not close the window (a message box took it as its answer), the run
// ends with exit code 4 once 60 virtual seconds have passed without input,
// so every run ends.
// `answer` and `date` take effect when the script is read. `capslock` and
// `clipboard` take effect just before the next timed command is delivered
// (at once when no timed command comes before them). A key given as one
// digit is that digit's key ("key 1" is VK 49); two or three digits are a
// code. A line that is not a command, or has bad arguments, is left out
// with a warning on standard error.
// The screen is TELDRUM_SCREEN (WxH, default 1024x768). The pointer is kept
// on the screen: a script position counts from the window's position last
// set, and the pointer stays where it is when the window moves.
//
// The script is the file named by TELDRUM_SCRIPT (none: an empty script).
// A file that cannot be read, or holds more than MAX_SCRIPT_BYTES, gives one
// line on standard error and an empty script.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host/surface.h"

namespace host::headless {

constexpr size_t MAX_SCRIPT_BYTES = 4u << 20;

// Replaces the script (tests). Lines as above.
void set_script(std::string_view text);
// Replaces the script with the file's, as TELDRUM_SCRIPT is read; false
// (with its line on standard error, and an empty script) when the file is
// refused.
bool load_script_file(const std::string& path);
// Whether commands (timed ones) are still to come.
bool script_pending();
// The next queued message-box answer; false when the script holds none.
bool take_answer(std::string& word);

// A window move takes effect only after this many further pumps (0, the
// default: at once), as on a desktop that answers late. Mouse messages
// count from where the window still stands, as a window system gives them;
// the pointer's screen position is exact throughout. reset gives 0 again.
void set_window_move_lag(int pumps);

// Back to a fresh state: empty queue, virtual clock at 0, no window, no keys
// down, no script (tests call this between cases).
void reset();

// Writes the surface as a PNG file. False when it cannot be written.
bool save_png(const Surface& s, const std::string& path);
// Reads a PNG file into a surface (tests compare screenshots).
bool load_png(const std::string& path, Surface& s);

// The folder snapshots go to.
std::string snapshot_folder();

}  // namespace host::headless

// The headless backend: a test instrument.
//
// Input comes from a script, one command per line ('#' starts a comment):
//   move X Y            the pointer moves to window position (X, Y)
//   down [BUTTON]       a button goes down where the pointer is (left, right, middle)
//   up [BUTTON]         it goes up
//   click X Y [BUTTON]  move, down, up
//   key K               a key goes down and up; K is a virtual-key code in
//                       decimal or a key name (ENTER, ESCAPE, TAB, F1..F12,
//                       LEFT, RIGHT, UP, DOWN, HOME, END, DELETE, BACKSPACE,
//                       SPACE, SHIFT, CONTROL, ALT, a letter or a digit)
//   keydown K / keyup K a key goes down / up (to hold SHIFT or CONTROL)
//   type TEXT           each character of TEXT typed as its key in US
//                       positions (letters, digits, blank, signs)
//   capslock on|off     the Caps Lock toggle
//   wait MS             the next command comes MS virtual ms after this one
//   pace MS             the gap between commands from here on (default 20)
//   deactivate / activate   focus lost / regained
//   minimize / restore  the window is hidden / shown again
//   paint               the window is asked to paint
//   close               the window is closed from outside (as Alt+F4)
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
// The script is the file named by TELDRUM_SCRIPT (none: an empty script).
#pragma once
#include <string>
#include <string_view>

#include "host/surface.h"

namespace host::headless {

// Replaces the script (tests). Lines as above.
void set_script(std::string_view text);
// Whether commands (timed ones) are still to come.
bool script_pending();
// The next queued message-box answer; false when the script holds none.
bool take_answer(std::string& word);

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

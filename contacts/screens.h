// The pattern every screen of Teldrum is built on.
//
// A screen is one blocking routine: it empties the object table, draws its
// window frame (the window object "main_window" is created over the
// screen's rectangle, drawn, and deleted again, so the frame stays on the
// window and its controls stay in the table), creates its objects each
// placed from the one before it, draws them, and loops on gui_event_turn
// until exit_requested. A nested screen is a plain call; the caller builds
// itself again after it.
//
// Flash files keep a built table in the current folder while a screen runs:
//   "window_ready"      the bare frame with its controls (ledger, calendar,
//                       holidays), read back before each rebuild of the
//                       content and deleted when the screen is left;
//   "query_interaction" a page of search results while a person is open;
//   "GUI_Prototype"     the whole table of the personal and user windows
//                       with what was typed so far.
//
// Writing a flash file never stops the program. When a file cannot be
// written, the toolkit's box shows once, the redraw request that the box
// raised is dropped, and from then on until the file is deleted the screen
// writes it no more and reading it back answers false, so the screen
// builds from scratch instead. A password box is written with an empty
// VALUE; what was typed in it stays in memory and is put back when the file
// is read.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* WINDOW_READY_FILE = "window_ready";
inline constexpr const char* QUERY_INTERACTION_FILE = "query_interaction";
inline constexpr const char* GUI_PROTOTYPE_FILE = "GUI_Prototype";

// ---------------------------------------------------------------- the frame
// reset_objects 0, then the window object "main_window" of TYPE "window"
// with the title as VALUE over (x1, y1)-(x2, y2), draw_all_objects, and
// delete_object of "main_window" by NAME.
void draw_screen_frame(const std::string& title, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2);

// The frame of a screen that keeps "window_ready": draw_screen_frame, then
// the table (only the frame's controls) saved to "window_ready". Called at
// the screen's start and whenever the frame itself must be drawn again (a
// redraw request).
void draw_ready_frame(const std::string& title, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
// Before each rebuild of the content: the table back to the bare frame from
// "window_ready", without drawing it. When the file cannot be read, the
// last frame of draw_ready_frame is drawn again from scratch instead. True
// when the file was read.
bool back_to_ready_frame();
// Leaving the screen: "window_ready" deleted.
void leave_ready_frame();

// ---------------------------------------------------------------- flash files
// Empties the file, then writes the object table into it (password VALUEs
// left empty). True when the file was written; false when it could not be,
// now or earlier since the file was last deleted.
bool save_flash_file(const std::string& file_name);
// Reads the table back (deflash_objects) and puts back the password texts
// kept when it was saved. False when the file could not be read, or its last
// save failed: the table is then unchanged and the screen builds anew.
bool read_flash_file(const std::string& file_name);
// Deletes the file (erase_file) and forgets its failed saves and its kept
// password texts.
void delete_flash_file(const std::string& file_name);

// ---------------------------------------------------------------- what was typed
// What the user has put into a screen and a rebuild must not lose: the
// VALUEs of its text boxes (password boxes too) and drop-downs by NAME,
// and the focused object by NAME with whether its dotted frame showed.
struct HeldInput {
  std::vector<std::pair<std::string, std::string>> values;
  std::string focused;
  bool framed = false;
};
// The screen's input as the table holds it now.
HeldInput hold_input();
// Into the objects of the same NAMEs, before they are drawn.
void put_back_values(const HeldInput& held);
// After the screen is drawn: the focus on the object of the NAME again, its
// frame drawn where it showed (nothing when no such object takes focus).
void put_back_focus(const HeldInput& held);

// ---------------------------------------------------------------- small helpers
// Reads the redraw flag once and forgets it: a stale request after a build.
void drop_redraw_request();
// Edges of the object created last (last_created_object_name), for placing
// the next one from it.
std::int32_t last_x1();
std::int32_t last_y1();
std::int32_t last_x2();
std::int32_t last_y2();

// The module's state back to its program-start values (tests).
void screens_reset();

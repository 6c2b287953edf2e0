// KavroGUI: the event turn.
//
// Every screen loop calls gui_event_turn once per pass and then reads what
// the user did from the object table: VALUEs ("4" is a click), the object
// activated last, the texts of its text boxes. A turn never blocks except
// for the modal work it starts (a text edit, the hold of a classic button, a
// window drag, a drop-down list, the F2 and F12 boxes, the screen saver):
// it polls the pointer, finds the hovered object in the hit map, reads at
// most one key when the pointer stood still, and lets the hovered object
// react by its kind.
//
// The shared indices (hovered, hover mark, focus, activated object, active
// window, switches) live in toolkit_state(); the last mouse position is
// toolkit parameters 6 and 7; the idle sleep is parameter 4; the keyboard
// field mode, screensaver_time and the drag interval belong to the start
// module. This module keeps the idle timer, the key-press flag and the
// column lists.
#pragma once
#include <cstdint>
#include <string>

#include "platform/kavrounit.h"

// ---------------------------------------------------------------- the turn
void gui_event_turn();
// True when the pointer moved since the last poll; updates the hover, the
// idle timer (and starts the screen saver) and the activity dot.
bool poll_mouse();
// 1, 2 or 3 for the first of the left, middle and right buttons that reads
// pressed, 0 for none. Every read consumes that button's recorded state.
int mouse_button_down();
// The 2 x 2 dot near the window's bottom right corner.
void draw_activity_dot(Colour colour);

// ---------------------------------------------------------------- focus and keys
// Focus to the next object that can take it (wrapping); answers its index.
// When no object of the table can take focus, focus is 0 (none) after one
// pass over the table.
int focus_next_object();
std::string focused_object_name();
// Makes the named object the hovered one and presses it in this turn as a
// left click would. Nothing for '' or a name no object has.
void press_object_by_key(const std::string& name);
// The turn reads a key only while key input is on; every new screen
// (reset_objects) switches it on. A screen that reads keys itself between
// turns switches it off, so that the turn leaves typed keys pending for the
// screen's own poll_key.
void set_key_input(bool on);
bool key_input();

// ---------------------------------------------------------------- pointer and hover
int last_mouse_x();
int last_mouse_y();
void set_last_mouse_x(int x);
void set_last_mouse_y(int y);
void clear_hover();
std::string hovered_object_name();

// ---------------------------------------------------------------- column lists
// Per window column x (1..2048), entries 1..100 naming objects that cover
// that column. Nothing in the toolkit fills them; a column outside 1..2048
// holds no entries.
constexpr int COLUMN_LIST_COLUMNS = 2048;
constexpr int COLUMN_LIST_ENTRIES = 100;
bool column_hit_test(int k, int x, int y);
int column_hit_count(int x, int y);
// A pointer poll over the column lists, without the idle timer.
bool track_hover_by_columns();
// Entry k of column x's list (0 outside); setting outside is ignored.
int column_list_entry(int x, int k);
void set_column_list_entry(int x, int k, int index);

// ---------------------------------------------------------------- module state
// When the pointer was first found still (tick count), 0 while not timing.
std::uint32_t idle_start();
// The module's own state back to its program-start values: idle timer off,
// key-press flag 0, column lists empty (tests).
void event_turn_reset();

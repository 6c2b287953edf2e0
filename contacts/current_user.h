// The current user, the personal window and the user window.
//
// The current user selects the user's folder of ledger files. Both windows
// are layouts without stored data: what is typed or ticked in them lives
// only while they run, in the flash file "GUI_Prototype", so that a redraw
// shows it again.
#pragma once
#include <string>

// The current user's name: empty until set_default_user.
std::string current_user();
// The current user becomes "default".
void set_default_user();

// The grid of eight moods by five intensities, with date and time boxes;
// "Εγγραφή" stores nothing. Returns when the window is closed.
void personal_window();
// The user and password form; nothing typed in it is read, and the current
// user does not change. Returns when the window is closed.
void user_choice_window();

// The module's state back to its program-start values (tests).
void current_user_reset();

// The holidays window (birthdays and name days of the coming days) and the
// about window.
#pragma once

// Runs the holidays window until it is closed.
void holidays_window();
// Runs the about window.
void about_window();

// The holidays window (birthdays and name days of the coming days) and the
// about window.
#pragma once

// Runs the holidays window until it is closed: today and the next four days
// of the current month (never past its last day), listed again, sounds
// included, whenever the window asks to be redrawn.
void holidays_window();
// Draws the listing of the days first..last of the month from the top of
// the window: per day its date, the persons born on it (found by the person
// search in silent mode, by day and month) and the names that celebrate.
// Plays "result.wav" for every day with a birthday and "reminder.wav" once
// after them; draws the balloons once, at the first such day. A line or a
// rule that would not stand wholly above the window's bottom frame is not
// drawn.
void list_birthdays_and_namedays(int first_day, int last_day, int month);
// Runs the about window.
void about_window();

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
// after them; draws the balloons once, at the first such day. The listing
// ends above the row where the window's "exit" button stands: it never
// wraps back to the top, and when lines had to be left out its last line
// reads "..". A line wider than the window's inside is shortened with "..".
void list_birthdays_and_namedays(int first_day, int last_day, int month);
// The same listing ending on the row `bottom` at the lowest: every line and
// rule drawn stands wholly on or above it.
void list_birthdays_and_namedays(int first_day, int last_day, int month, int bottom);
// Runs the about window.
void about_window();

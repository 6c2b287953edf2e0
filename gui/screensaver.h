// KavroGUI: the screen saver.
//
// The mouse poll of the event turn runs it when the pointer has stood still
// over the window for longer than screensaver_time. It blanks the window,
// shows the logo "velmo" (velmo.rux of the resources folder) at a random
// place that changes every 100 checks of 130 ms, and ends as soon as the
// pointer moves or a key goes down (that key is consumed). Afterwards the
// window's picture, the pointer position, the cursor (the toolkit's arrow
// cursor file), the picture load position and the current folder are as
// before, and "velmo" is no longer in the picture table.
#pragma once

constexpr int SCREENSAVER_CHECK_MS = 130;
constexpr int SCREENSAVER_CHECKS_PER_PLACE = 100;
constexpr int SCREENSAVER_LOAD_OFFSET_X = 300;
constexpr int SCREENSAVER_LOAD_OFFSET_Y = 200;

void run_screensaver();

// The system's own screen saver and monitor power-off kept away while the
// program runs, and let back. No program calls them.
void disable_system_screensaver();
void enable_system_screensaver();

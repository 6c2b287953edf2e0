// Time: the real clock, or the virtual clock of the headless backend, where
// sleeps advance time at once.
#pragma once
#include <cstdint>

namespace host {

// Milliseconds since the clock started.
std::uint64_t now_ms();

// Sleeps at least ms milliseconds, rounded up to the timer quantum of
// 15.625 ms (a sleep of 0 or less only yields). Presents the window first
// when its picture changed.
void sleep_ms(int ms);

// Whether the virtual clock runs (headless backend).
bool virtual_clock();
// Advances the virtual clock; no effect on the real one.
void advance_virtual_ms(std::uint64_t ms);

struct LocalTime {
  int year = 0, month = 0, day = 0, day_of_week = 0;  // month 1..12, day_of_week 0 Sunday
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
// The local date and time. On the virtual clock: the start time that the
// script or TELDRUM_DATE ("YYYY-MM-DD HH:MM:SS") gave, plus the virtual time.
LocalTime local_time();
// Sets the start of the virtual clock's calendar (tests).
void set_virtual_start(const LocalTime& t);

}  // namespace host

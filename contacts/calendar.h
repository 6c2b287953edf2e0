// The month calendar and the date arithmetic.
#pragma once
#include <cstdint>

// Kind 0: day of the year (1 = 1 January); kind 1: day of the week, 1 =
// Monday .. 7 = Sunday; kind 2: ISO week number. -1 when the day is not
// 1..31, the month not 1..12 or the kind not 0..2.
std::int32_t date_number(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t kind);
bool is_leap_year(std::int32_t year);
// 31, 30, or February's 28 or 29.
std::int32_t days_in_month(std::int32_t month, std::int32_t year);

// Runs the month calendar screen until it is left.
void calendar_window();

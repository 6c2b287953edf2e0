// The month calendar and the date arithmetic.
#pragma once
#include <cstdint>
#include <string>

// Kind 0: day of the year (1 = 1 January); kind 1: day of the week, 1 =
// Monday .. 7 = Sunday; kind 2: ISO week number. -1 when the day is not
// 1..31, the month not 1..12 or the kind not 0..2. A day beyond the month's
// length counts on into the next month (31 February is 3 March).
std::int32_t date_number(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t kind);
bool is_leap_year(std::int32_t year);
// 31, 30, or February's 28 or 29; months 1..12 only.
std::int32_t days_in_month(std::int32_t month, std::int32_t year);

// Easter Sunday of the year. Method 1: the Julian calendar's Easter in
// Julian dates; method 2: that Easter in Gregorian dates (the Orthodox
// Easter); any other method: the Western Easter of the Gregorian calendar.
void easter_date(std::uint16_t year, std::int16_t method, std::int32_t& day, std::int32_t& month);
// "Υπολογισμός για το Πάσχα : d/m" and a line feed, for this year's
// Orthodox Easter.
std::string easter_date_text();

// Draws the grid of the month with its top left at (x, y), one day cell per
// day coloured past, today or coming, each cell also a layer object owned by
// "compact_month". right and bottom are not used.
void draw_month_calendar(int x, int y, int right, int bottom, int month, int year);

// Runs the month calendar screen until it is left.
void calendar_window();

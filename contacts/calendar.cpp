// The date arithmetic: day numbers through the Julian day number of the
// Gregorian calendar, leap years, month lengths and the date of Easter.
#include "contacts/calendar.h"

#include <cstdint>
#include <string>

#include "platform/cp_text.h"
#include "platform/kavrounit.h"

std::int32_t date_number(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t kind) {
  if (day < 1 || day > 31 || month < 1 || month > 12 || kind < 0 || kind > 2) return -1;
  // A typed year can be as large as the 32-bit range: the sums run in 64 bits.
  std::int64_t a = (14 - month) / 12;
  std::int64_t y = static_cast<std::int64_t>(year) + 4800 - a;
  std::int64_t m = month + 12 * a - 3;
  std::int64_t j = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  if (kind == 0) {
    std::int64_t z = static_cast<std::int64_t>(year) + 4799;
    return static_cast<std::int32_t>(j - (365 * z + z / 4 - z / 100 + z / 400 - 31739));
  }
  if (kind == 1) return static_cast<std::int32_t>(j % 7 + 1);
  std::int64_t d4 = (((j + 31741 - j % 7) % 146097) % 36524) % 1461;
  std::int64_t l = d4 / 1460;
  std::int64_t d1 = ((d4 - l) % 365) + l;
  return static_cast<std::int32_t>(d1 / 7 + 1);
}

bool is_leap_year(std::int32_t year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

std::int32_t days_in_month(std::int32_t month, std::int32_t year) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return is_leap_year(year) ? 29 : 28;
    default: return 31;
  }
}

void easter_date(std::uint16_t year, std::int16_t method, std::int32_t& day, std::int32_t& month) {
  std::int32_t c = year / 100;
  std::int32_t g = year % 19;
  std::int32_t yy = year % 100;
  std::int32_t f = (yy + yy / 4) % 7;
  // The day is counted from 1 March as day 1.
  std::int32_t d;
  if (method == 1 || method == 2) {
    std::int32_t p = ((225 - 11 * g) % 30) + 21;  // the paschal full moon
    std::int32_t dd = (p - 19) % 7;
    std::int32_t e = (40 - c) % 7;
    std::int32_t s = ((20 - dd - e - f) % 7) + 1;
    d = p + s;
    if (method == 2) {
      std::int32_t x = year <= 1600 ? 10 : 10 + c - 16 - (c - 16) / 4;
      d += x;
    }
  } else {
    std::int32_t t = (c - 15) / 2 + 202 - 11 * g;
    if (c > 26) --t;
    if (c > 38) --t;
    if (c == 21 || c == 24 || c == 25 || c == 33 || c == 36 || c == 37) --t;
    t %= 30;
    std::int32_t p = t + 21;
    if (t == 29) --p;
    if (t == 28 && g > 10) --p;
    std::int32_t dd = (p - 19) % 7;
    std::int32_t r = (40 - c) % 4;
    std::int32_t e = r;
    if (r > 1) ++e;
    if (r == 3) ++e;
    std::int32_t s = ((20 - dd - e - f) % 7) + 1;
    d = p + s;
  }
  month = 3;
  if (d > 61) {
    d -= 61;
    month = 5;
  }
  if (d > 31) {
    d -= 31;
    month = 4;
  }
  day = d;
}

std::string easter_date_text() {
  std::uint16_t day = 0, day_of_week = 0, month = 0, year = 0;
  get_date(day, day_of_week, month, year);
  std::int32_t easter_day = 0, easter_month = 0;
  easter_date(year, 2, easter_day, easter_month);
  return std::string("Υπολογισμός για το Πάσχα : "_cp) + int_to_text(easter_day) + "/" + int_to_text(easter_month) + "\n";
}

// The date arithmetic and Easter: the worked values, the bad inputs, and
// whole ranges of years against calculations made here independently (the
// standard library's calendar; the Meeus algorithms for Easter).
#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "contacts/calendar.h"
#include "host/clock.h"
#include "host/cp1253.h"
#include "host/headless.h"
#include "platform/kavrounit.h"

namespace {

using namespace std::chrono;

TEST(DateNumber, WorkedValues) {
  struct Case {
    int day, month, year, kind, expected;
  } cases[] = {
      {1, 1, 2009, 2, 1},     // ISO week 1 of 2009 starts on Monday 29 December 2008
      {29, 12, 2008, 2, 1},
      {1, 1, 2010, 2, 53},    // still in week 53 of 2009
      {1, 1, 2009, 1, 4},     // a Thursday
      {31, 12, 2008, 0, 366}, // a leap year's last day
      {1, 1, 2009, 0, 1},
      {31, 4, 2009, 1, 5},    // counts on to 1 May 2009, a Friday
      {31, 2, 2009, 0, 62},   // counts on to 3 March
      {1, 3, 2009, 1, 7},     // a Sunday
      {10, 13, 2009, 0, -1},
      {0, 1, 2009, 0, -1},
      {32, 1, 2009, 1, -1},
      {1, 0, 2009, 2, -1},
      {1, 1, 2009, 3, -1},
      {1, 1, 2009, -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(date_number(c.day, c.month, c.year, c.kind), c.expected)
        << c.day << "/" << c.month << "/" << c.year << " kind " << c.kind;
}

// The ISO week worked out from the Thursday of the date's week.
int iso_week(sys_days d) {
  unsigned w = weekday{d}.iso_encoding();
  sys_days thursday = d + days{4 - static_cast<int>(w)};
  year_month_day t{thursday};
  sys_days first = sys_days{t.year() / January / 1};
  return static_cast<int>((thursday - first).count() / 7 + 1);
}

TEST(DateNumber, EveryDayFrom1583To2999AgainstTheStandardCalendar) {
  int failures = 0;
  for (int y = 1583; y <= 2999 && failures < 10; ++y) {
    sys_days jan1 = sys_days{year{y} / January / 1};
    for (unsigned m = 1; m <= 12; ++m) {
      unsigned length = static_cast<unsigned>(year_month_day_last{year{y} / month{m} / last}.day());
      ASSERT_EQ(days_in_month(static_cast<int>(m), y), static_cast<int>(length)) << m << "/" << y;
      for (unsigned d = 1; d <= length; ++d) {
        sys_days date = sys_days{year{y} / month{m} / day{d}};
        int yday = static_cast<int>((date - jan1).count()) + 1;
        int wday = static_cast<int>(weekday{date}.iso_encoding());
        int week = iso_week(date);
        int di = static_cast<int>(d), mi = static_cast<int>(m);
        if (date_number(di, mi, y, 0) != yday || date_number(di, mi, y, 1) != wday ||
            date_number(di, mi, y, 2) != week) {
          ADD_FAILURE() << d << "/" << m << "/" << y << ": " << date_number(di, mi, y, 0) << " "
                        << date_number(di, mi, y, 1) << " " << date_number(di, mi, y, 2) << ", expected "
                        << yday << " " << wday << " " << week;
          ++failures;
        }
      }
    }
  }
}

TEST(DateNumber, AYearAtTheEdgeOfThe32BitRangeDoesNotOverflow) {
  // 2147483647 = 2000 + 400k + 47 (mod 400 the years repeat), so it shares
  // the calendar of 2047.
  const std::int32_t big = 2147483647;
  ASSERT_EQ((big - 2047) % 400, 0);
  for (int kind = 0; kind <= 2; ++kind)
    for (int m = 1; m <= 12; ++m)
      EXPECT_EQ(date_number(15, m, big, kind), date_number(15, m, 2047, kind)) << m << " kind " << kind;
}

TEST(LeapYear, Table) {
  struct Case {
    int year;
    bool leap;
  } cases[] = {{1900, false}, {2000, true}, {2008, true}, {2009, false}, {1600, true}, {2100, false}};
  for (const Case& c : cases) EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
  EXPECT_EQ(days_in_month(2, 2008), 29);
  EXPECT_EQ(days_in_month(2, 1900), 28);
  EXPECT_EQ(days_in_month(4, 2009), 30);
  EXPECT_EQ(days_in_month(12, 2009), 31);
}

// ---------------------------------------------------------------- Easter

TEST(Easter, WorkedValues) {
  struct Case {
    int year, method, day, month;
  } cases[] = {
      {2008, 2, 27, 4}, {2009, 2, 19, 4}, {2010, 2, 4, 4}, {2024, 2, 5, 5}, {2025, 2, 20, 4},
      {2024, 1, 22, 4},  // the Julian date of 5 May
      {2024, 3, 31, 3}, {2025, 3, 20, 4}, {2019, 3, 21, 4}, {2019, 2, 28, 4},
      {2024, 0, 31, 3},  // any method other than 1 and 2 is the Western one
      {2024, -5, 31, 3},
  };
  for (const Case& c : cases) {
    std::int32_t d = 0, m = 0;
    easter_date(static_cast<std::uint16_t>(c.year), static_cast<std::int16_t>(c.method), d, m);
    EXPECT_EQ(d, c.day) << c.year << " method " << c.method;
    EXPECT_EQ(m, c.month) << c.year << " method " << c.method;
  }
}

// Meeus's Julian algorithm: Easter in the Julian calendar, Julian dates.
void julian_easter(int y, int& day, int& month) {
  int a = y % 4, b = y % 7, c = y % 19;
  int d = (19 * c + 15) % 30;
  int e = (2 * a + 4 * b - d + 34) % 7;
  month = (d + e + 114) / 31;
  day = (d + e + 114) % 31 + 1;
}

// A Julian-calendar date as a day of the standard (Gregorian) calendar,
// through the Julian day number of the Julian calendar.
year_month_day julian_to_gregorian(int y, int m, int d) {
  int a = (14 - m) / 12;
  long yy = y + 4800 - a;
  long mm = m + 12 * a - 3;
  long jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
  return year_month_day{sys_days{days{jdn - 2440588}}};  // JDN 2440588 is 1 January 1970
}

// The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
void western_easter(int y, int& day, int& month) {
  int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  int f = (b + 8) / 25, g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4, k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  month = (h + l - 7 * m + 114) / 31;
  day = (h + l - 7 * m + 114) % 31 + 1;
}

TEST(Easter, EveryYearFrom1583To4099AgainstIndependentAlgorithms) {
  int failures = 0;
  for (int y = 1583; y <= 4099 && failures < 10; ++y) {
    int jd = 0, jm = 0, wd = 0, wm = 0;
    julian_easter(y, jd, jm);
    western_easter(y, wd, wm);
    year_month_day g = julian_to_gregorian(y, jm, jd);
    ASSERT_EQ(static_cast<int>(g.year()), y);
    std::int32_t d1 = 0, m1 = 0, d2 = 0, m2 = 0, d3 = 0, m3 = 0;
    easter_date(static_cast<std::uint16_t>(y), 1, d1, m1);
    easter_date(static_cast<std::uint16_t>(y), 2, d2, m2);
    easter_date(static_cast<std::uint16_t>(y), 3, d3, m3);
    bool ok = d1 == jd && m1 == jm && d2 == static_cast<int>(static_cast<unsigned>(g.day())) &&
              m2 == static_cast<int>(static_cast<unsigned>(g.month())) && d3 == wd && m3 == wm;
    if (!ok) {
      ADD_FAILURE() << y << ": " << d1 << "/" << m1 << " " << d2 << "/" << m2 << " " << d3 << "/" << m3
                    << ", expected " << jd << "/" << jm << " " << static_cast<unsigned>(g.day()) << "/"
                    << static_cast<unsigned>(g.month()) << " " << wd << "/" << wm;
      ++failures;
    }
    // The Orthodox Easter is a Sunday in both readings.
    EXPECT_EQ(weekday{sys_days{g}}, Sunday) << y;
  }
}

TEST(Easter, TheTextNamesThisYearsOrthodoxEaster) {
  host::headless::reset();
  host::LocalTime t;
  t.day = 1;
  t.month = 6;
  t.year = 2025;
  t.hour = 12;
  host::set_virtual_start(t);
  EXPECT_EQ(easter_date_text(), host::utf8_to_cp1253("Υπολογισμός για το Πάσχα : 20/4\n"));
  t.year = 2024;
  host::set_virtual_start(t);
  EXPECT_EQ(easter_date_text(), host::utf8_to_cp1253("Υπολογισμός για το Πάσχα : 5/5\n"));
}

}  // namespace

// The real clock and the headless backend's virtual clock.
#include "host/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "host/display.h"
#include "host/display_backend.h"
#include "host/program_name.h"

namespace host {
namespace {

// 15.625 ms: the timer tick that sleeps are counted in.
constexpr std::uint64_t kQuantumUs = 15625;

// Captured during static initialisation; the real now_ms counts milliseconds from this moment, not
// from the epoch.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long long days_from_civil(long long y, unsigned m, unsigned d) {
  // January and February count as months 11 and 12 of the year before, so a leap day falls at the
  // year's end; 1970-01-01 traces to doe 135080 in era 4, giving 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  // Removes the era's leap days before dividing by 365, so yoe stays in 0..399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = (int)(doy - (153 * mp + 2) / 5 + 1);
  m = (int)(mp < 10 ? mp + 3 : mp - 9);
  y = (int)(yy + (m <= 2));
}

// The virtual calendar's start, in milliseconds since 1970 of a clock that
// knows no time zones or summer time (the fields are taken as they stand).
long long start_ms_from(const LocalTime& t) {
  long long days = days_from_civil(t.year, (unsigned)t.month, (unsigned)t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.millisecond;
}

LocalTime real_local_time() {
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.day_of_week = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond =
      (int)(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

long long default_start_ms() {
  if (const char* d = std::getenv("TELDRUM_DATE"); d && *d) {
    int y, mo, dd, h, mi, s;
    char tail;
    // Exactly six fields must match: any text after the seconds fills tail and makes seven. Days
    // up to 31 pass for every month, so 2024-02-30 lands on March 1.
    if (std::sscanf(d, "%d-%d-%d %d:%d:%d%c", &y, &mo, &dd, &h, &mi, &s, &tail) == 6 && y >= 1601 &&
        y <= 9999 && mo >= 1 && mo <= 12 && dd >= 1 && dd <= 31 && h >= 0 && h <= 23 && mi >= 0 &&
        mi <= 59 && s >= 0 && s <= 59) {
      LocalTime t;
      t.year = y, t.month = mo, t.day = dd, t.hour = h, t.minute = mi, t.second = s;
      return start_ms_from(t);
    }
    std::fprintf(stderr, "%s: TELDRUM_DATE \"%s\" is not YYYY-MM-DD HH:MM:SS; using today\n", program_name(), d);
  }
  LocalTime now = real_local_time();
  // The start is a whole second, so virtual time begins at hh:mm:ss.000.
  now.millisecond = 0;
  return start_ms_from(now);
}

long long& virtual_start_ms() {
  // Read once, on the first call; set_virtual_start and reset_virtual_start write through this
  // reference.
  static long long start = default_start_ms();
  return start;
}

}  // namespace

bool virtual_clock() { return detail::chosen_backend() == "headless"; }

std::uint64_t now_ms() {
  // Virtual microseconds are truncated to whole milliseconds.
  if (virtual_clock()) return detail::virtual_now_us() / 1000;
  return (std::uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - kStart)
      .count();
}

void advance_virtual_ms(std::uint64_t ms) {
  if (virtual_clock()) detail::virtual_advance_us(ms * 1000);
}

void sleep_ms(int ms) {
  // On both clocks the window is presented before any sleep or yield.
  detail::present_now(false);
  if (virtual_clock()) {
    detail::note_sleep();
    // Only positive sleeps advance, rounded up to whole quanta: 10 ms becomes 15625 µs, 20 ms
    // becomes 31250 µs.
    if (ms > 0) detail::virtual_advance_us(((std::uint64_t)ms * 1000 + kQuantumUs - 1) / kQuantumUs * kQuantumUs);
    return;
  }
  if (ms <= 0) {
    std::this_thread::yield();
    return;
  }
  std::uint64_t quanta = ((std::uint64_t)ms * 1000 + kQuantumUs - 1) / kQuantumUs;
  std::this_thread::sleep_for(std::chrono::microseconds(quanta * kQuantumUs));
}

LocalTime local_time() {
  if (!virtual_clock()) return real_local_time();
  long long ms = virtual_start_ms() + (long long)(detail::virtual_now_us() / 1000);
  // Floor division, so times before 1970 fall on the day before: ms = -1 gives day -1 and in_day
  // 86399999, that is 23:59:59.999.
  long long days = ms >= 0 ? ms / 86400000LL : -((-ms + 86399999LL) / 86400000LL);
  long long in_day = ms - days * 86400000LL;
  LocalTime t;
  civil_from_days(days, t.year, t.month, t.day);
  // Adding 11 keeps the result non-negative for days before 1970: day -1 gives 10 % 7 = 3.
  t.day_of_week = (int)(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = (int)(in_day / 3600000);
  t.minute = (int)(in_day / 60000 % 60);
  t.second = (int)(in_day / 1000 % 60);
  t.millisecond = (int)(in_day % 1000);
  return t;
}

void set_virtual_start(const LocalTime& t) {
  // A day past the month's end rolls over into the next month.
  virtual_start_ms() = start_ms_from(t);
}

namespace detail {
// Reads TELDRUM_DATE or today again, dropping any start that set_virtual_start gave.
void reset_virtual_start() { virtual_start_ms() = default_start_ms(); }
// Forces the start to be read now, from TELDRUM_DATE or the real clock, rather than at first use.
void read_virtual_start() { virtual_start_ms(); }
}  // namespace detail

}  // namespace host

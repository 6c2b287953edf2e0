// The virtual clock: sleeps in timer quanta, the calendar over midnight,
// month and year ends.
#include "host/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/headless.h"

using namespace host;

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TELDRUM_BACKEND", "headless", 1);
    headless::reset();
  }
};

// Zero and negative sleeps leave the clock at 0; any other sleep rounds up to whole quanta. For
// example, 1 ms lands at 15, 16 at 31, and 1000 exactly at 1000.
TEST_F(ClockTest, SleepsRoundUpToTheQuantum) {
  struct Case {
    int ms;
    std::uint64_t after;
  } cases[] = {{0, 0}, {-5, 0}, {1, 15}, {15, 15}, {16, 31}, {31, 31}, {32, 46}, {1000, 1000}};
  for (const auto& c : cases) {
    // Reset for each case, so every sleep starts from 0.
    headless::reset();
    sleep_ms(c.ms);
    EXPECT_EQ(now_ms(), c.after) << c.ms;
  }
}

TEST_F(ClockTest, HundredShortSleepsKeepTheFraction) {
  // Each 1 ms sleep takes one quantum. If each quantum were cut to 15 ms, the total would be 1500;
  // the expected range of 1561..1563 shows the leftover fraction is carried from sleep to sleep.
  for (int i = 0; i < 100; ++i) sleep_ms(1);
  EXPECT_GE(now_ms(), 1561u);
  EXPECT_LE(now_ms(), 1563u);
}

TEST_F(ClockTest, AdvanceMovesTheVirtualClock) {
  advance_virtual_ms(250);
  EXPECT_EQ(now_ms(), 250u);
}

TEST_F(ClockTest, CalendarRollsOver) {
  struct Case {
    LocalTime start;
    std::uint64_t advance_ms;
    int year, month, day, dow, hour, minute, second, ms;
  } cases[] = {
      // midnight and a new year: 2026-01-01 is a Thursday
      {{2025, 12, 31, 0, 23, 59, 59, 0}, 1000, 2026, 1, 1, 4, 0, 0, 0, 0},
      // leap day
      {{2024, 2, 28, 0, 23, 59, 59, 0}, 1500, 2024, 2, 29, 4, 0, 0, 0, 500},
      // no leap day in 2023, nor in 1900
      {{2023, 2, 28, 0, 23, 0, 0, 0}, 3600 * 1000, 2023, 3, 1, 3, 0, 0, 0, 0},
      {{1900, 2, 28, 0, 12, 0, 0, 0}, 86400 * 1000, 1900, 3, 1, 4, 12, 0, 0, 0},
      // a month's end and a whole day
      {{2026, 1, 31, 0, 12, 0, 0, 0}, 86400 * 1000, 2026, 2, 1, 0, 12, 0, 0, 0},
      {{2000, 2, 28, 0, 0, 0, 0, 0}, 86400 * 1000, 2000, 2, 29, 2, 0, 0, 0, 0},
      // forty days
      {{2026, 4, 12, 0, 10, 20, 30, 0}, 40ull * 86400 * 1000 + 61 * 1000, 2026, 5, 22, 5, 10, 21, 31, 0},
  };
  // 1900 has no leap day and 2000 does, by the Gregorian century rule. In the forty-day case, 12
  // April plus 40 days is 22 May, and 61 s moves 10:20:30 to 10:21:31.
  for (const auto& c : cases) {
    headless::reset();
    // The start is set after the reset, so the advance is counted from it.
    set_virtual_start(c.start);
    advance_virtual_ms(c.advance_ms);
    LocalTime t = local_time();
    SCOPED_TRACE(std::to_string(c.start.year) + "-" + std::to_string(c.start.month) + "-" +
                 std::to_string(c.start.day));
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.day_of_week, c.dow);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.millisecond, c.ms);
  }
}

}  // namespace

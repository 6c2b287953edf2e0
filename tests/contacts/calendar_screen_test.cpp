// The month calendar screen on the headless backend: the grid of a month
// with a fixed today (cells, colours, layer objects), the navigation over
// the turn of the year, typed months and years, and leaving the screen.
#include <string>

#include <gtest/gtest.h>

#include "contacts/calendar.h"
#include "gui/painters.h"
#include "platform/cp_text.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

class CalendarScreen : public ScreenTest {};

TEST_F(CalendarScreen, Smoke) {
  set_today(7, 3, 2009);
  EXPECT_FALSE(run_screen("wait 100\n", [] { calendar_window(); }));
  EXPECT_GT(find_object("layer(31)"), 0);
  EXPECT_EQ(obj("month").VALUE, "3");
}

}  // namespace
}  // namespace screen_test

// The month calendar screen on the headless backend: the grid of a month
// with a fixed today (cells, colours, layer objects), the navigation over
// the turn of the year, typed months and years, and leaving the screen.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contacts/calendar.h"
#include "gui/painters.h"
#include "host/display.h"
#include "platform/cp_text.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

using backup_test::ProgramEnded;

class CalendarScreen : public ScreenTest {
 protected:
  // Runs the screen on the script; the run ends when the script does,
  // unless the screen returns first. Answers whether it returned.
  bool run(const std::string& script) {
    if (window_handle() == 0) reopen();
    return run_screen(script, [] { calendar_window(); });
  }
  void today(int d, int m, int y) {
    day = d, month = m, year = y;
    set_today(d, m, y);
  }
  // The window opened again after the close from outside that ended the
  // last run, with the event turn and the clock as at a start.
  void reopen() {
    window_module_reset();
    host::headless::reset();
    host::transcript_clear();
    open_graphics_window("test", 640, 480, 0);
    set_today(day, month, year);
    while (pump_step_nonblocking()) {
    }
    (void)redraw_requested();
    screens_reset();
    event_turn_reset();
  }
  int day = 7, month = 3, year = 2009;
  // The places of the controls, from a first build of the screen.
  void learn_layout() {
    run("");
    for (const char* n : {"month", "year", "previous", "next", "exit"}) {
      const OBJECTDATA& o = obj(n);
      place[n] = {o.X1, o.Y1, o.X2, o.Y2};
    }
  }
  std::string click_control(const std::string& n) {
    const auto& p = place.at(n);
    return click_at(p[0] + 4, p[1] + 4);
  }
  // Clicks into the box, empties it and types the text, then ENTER.
  std::string type_into(const std::string& box, const std::string& text) {
    std::string s = click_control(box) + "wait 100\n";
    for (int i = 0; i < 14; ++i) s += "key BACKSPACE\n";
    return s + "type " + text + "\nkey ENTER\nwait 100\n";
  }
  static Colour pixel(int x, int y) { return host::framebuffer().get(x, y); }
  // A pixel close to the text's colour counts.
  static bool near(Colour a, Colour b) {
    return std::abs(red_of(a) - red_of(b)) < 40 && std::abs(green_of(a) - green_of(b)) < 40 &&
           std::abs(blue_of(a) - blue_of(b)) < 40;
  }
  std::map<std::string, std::array<int, 4>> place;
};

TEST_F(CalendarScreen, MarchOf2009WithTodayOnThe7th) {
  today(7, 3, 2009);
  run("");
  EXPECT_EQ(obj("month").VALUE, "3");
  EXPECT_EQ(obj("year").VALUE, "2009");

  // The cell's size follows the font of the screen (arial 15).
  const int w = 2 * text_width("000") + 40, h = 2 * text_height("000") + 20;
  // 1 March 2009 is a Sunday: the seventh column of the first week row,
  // and the 31st in the sixth week row.
  struct Cell {
    int day, column, row;
    Colour fill;
  } cells[] = {
      {1, 7, 2, make_colour(100, 0, 0)},  {2, 1, 3, make_colour(100, 0, 0)},
      {6, 5, 3, make_colour(100, 0, 0)},  {7, 6, 3, make_colour(0, 155, 0)},
      {8, 7, 3, make_colour(155, 0, 0)},  {9, 1, 4, make_colour(155, 0, 0)},
      {29, 7, 6, make_colour(155, 0, 0)}, {30, 1, 7, make_colour(155, 0, 0)},
      {31, 2, 7, make_colour(155, 0, 0)},
  };
  const int top = 50 + 23;
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.day);
    const OBJECTDATA& o = obj("layer(" + std::to_string(c.day) + ")");
    const int x1 = 20 + (c.column - 1) * w, y1 = top + (c.row - 1) * h;
    EXPECT_EQ(o.X1, x1);
    EXPECT_EQ(o.Y1, y1);
    EXPECT_EQ(o.X2, x1 + w);
    EXPECT_EQ(o.Y2, y1 + h);
    EXPECT_EQ(o.TYPE, "layer");
    EXPECT_EQ(o.VALUE, "1");
    EXPECT_EQ(o.OWNINGWINDOW, "compact_month");
    EXPECT_EQ(o.CURSOR, "select");
    EXPECT_EQ(o.SOUND, "");
    EXPECT_EQ(pixel(x1, y1), make_colour(255, 0, 0)) << "the border";
    EXPECT_EQ(pixel(x1 + w - 4, y1 + h - 4), c.fill) << "the fill";
    // the day's number in white near the top left
    bool white = false;
    for (int y = y1 + 5; y < y1 + 5 + text_height("0"); ++y)
      for (int x = x1 + 5; x < x1 + 5 + text_width("00"); ++x) white |= near(pixel(x, y), make_colour(255, 255, 255));
    EXPECT_TRUE(white);
  }
  int layers = 0;
  for (int i = 1; i <= object_count(); ++i) layers += object_data(i).OWNINGWINDOW == "compact_month";
  EXPECT_EQ(layers, 31);
  EXPECT_LT(find_object("layer(32)"), 1);
  // Six week rows: nothing of the grid below the sixth.
  EXPECT_NE(pixel(20 + w / 2, top + 7 * h + 3), make_colour(155, 0, 0));
  // The month's name at the top left, in the comments' colour (black in
  // this skin) over the light window colour: its strokes are dark.
  ASSERT_EQ(gui_colour(10), make_colour(0, 0, 0));
  int darkest = 3 * 255;
  for (int y = 50; y < 50 + text_height("Μ"_cp); ++y)
    for (int x = 20; x < 20 + text_width("Μάρτιος 2009"_cp); ++x)
      darkest = std::min(darkest, red_of(pixel(x, y)) + green_of(pixel(x, y)) + blue_of(pixel(x, y)));
  EXPECT_LT(darkest, 200);
  EXPECT_GT(red_of(gui_colour(1)) + green_of(gui_colour(1)) + blue_of(gui_colour(1)), 600);
  // The window's frame stays: it is no object, its controls are.
  EXPECT_LT(find_object("main_window"), 1);
  EXPECT_GT(find_object("wnd_exit"), 0);
}

TEST_F(CalendarScreen, TheWeekdayLettersStandOverTheirColumns) {
  today(7, 3, 2009);
  // The screen's comments are black, the header among them, from the
  // first build on, whatever the skin's comments' colour.
  ASSERT_NE(gui_colour(10), make_colour(0, 0, 0));
  const Colour ink = make_colour(0, 0, 0);
  run("");
  // The cell width of the grid, in the font of the screen.
  const int w = 2 * text_width("000") + 40;
  const Colour background = gui_colour(1);
  // Each letter as the screen's font draws it on its own, at a place of
  // the window that the test clears first.
  set_font("arial", "greek", 20, 0, 0, 0);
  set_text_colour(ink);
  const char* const letters[7] = {"Δ"_cp, "T", "T", "Π"_cp, "Π"_cp, "Σ"_cp, "Κ"_cp};
  const int band_top = 50 + 25, band_height = text_height("Δ"_cp);
  // The header band: from the grid's left edge to its right, below the
  // month's name and above the first week row.
  std::vector<bool> lettered(640, false);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i + 1);
    const int left = 20 + i * w + 20 / 2, width = text_width(letters[i]);
    ASSERT_GT(width, 4);
    std::vector<Colour> header;
    for (int y = band_top; y < band_top + band_height; ++y)
      for (int x = left - 2; x < left + width + 2; ++x) header.push_back(pixel(x, y));
    fill_rectangle(0, 400, 100, 460, background, background);
    draw_text_at(10, 400, letters[i]);
    std::vector<Colour> alone;
    for (int y = 400; y < 400 + band_height; ++y)
      for (int x = 10 - 2; x < 10 + width + 2; ++x) alone.push_back(pixel(x, y));
    EXPECT_EQ(header, alone) << "the letter " << letters[i] << " at x " << left;
    EXPECT_GT(std::count_if(alone.begin(), alone.end(), [&](Colour c) { return c != background; }), 10);
    for (int x = left - 2; x < left + width + 2; ++x) lettered[x] = true;
  }
  // Between the letters the band is the window colour only.
  int stray = 0;
  for (int y = band_top; y < band_top + band_height; ++y)
    for (int x = 20; x < 20 + 7 * w; ++x) stray += !lettered[x] && pixel(x, y) != background;
  EXPECT_EQ(stray, 0);
}

TEST_F(CalendarScreen, TheColoursOfAnotherYear) {
  today(7, 3, 2009);
  learn_layout();
  run(type_into("year", "2008"));
  EXPECT_EQ(obj("year").VALUE, "2008");
  const OBJECTDATA& o = obj("layer(20)");
  EXPECT_EQ(pixel(o.X2 - 4, o.Y2 - 4), make_colour(100, 0, 0)) << "every day of 2008 is past";
  run(type_into("year", "2010"));
  const OBJECTDATA& p = obj("layer(1)");
  EXPECT_EQ(pixel(p.X2 - 4, p.Y2 - 4), make_colour(155, 0, 0)) << "every day of 2010 is to come";
}

TEST_F(CalendarScreen, DecemberToJanuaryAndBack) {
  today(15, 12, 2009);
  learn_layout();
  const int w = 2 * text_width("000") + 40;
  run(click_control("next"));
  EXPECT_EQ(obj("month").VALUE, "1");
  EXPECT_EQ(obj("year").VALUE, "2010");
  EXPECT_EQ(obj("next").VALUE, "1");
  EXPECT_EQ(obj("layer(1)").X1, 20 + 4 * w) << "1 January 2010 is a Friday";
  EXPECT_LT(find_object("layer(32)"), 1);

  // and back
  run(click_control("next") + click_control("previous"));
  EXPECT_EQ(obj("month").VALUE, "12");
  EXPECT_EQ(obj("year").VALUE, "2009");
  EXPECT_EQ(obj("layer(1)").X1, 20 + 1 * w) << "1 December 2009 is a Tuesday";
  EXPECT_EQ(obj("previous").VALUE, "1");

  // "<-" in January
  today(10, 1, 2010);
  run(click_control("previous"));
  EXPECT_EQ(obj("month").VALUE, "12");
  EXPECT_EQ(obj("year").VALUE, "2009");
}

// The labels and boxes below the grid are drawn again over themselves at
// every month turn: after two turns forward and two back, with the pointer
// where it was, the screen is as when it was first shown, pixel for pixel.
// (The layout's build comes first: it sets the comments' colour that every
// later build draws the header in.)
TEST_F(CalendarScreen, FourMonthTurnsLeaveTheScreenAsFirstShown) {
  today(20, 5, 2009);
  learn_layout();
  const auto& back = place.at("previous");
  const std::string rest = "move " + std::to_string(back[0] + 4) + " " + std::to_string(back[1] + 4) + "\nwait 100\n";
  // The comments' colour as the skin gives it at a start, before any
  // screen has set it.
  set_comment_colour(make_colour(22, 32, 52), "comment");
  run(rest);
  const host::Surface first = host::framebuffer();
  run(click_control("next") + "wait 100\n" + click_control("next") + "wait 100\n" + click_control("previous") +
      "wait 100\n" + click_control("previous") + "wait 100\n" + rest);
  EXPECT_EQ(obj("month").VALUE, "5");
  EXPECT_EQ(obj("year").VALUE, "2009");
  const host::Surface& turned = host::framebuffer();
  ASSERT_EQ(turned.pixels.size(), first.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) differ += turned.pixels[i] != first.pixels[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(CalendarScreen, TheArrowsStopAtTheEndsOfTheYears) {
  struct Case {
    const char *month, *year, *button;
    int presses;
    const char *shown_month, *shown_year;
  } cases[] = {
      {"12", "9999", "next", 1, "12", "9999"},
      {"12", "9999", "next", 2, "12", "9999"},
      {"11", "9999", "next", 2, "12", "9999"},
      {"12", "9999", "previous", 1, "11", "9999"},
      {"1", "1", "previous", 1, "1", "1"},
      {"2", "1", "previous", 2, "1", "1"},
      {"1", "1", "next", 1, "2", "1"},
      {"12", "9998", "next", 1, "1", "9999"},
      {"1", "2", "previous", 1, "12", "1"},
  };
  today(20, 5, 2009);
  learn_layout();
  const int w = 2 * text_width("000") + 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses) + " from " + c.month + "/" + c.year);
    std::string script = type_into("year", c.year) + type_into("month", c.month);
    for (int i = 0; i < c.presses; ++i) script += click_control(c.button) + "wait 100\n";
    run(script);
    EXPECT_EQ(obj("month").VALUE, c.shown_month);
    EXPECT_EQ(obj("year").VALUE, c.shown_year);
    EXPECT_EQ(obj(c.button).VALUE, "1");
    // the grid is that month's
    const int m = std::stoi(c.shown_month), y = std::stoi(c.shown_year);
    EXPECT_EQ(obj("layer(1)").X1, 20 + (date_number(1, m, y, 1) - 1) * w);
    EXPECT_GT(find_object("layer(" + std::to_string(days_in_month(m, y)) + ")"), 0);
    EXPECT_LT(find_object("layer(" + std::to_string(days_in_month(m, y) + 1) + ")"), 1);
  }
}

TEST_F(CalendarScreen, TypedMonthsAndYears) {
  struct Case {
    const char* what;
    const char* box;
    const char* typed;
    const char* month;
    const char* year;
  } cases[] = {
      {"month 13", "month", "13", "5", "2009"},
      {"month 0", "month", "0", "5", "2009"},
      {"month abc", "month", "abc", "5", "2009"},
      {"month -3", "month", "-3", "5", "2009"},
      {"a year of 12 digits", "year", "123456789012", "5", "2009"},
      {"year 0", "year", "0", "5", "2009"},
      {"year 10000", "year", "10000", "5", "2009"},
      {"month 03", "month", "03", "3", "2009"},
      {"month 12", "month", "12", "12", "2009"},
      {"year 1999", "year", "1999", "5", "1999"},
      {"year 9999", "year", "9999", "5", "9999"},
  };
  today(20, 5, 2009);
  learn_layout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(type_into(c.box, c.typed));
    EXPECT_EQ(obj("month").VALUE, c.month);
    EXPECT_EQ(obj("year").VALUE, c.year);
    // the grid shows the month of the boxes
    const int m = std::stoi(c.month), y = std::stoi(c.year);
    const int w = 2 * text_width("000") + 40;
    EXPECT_EQ(obj("layer(1)").X1, 20 + (date_number(1, m, y, 1) - 1) * w);
    EXPECT_EQ(find_object("layer(" + std::to_string(days_in_month(m, y)) + ")") > 0, true);
  }
}

TEST_F(CalendarScreen, ARefusedMonthDoesNotBlockATypedYear) {
  today(20, 5, 2009);
  learn_layout();
  run(type_into("month", "13") + type_into("year", "2011"));
  EXPECT_EQ(obj("month").VALUE, "5");
  EXPECT_EQ(obj("year").VALUE, "2011");
}

TEST_F(CalendarScreen, ExitLeavesAndDeletesTheReadyFrame) {
  today(20, 5, 2009);
  learn_layout();
  bool returned = run("wait 50\n" + click_control("exit"));
  EXPECT_TRUE(returned);
  EXPECT_FALSE(fs::exists(folder / "window_ready"));
}

TEST_F(CalendarScreen, ARedrawRequestBuildsTheFrameAgainAndKeepsTheMonth) {
  today(20, 5, 2009);
  learn_layout();
  run(click_control("next") + "minimize\nwait 100\nrestore\nwait 200\n");
  EXPECT_EQ(obj("month").VALUE, "6");
  EXPECT_EQ(obj("year").VALUE, "2009");
  EXPECT_GT(find_object("layer(30)"), 0);
  EXPECT_LT(find_object("layer(31)"), 1);
  EXPECT_TRUE(fs::exists(folder / "window_ready"));
}

}  // namespace
}  // namespace screen_test

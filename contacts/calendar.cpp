// The date arithmetic (day numbers through the Julian day number of the
// Gregorian calendar, leap years, month lengths, the date of Easter) and the
// month calendar with its screen.
#include "contacts/calendar.h"

#include <cstdint>
#include <string>

#include "contacts/fields.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

const char* const kMonthNames[12] = {
    "Ιανουάριος"_cp, "Φεβρουάριος"_cp, "Μάρτιος"_cp,   "Απρίλιος"_cp,  "Μαϊος"_cp,      "Ιούνιος"_cp,
    "Ιούλιος"_cp,    "Αύγουστος"_cp,   "Σεπτέμβριος"_cp, "Οκτώβριος"_cp, "Νοέμβριος"_cp, "Δεκέμβριος"_cp};
// Monday first; no screen shows them.
[[maybe_unused]] const char* const kWeekdayNames[7] = {"Δευτέρα"_cp, "Τρίτη"_cp,    "Τετάρτη"_cp, "Πέμπτη"_cp,
                                                       "Παρασκευή"_cp, "Σάββατο"_cp, "Κυριακή"_cp};
// The grid's header, Monday first; the second and third are the Latin T.
const char* const kWeekdayLetters[7] = {"Δ"_cp, "T", "T", "Π"_cp, "Π"_cp, "Σ"_cp, "Κ"_cp};

const char* const kCalendarTitle = "Teldrum , Ημερολόγιο.."_cp;

}  // namespace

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

void draw_month_calendar(int x, int y, int right, int bottom, int month, int year) {
  // The grid and the month's name exist for months 1..12 only.
  if (month < 1 || month > 12) return;
  std::uint16_t today_day = 0, day_of_week = 0, today_month = 0, today_year = 0;
  get_date(today_day, day_of_week, today_month, today_year);
  const int w = 2 * text_width("000") + 40;
  const int h = 2 * text_height("000") + 20;

  delete_object("compact_month", "OWNINGWINDOW");
  const Colour remembered = text_colour();
  set_text_colour(gui_colour(10));
  draw_text_at(x, y, std::string(kMonthNames[month - 1]) + " " + int_to_text(year));

  set_font("arial", "greek", 20, 0, 0, 0);
  for (int i = 1; i <= 7; ++i) draw_text_at(x + (i - 1) * w + x / 2, y + 25, kWeekdayLetters[i - 1]);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(make_colour(255, 255, 255));
  y += 23;

  const Colour border = make_colour(255, 0, 0);
  int column = date_number(1, month, year, 1);
  int row = 2;
  for (int d = 1; d <= days_in_month(month, year); ++d) {
    const int x1 = x + (column - 1) * w, y1 = y + (row - 1) * h;
    const int x2 = x + column * w, y2 = y + row * h;
    const bool past = (d < today_day && month == today_month && year == today_year) ||
                      (month < today_month && year == today_year) || year < today_year;
    const bool today = d == today_day && month == today_month && year == today_year;
    Colour fill = past ? make_colour(100, 0, 0) : today ? make_colour(0, 155, 0) : make_colour(155, 0, 0);
    fill_rectangle(x1, y1, x2, y2, border, fill);
    create_object("layer(" + int_to_text(d) + ")", "layer", "1", "compact_month", "", "select", x1, y1, x2, y2);
    draw_text_at(x1 + 5, y1 + 5, int_to_text(d));
    if (++column > 7) {
      column = 1;
      ++row;
    }
  }
  set_text_colour(remembered);
}

namespace {

int shown_month = 1;
int shown_year = 2000;
// The years the window shows.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// The content over the kept frame: the background, the grid and the
// controls below it.
// The focus comes back where `held` had it (a typed month moves it on to
// the year, ENTER ending the edit as on the other forms).
void build_calendar_content(const HeldInput& held) {
  back_to_ready_frame();
  // Comments are black on this screen, the month's name among them: set
  // before anything is drawn, so the first build looks like every later one.
  set_comment_colour(make_colour(0, 0, 0), "comment");
  const Colour background = gui_colour(1);
  fill_rectangle(20, 50, window_width() - 20, window_height() - 50, background, background);
  draw_month_calendar(20, 50, window_width() - 20, window_height() - 50, shown_month, shown_year);

  create_object("commn1", "comment", "Μήνας : "_cp, "no", "", "", 80, window_height() - 32, -1, 0);
  create_object("month", "textbox", int_to_text(shown_month), "no", "", "", last_x2() + 10, last_y1() - 3,
                last_x2() + 10 + text_width("0099"), 0);
  create_object("commn2", "comment", "Χρόνος : "_cp, "no", "", "", last_x2() + 10, last_y1() + 3, -1, 0);
  create_object("year", "textbox", int_to_text(shown_year), "no", "", "", last_x2() + 10, last_y1() - 3,
                last_x2() + 10 + text_width("02007"), 0);
  create_object("previous", "buttonc", "<-", "no", "", "", 330, last_y1(), -1, 0);
  create_object("exit", "buttonc", "Έξοδος"_cp, "no", "", "", last_x2() + 10, last_y1(), -1, 0);
  create_object("next", "buttonc", "->", "no", "", "", last_x2() + 10, last_y1(), -1, 0);

  draw_all_objects();
  drop_redraw_request();
  set_textbox_auto_advance(1);
  put_back_focus(held);
}

void build_calendar_screen(const HeldInput& held) {
  draw_ready_frame(kCalendarTitle, 0, 0, window_width(), window_height());
  build_calendar_content(held);
}

// A typed month or year: the text read as a whole number and taken when it
// lies in its range; otherwise the box shows the shown value again.
bool take_typed(const char* box, int& shown, int lowest, int highest, bool& refused) {
  const std::string typed = object_value(box);
  if (typed == int_to_text(shown)) return false;
  const std::int32_t value = read_whole_number(typed);
  if (value < lowest || value > highest) {
    set_object_property(box, "VALUE", int_to_text(shown), 0);
    refused = true;
    return false;
  }
  shown = value;
  return true;
}

}  // namespace

void calendar_window() {
  std::uint16_t day = 0, day_of_week = 0, month = 0, year = 0;
  get_date(day, day_of_week, month, year);
  shown_month = month;
  shown_year = year;
  build_calendar_screen({});
  for (;;) {
    gui_event_turn();
    if (redraw_requested()) {
      build_calendar_screen(hold_input());
    } else if (!activated_object_name().empty()) {
      // The arrows stop at December of the last year and January of the
      // first, the range a typed month and year is taken in.
      if (object_value("next") == "4") {
        set_button_state("next", 0);
        if (shown_month < 12) {
          ++shown_month;
        } else if (shown_year < kLastYear) {
          shown_month = 1;
          ++shown_year;
        }
        build_calendar_content(hold_input());
      } else if (object_value("previous") == "4") {
        set_button_state("previous", 0);
        if (shown_month > 1) {
          --shown_month;
        } else if (shown_year > kFirstYear) {
          shown_month = 12;
          --shown_year;
        }
        build_calendar_content(hold_input());
      } else {
        bool refused = false;
        bool changed = take_typed("month", shown_month, 1, 12, refused);
        changed = take_typed("year", shown_year, kFirstYear, kLastYear, refused) || changed;
        if (changed || refused) build_calendar_content(hold_input());
      }
    }
    if (exit_requested()) {
      leave_ready_frame();
      return;
    }
  }
}

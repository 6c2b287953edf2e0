#include "contacts/holidays.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/calendar.h"
#include "contacts/fields.h"
#include "contacts/namedays.h"
#include "contacts/person_search.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/flash.h"
#include "gui/frame.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

const char* const kHolidaysTitle = "Teldrum , Ημερολόγιο.."_cp;

const char* const kAboutTitle = "Teldrum , version  v0.40";
const char* const kAboutPicture = "Art/author.jpg";
const char* const kDownloadPath = "/products/Downloads/teldrum/";

// Today's line style and font, or those of the other days.
void day_style(bool today) {
  if (today) {
    set_line_style(2, 2, 2);
    set_font("arial", "greek", 17, 0, 0, 0);
  } else {
    set_line_style(1, 1, 1);
    set_font("arial", "greek", 15, 0, 0, 0);
  }
}

// The last row of the window above its bottom frame.
int inner_bottom() { return window_height() - 1 - std::max(0, int(window_piece_sizes().downmiddle_h)); }

// A line of the listing at the text cursor, drawn only when it fits wholly
// above the bottom frame; one that does not is lost, and the cursor moves
// on as for a drawn line (past the window's bottom print_line takes the
// cursor back to the top).
void print_listing_line(std::string_view text) {
  const int y = text_cursor_y();
  if (!outside_window(text_cursor_x(), y) && y + text_height(text) - 1 > inner_bottom()) {
    move_text_cursor_down(text_height(text) + 1);
    return;
  }
  print_line(text);
}

// A black rule across the window under the text printed last (none where it
// would fall on the bottom frame); the next text starts two pixels below it.
void rule_below_text() {
  int y = text_cursor_y() + 2;
  if (y + line_width() - 1 <= inner_bottom()) draw_line(50, y, window_width() - 50, y, make_colour(0, 0, 0));
  y = y + 2;
  set_text_cursor(50, y);
}

std::string day_word(int day, int today) {
  if (day == today) return "σήμερα"_cp;
  if (day == today + 1) return "αύριο"_cp;
  if (day == today + 2) return "μεθαύριο"_cp;
  return "";
}

// The names (field 4) of the "selection(" objects after the first `before`
// objects of the table.
std::vector<std::string> hits_after(int before) {
  std::vector<std::string> names;
  for (int i = before + 1; i <= object_count(); ++i) {
    split_fields(object_name_by_index(i));
    if (same_text(field_text(1), "selection")) names.push_back(field_text(4));
  }
  return names;
}

// The table back to its first `before` objects: a day's hits leave it as
// soon as they are read, so every day finds the whole free table.
void drop_objects_after(int before) {
  std::vector<OBJECTDATA> kept;
  for (int i = 1; i <= before; ++i) kept.push_back(object_data(i));
  restore_object_slots(kept);
}

}  // namespace

void list_birthdays_and_namedays(int first_day, int last_day, int month) {
  std::uint16_t today, weekday, this_month, year;
  get_date(today, weekday, this_month, year);
  set_search_silent(true);
  const Colour remembered = text_colour();
  const Colour black = make_colour(0, 0, 0);
  set_text_colour(black);
  int y = 40;
  bool any_birthday = false;
  bool balloons_drawn = false;
  for (int day = first_day; day <= last_day; ++day) {
    day_style(day == today);
    set_text_cursor(50, y);
    print_listing_line(int_to_text(day) + "/" + int_to_text(month) + " : ");
    rule_below_text();

    const int before = object_count();
    PERSONQUERY query;
    query.day = int_to_text(day);
    query.month = int_to_text(month);
    if (search_persons(0, query, 0)) {
      const std::vector<std::string> names = hits_after(before);
      print_listing_line(names.size() == 1 ? "Έχει γεννέθλια "_cp : "Έχουν γεννέθλια "_cp);
      if (!balloons_drawn) {
        draw_picture("balloons", window_width() - 170, window_height() - 170);
        balloons_drawn = true;
      }
      play_sound("result.wav");
      for (const std::string& name : names) print_listing_line(greek_upper_case(name));
      any_birthday = true;
    }
    drop_objects_after(before);

    print_listing_line("Γιορτάζει "_cp + day_word(day, today) + " : ");
    std::string celebrants = name_days_of(day, month);
    if (!celebrants.empty()) celebrants.back() = ' ';
    print_listing_line(celebrants);
    rule_below_text();
    y = text_cursor_y();
  }
  if (any_birthday) play_sound("reminder.wav");
  set_search_silent(false);
  set_line_style(1, 1, 1);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(remembered);
}

void holidays_window() {
  for (;;) {
    draw_ready_frame(kHolidaysTitle, 0, 0, window_width() - 1, window_height() - 1);
    std::vector<OBJECTDATA> frame;  // the frame's controls, should "window_ready" fail
    for (int i = 1; i <= object_count(); ++i) frame.push_back(object_data(i));
    read_flash_file(WINDOW_READY_FILE);
    set_comment_colour(make_colour(0, 0, 0), "comment");

    std::uint16_t today, weekday, month, year;
    get_date(today, weekday, month, year);
    // The listing never runs into the next month.
    const int last = std::min<int>(today + 4, days_in_month(month, year));
    list_birthdays_and_namedays(today, last, month);

    // The table holds the frame's controls again; the listing stays drawn.
    if (!read_flash_file(WINDOW_READY_FILE)) {
      reset_objects(0);
      restore_object_slots(frame);
    }
    create_object("exit", "buttonc", "Έξοδος"_cp, "no", "", "", -1, window_height() - 30, -1, 0);
    draw_all_objects();
    drop_redraw_request();

    bool rebuild = false;
    while (!rebuild) {
      gui_event_turn();
      if (exit_requested()) {
        leave_ready_frame();
        return;
      }
      rebuild = redraw_requested();
    }
  }
}

void about_window() {
  draw_screen_frame(kAboutTitle, 0, 0, 639, 479);
  // An invisible layer below the title bar: a click anywhere on it ends
  // the wait.
  create_object("main_layer", "layer", "1", "", "", "", 0, 50, 639, 479);
  // The loop reads the keys itself: the turn must leave them pending.
  set_key_input(false);
  draw_jpeg_at(kAboutPicture, 160, 120);
  delay_ms(200);
  for (;;) {
    gui_event_turn();
    if (object_value("main_layer") != "1") break;
    if (!poll_key().empty()) break;
    if (exit_requested()) break;
  }
  set_key_input(true);
  const std::string answer = message_box(" ",
                                         "Θα θέλατε να μεταφερθείτε στην κεντρική σελίδα του Teldrum για να "
                                         "ελέγξετε για πιθανή νέα έκδοση ?\nΗ έκδοση την οποία τρέχετε τώρα "
                                         "είναι η  v0.40"_cp,
                                         "YES/NO", "?", "");
  if (answer == "yes") open_in_browser(maker_page_address(kDownloadPath));
}

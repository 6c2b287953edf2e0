#include "contacts/holidays.h"

#include <algorithm>
#include <cstdint>
#include <string>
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

// The window's "exit" button stands this far above the window's bottom.
constexpr int kExitRise = 30;
// Where the listing's lines start.
constexpr int kListingX = 50;
constexpr int kListingY = 40;

// The last row of the window above its bottom frame, and the last column
// left of its right frame.
int inner_bottom() { return window_height() - 1 - std::max(0, int(window_piece_sizes().downmiddle_h)); }
int inner_right() { return window_width() - 1 - std::max(0, int(window_piece_sizes().middleright_w)); }

// A piece of the listing, in the order it is drawn: a line of text, a black
// rule across the window under the text above it, or the balloons.
struct ListingPiece {
  enum Kind { kLine, kRule, kBalloons } kind;
  bool today = false;  // drawn in today's line style and font
  std::string text;
};

// The rows a rule drawn at y in the current line style covers: the line
// drawer centres a wide line on its row, the extra row of an even width
// above it.
int rule_top(int y) { return y - line_width() / 2; }
int rule_last_row(int y) { return rule_top(y) + line_width() - 1; }

// Draws the pieces from the listing's top down. A line starts where the one
// above it ended, one row lower; a rule lies two rows below the text above
// it and the next line starts two rows below the rule. The listing ends with
// the last piece that stands wholly on or above the row `bottom`: nothing
// is drawn below it and nothing wraps back to the top. Where a line with
// text was left out, the last line drawn reads ".." and no rule follows
// it. A line wider than the window's inside is shortened with "..". The
// balloons are drawn whatever is left out.
void draw_listing(std::vector<ListingPiece> pieces, int bottom) {
  const int width = inner_right() - kListingX + 1;
  std::vector<int> at(pieces.size(), 0);
  size_t end = pieces.size();  // the first line or rule that does not fit
  int y = kListingY;
  for (size_t i = 0; i < pieces.size(); ++i) {
    ListingPiece& p = pieces[i];
    if (p.kind == ListingPiece::kBalloons) continue;
    day_style(p.today);
    int last_row;
    if (p.kind == ListingPiece::kLine) {
      p.text = gui_abbreviate_text(p.text, width);
      at[i] = y;
      last_row = y + text_height(p.text) - 1;
      y += text_height(p.text) + 1;
    } else {
      at[i] = y + 2;
      last_row = rule_last_row(at[i]);
      y = at[i] + 2;
    }
    if (last_row > bottom) {
      end = i;
      break;
    }
  }
  bool left_out = false;
  for (size_t i = end; i < pieces.size(); ++i)
    left_out = left_out || (pieces[i].kind == ListingPiece::kLine && !pieces[i].text.empty());
  if (left_out) {
    // The last line that fits stands for the rest.
    size_t last = end;
    for (size_t i = 0; i < end; ++i)
      if (pieces[i].kind == ListingPiece::kLine) last = i;
    if (last < end) {
      pieces[last].text = "..";
      end = last + 1;
    } else {
      end = 0;
    }
  }
  const Colour black = make_colour(0, 0, 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const ListingPiece& p = pieces[i];
    if (p.kind == ListingPiece::kBalloons) {
      draw_picture("balloons", window_width() - 170, window_height() - 170);
      continue;
    }
    if (i >= end) continue;
    day_style(p.today);
    if (p.kind == ListingPiece::kLine) {
      set_text_cursor(kListingX, at[i]);
      print_line(p.text);
    } else {
      draw_line(kListingX, at[i], window_width() - kListingX, at[i], black);
    }
  }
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

void list_birthdays_and_namedays(int first_day, int last_day, int month, int bottom) {
  std::uint16_t today, weekday, this_month, year;
  get_date(today, weekday, this_month, year);
  set_search_silent(true);
  const Colour remembered = text_colour();
  set_text_colour(make_colour(0, 0, 0));
  std::vector<ListingPiece> pieces;
  auto line = [&](bool is_today, std::string text) {
    pieces.push_back({ListingPiece::kLine, is_today, std::move(text)});
  };
  auto rule = [&](bool is_today) { pieces.push_back({ListingPiece::kRule, is_today, ""}); };
  bool any_birthday = false;
  bool balloons_placed = false;
  for (int day = first_day; day <= last_day; ++day) {
    const bool is_today = day == today;
    line(is_today, int_to_text(day) + "/" + int_to_text(month) + " : ");
    rule(is_today);

    const int before = object_count();
    PERSONQUERY query;
    query.day = int_to_text(day);
    query.month = int_to_text(month);
    if (search_persons(0, query, 0)) {
      const std::vector<std::string> names = hits_after(before);
      line(is_today, names.size() == 1 ? "Έχει γεννέθλια "_cp : "Έχουν γεννέθλια "_cp);
      if (!balloons_placed) {
        pieces.push_back({ListingPiece::kBalloons, is_today, ""});
        balloons_placed = true;
      }
      play_sound("result.wav");
      for (const std::string& name : names) line(is_today, greek_upper_case(name));
      any_birthday = true;
    }
    drop_objects_after(before);

    line(is_today, "Γιορτάζει "_cp + day_word(day, today) + " : ");
    std::string celebrants = name_days_of(day, month);
    if (!celebrants.empty()) celebrants.back() = ' ';
    line(is_today, celebrants);
    rule(is_today);
  }
  draw_listing(std::move(pieces), bottom);
  if (any_birthday) play_sound("reminder.wav");
  set_search_silent(false);
  set_line_style(1, 1, 1);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(remembered);
}

void list_birthdays_and_namedays(int first_day, int last_day, int month) {
  list_birthdays_and_namedays(first_day, last_day, month,
                              std::min(window_height() - kExitRise - 1, inner_bottom()));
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
    create_object("exit", "buttonc", "Έξοδος"_cp, "no", "", "", -1, window_height() - kExitRise, -1, 0);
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

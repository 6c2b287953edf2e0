/*
 * Keeps the users' names in a fixed array whose second slot is the current user, and runs two form
 * windows that share one loop, run_table_kept_window. That loop draws the frame, creates a
 * window's objects, and saves the whole object table to the flash file at once. On each pass it
 * reloads the table, or rebuilds it when the read fails, draws it, and runs event turns until an
 * exit or redraw request. It saves the table again before the next pass and deletes the file when
 * the window closes. Neither window reads back what is typed or ticked.
 */
#include "contacts/current_user.h"

#include <array>
#include <cstdint>
#include <functional>

#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

// The users' texts; the current user is the second.
std::array<std::string, 6> users;
// Index into users; current_user and set_default_user both use this slot.
constexpr int CURRENT = 1;

constexpr int MOODS = 8;
constexpr int INTENSITIES = 5;
// Slot 0 stays empty so that mood j, for j from 1 to MOODS, reads mood_names[j].
std::array<std::string, MOODS + 1> mood_names;

const char* const WINDOW_TITLE = "Επιλογή χρήστη.."_cp;

void set_mood_names() {
  mood_names = {"",
                "λυπημένος"_cp,
                "κουρασμένος"_cp,
                "θυμωμένος"_cp,
                "μπερδεμένος"_cp,
                "αγχωμένος"_cp,
                "φοβισμένος"_cp,
                "βαριεστισμένος"_cp,
                "όχι ερωτικός"_cp};
}

// The frame is inset one pixel from each window edge.
void frame() { draw_screen_frame(WINDOW_TITLE, 1, 1, window_width() - 1, window_height() - 1); }

// x2 defaults to 0, and y2 is always passed as 0.
void create(const std::string& name, const std::string& type, const std::string& value, std::int32_t x1,
            std::int32_t y1, std::int32_t x2 = 0) {
  create_object(name, type, value, "", "", "", x1, y1, x2, 0);
}

// A comment right of the object created last, and the text box after it,
// as wide as the sample text.
void separator(const std::string& name, const std::string& text) {
  create(name, "comment", text, last_x2() + 10, last_y1() + 3);
}
// last_x2 is read before create, because create makes the new box the last object; the box spans
// from x2 + 10 to x2 + text_width(sample).
void number_box(const std::string& name, std::int32_t value, const char* sample) {
  const std::int32_t x2 = last_x2();
  create(name, "textbox", int_to_text(value), x2 + 10, last_y1() - 3, x2 + text_width(sample));
}

void build_personal_objects() {
  set_mood_names();
  for (int i = 1; i <= INTENSITIES; ++i) {
    // One numbered heading per intensity column; the columns are 30 pixels apart.
    create("acom(" + int_to_text(i), "comment", int_to_text(i), 30 * i + 76, 53);
    for (int j = 1; j <= MOODS; ++j) {
      // Each checkbox sits 10 pixels below the one above it in its column, so scale(i, j - 1) must
      // already exist; the first row starts at y 70.
      const std::int32_t y1 =
          j == 1 ? 70 : object_y2("scale(" + int_to_text(i) + "," + int_to_text(j - 1) + ")") + 10;
      create("scale(" + int_to_text(i) + "," + int_to_text(j) + ")", "checkbox", "1", 30 * i + 71, y1);
    }
  }
  // Each mood label is lined up with its row in column 1, 3 pixels lower so the text sits level
  // with the box.
  for (int j = 1; j <= MOODS; ++j)
    create("acat(1," + int_to_text(j), "comment", mood_names[j], 16,
           object_y1("scale(1," + int_to_text(j) + ")") + 3);

  // The date and time are read when the objects are built, so a rebuild after a failed read shows
  // the time at that moment.
  std::uint16_t day, weekday, month, year, hour, minute, second, ms;
  get_date(day, weekday, month, year);
  get_time(hour, minute, second, ms);
  create("date_com", "comment", "Ημερομηνία"_cp, 36, window_height() - 30);
  number_box("day", day, "99999");
  separator("date_com2", "/");
  number_box("month", month, "99999");
  separator("date_com3", "/");
  number_box("year", year, "18999999");
  separator("date_com4", "Ώρα"_cp);
  number_box("hour", hour, "99999");
  separator("date_com5", ":");
  number_box("minute", minute, "99999");

  create("ok", "buttonc", "Εγγραφή"_cp, window_width() - 200, window_height() - 30);
  create("exit", "buttonc", "Έξοδος"_cp, object_x2("ok") + 10, object_y1("ok"), object_x2("ok") + 150);
}

void build_user_objects() {
  create("user_c", "comment", "Χρήστης : "_cp, 186, 221);
  create("user", "textbox", "", object_x2("user_c") + 10, object_y1("user_c") - 3, object_x2("user_c") + 150);
  create("pass_c", "comment", "Κωδικός : "_cp, 186, object_y2("user") + 10);
  create("pass", "TEXTBOX-PASSWORD", "", object_x2("pass_c") + 10, object_y1("pass_c") - 3,
         object_x2("pass_c") + 150);
  create("ok", "buttonc", "Είσοδος"_cp, object_x1("user"), object_y2("pass") + 30);
  create("exit", "buttonc", "Έξοδος"_cp, object_x2("ok") + 10, object_y1("ok"), object_x2("ok") + 150);
}

// A window that keeps its whole table in "GUI_Prototype": built once, then
// each redraw reads the table back with what was typed so far and draws it
// again. When the file cannot be kept, each redraw builds the window anew.
void run_table_kept_window(const std::function<void()>& build_objects) {
  frame();
  build_objects();
  // Saved straight after the first build, so the first read in the loop finds the table.
  save_flash_file(GUI_PROTOTYPE_FILE);
  for (;;) {
    if (!read_flash_file(GUI_PROTOTYPE_FILE)) {
      frame();
      build_objects();
    }
    draw_all_objects();
    do {
      gui_event_turn();
      // A pressed "ok" shows state "4"; it is reset to 0 so it can be pressed again, and nothing
      // else happens.
      if (object_value("ok") == "4") set_button_state("ok", 0);
    } while (!exit_requested() && !redraw_requested());
    // Saved on every way out of the inner loop, so the next pass redraws what was typed; this save
    // also runs just before the file is deleted on exit.
    save_flash_file(GUI_PROTOTYPE_FILE);
    if (exit_requested()) break;
  }
  // Removing the file means the next window starts from its own fresh build.
  delete_flash_file(GUI_PROTOTYPE_FILE);
}

}  // namespace

std::string current_user() { return users[CURRENT]; }

void set_default_user() { users[CURRENT] = "default"; }

void personal_window() { run_table_kept_window(build_personal_objects); }

void user_choice_window() { run_table_kept_window(build_user_objects); }

// Every slot is emptied, so current_user returns an empty string until set_default_user runs.
void current_user_reset() { users = {}; }

/*
 * Draws the program's home screen and turns button presses into the screens they open. build_menu
 * paints the window, its texts and logos and stacks the buttons. main_menu then runs one GUI event
 * turn at a time. A pressed button found in DISPATCH runs its screen, and the whole menu is built
 * again once that screen returns. A redraw request with no press rebuilds the menu and keeps its
 * focus.
 */
#include "contacts/main_menu.h"

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/finance_window.h"
#include "contacts/holidays.h"
#include "contacts/person_index.h"
#include "contacts/person_screens.h"
#include "contacts/persons.h"
#include "contacts/program.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_queries.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

struct MenuButton {
  const char* name;
  const char* caption;
};

// The column of buttons, top to bottom.
const MenuButton BUTTONS[] = {
    {"newclient", "Νέα Επαφή"_cp},
    {"searchclient", "Αναζήτηση Επαφής"_cp},
    {"calender", "Άνοιγμα Ημερολογίου"_cp},
    {"financial", "Διαχείρηση Οικονομικών"_cp},
    {"holiday", "Προβολή Εορταζόντων"_cp},
    {"settings", "Ρυθμίσεις Εφαρμογής"_cp},
    {"about", "Πληροφορίες"_cp},
    {"exit", "Έξοδος"_cp},
};

// The person window opens only when creating the person succeeded. It loads the file that creation
// recorded last.
void new_person_then_open() {
  if (!new_person_window()) return;
  load_person(last_created_person_file());
  open_person_window();
}

struct Entry {
  const char* name;
  void (*screen)();
};

// The screens, in the order their buttons are tested. "personal" has no
// button of its own in the menu; "settings" opens nothing.
const Entry DISPATCH[] = {
    {"newclient", new_person_then_open}, {"searchclient", find_persons_window},
    {"holiday", holidays_window},        {"personal", personal_window},
    {"financial", finance_window},       {"calender", calendar_window},
    {"about", about_window},
};

void build_menu() {
  draw_screen_frame(main_menu_title(), 0, 0, 639, 479);

  set_font("arial", "greek", 60, 1, 0, 0);
  set_text_colour(make_colour(0, 0, 0));
  set_text_cursor(0, 50);
  print_centered("Teldrum");
  set_font("arial", "greek", 30, 1, 0, 0);
  draw_text_at(430, text_cursor_y() - 10, PROGRAM_VERSION);

  set_text_colour(make_colour(255, 255, 255));
  blit_picture("dezur_logo", 20, 200);
  blit_picture("dezur_logo_inv", window_width() - picture_attribute("dezur_logo_inv", "sizex") - 20, 200);
  set_font("arial", "greek", 15, 0, 0, 0);

  bool first = true;
  for (const MenuButton& b : BUTTONS) {
    // The first button's top is at y 150, and each later one starts 10 below the previous button's
    // bottom. For example, if the first ends at 180, the second starts at 190.
    const std::int32_t y1 = first ? 150 : last_y2() + 10;
    create_object(b.name, "buttonc", b.caption, "no", "", "", -1, y1, -1, 0);
    first = false;
  }
  draw_all_objects();
  // Dropping the request made by this drawing keeps main_menu's redraw check from building the
  // menu a second time.
  drop_redraw_request();
}

}  // namespace

std::string main_menu_title() { return std::string("Teldrum , version ") + PROGRAM_VERSION; }

void main_menu() {
  build_menu();
  for (;;) {
    gui_event_turn();
    if (!activated_object_name().empty()) {
      bool opened = false;
      // Entries are tested in DISPATCH order and only the first match runs. "settings" and "exit"
      // have no entry, so pressing them opens no screen.
      for (const Entry& e : DISPATCH) {
        if (object_value(e.name) != "4") continue;
        set_button_state(e.name, 0);
        e.screen();
        build_menu();
        opened = true;
        break;
      }
      // A menu drawn again (the window restored) keeps its focus, framed
      // where it was.
      if (!opened && !exit_requested() && redraw_requested()) {
        const HeldInput held = hold_input();
        build_menu();
        put_back_focus(held);
      }
    }
    // Checked after every turn, including one in which a screen ran.
    if (exit_requested()) return;
  }
}

// Opens the finance window in a program folder as the program does, on a
// ledger of this month made up for the demonstration (written only where
// the user's Financial folder holds no file of this month yet).
//
//   finance_demo PROGRAM_FOLDER
//
// The window runs until it is left; on the headless backend the input
// script drives it (TELDRUM_SCRIPT) and can take its snapshot.
#include <cstdint>
#include <cstdio>
#include <string>

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/finance_window.h"
#include "contacts/ledger.h"
#include "contacts/program.h"
#include "contacts/program_folder.h"
#include "gui/start.h"
#include "host/process_exit.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

struct Sample {
  const char* label;
  const char* person;
};

// A month of made-up transactions: rent and pay at its start, small daily
// expenses, a loan and a debt.
void write_sample_month(int month, int year) {
  const int days = days_in_month(month, year);
  for (int d = 1; d <= days; ++d)
    if (file_exists(finance_day_file(d, month, year))) return;
  const Sample shop[] = {{"Σούπερ μάρκετ"_cp, "Σκλαβενίτης"_cp},
                         {"Καύσιμα"_cp, "Πρατήριο"_cp},
                         {"Καφές"_cp, "Καφετέρια"_cp},
                         {"Φαρμακείο"_cp, "Φαρμακείο"_cp}};
  for (int d = 1; d <= days; ++d) {
    if (d % 4 != 3) {
      const Sample& s = shop[d % 4];
      append_transaction(s.label, s.person, "", int_to_text(8 + d * 37 % 90), "1", d, month, year);
    }
    if (d == 1) {
      append_transaction("Μισθός"_cp, "Εταιρεία"_cp, "", "1250", "2", d, month, year);
      append_transaction("Ενοίκιο"_cp, "Ιδιοκτήτης"_cp, "", "450", "1", d, month, year);
    }
    if (d == 15) append_transaction("Ιδιαίτερα μαθήματα"_cp, "Νίκος"_cp, "", "320", "2", d, month, year);
    if (d == 9) append_transaction("Δάνειο για αυτοκίνητο"_cp, "Γιώργος"_cp, "", "200", "3", d, month, year);
    if (d == 22) append_transaction("Επιστροφή δανείου"_cp, "Ελένη"_cp, "", "150", "4", d, month, year);
    if (d == 24) append_transaction("Δώρο γενεθλίων"_cp, "Μαρία"_cp, "", "60", "1", d, month, year);
  }
}

}  // namespace

int main(int argc, char** argv) {
  set_program_name("finance_demo");
  if (argc != 2) {
    std::fprintf(stderr, "usage: finance_demo PROGRAM_FOLDER\n");
    return 2;
  }
  // Without a display nothing in the folder is touched.
  start_display();
  if (!file_change_folder(argv[1])) {
    std::fprintf(stderr, "finance_demo: no folder %s\n", argv[1]);
    return 2;
  }
  program_folder_init();
  init_field_splitter();
  init_finance_unit();
  set_default_user();
  open_graphics_window("Teldrum", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_keyboard_language("Greek");
  start_gui("default");
  load_logo_pictures();
  set_gui_parameter(1, 1);
  set_gui_parameter(4, 2);
  std::uint16_t day, day_of_week, month, year;
  get_date(day, day_of_week, month, year);
  write_sample_month(month, year);
  std::printf("finance_demo: opening\n");
  std::fflush(stdout);
  finance_window();
  close_graphics_window();
  host::end_program(0);
}

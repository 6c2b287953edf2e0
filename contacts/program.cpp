#include "contacts/program.h"

#include <cstdio>
#include <string>

#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/holidays.h"
#include "contacts/main_menu.h"
#include "contacts/namedays.h"
#include "contacts/person_index.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "contacts/run_state.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "pictures/transforms.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

const char* const kWindowName = "Teldrum";
const char* const kExecutableName = "Teldrum.exe";
// The exit code of a start that is refused: on a folder that another run
// holds, or on one that cannot be held.
const int kRefusedStartExitCode = 1;
const char* const kAlreadyRunning =
    "Το Teldrum εκτελείται ήδη σε αυτόν τον φάκελο.\nΣυνεχίστε στο παράθυρο του Teldrum που είναι ήδη ανοιχτό.."_cp;
const char* const kFolderUnreadable = "Ο φάκελος του Teldrum δεν μπορεί να διαβαστεί:\n"_cp;
const char* const kGiveReadRight =
    "\nΔώστε δικαίωμα ανάγνωσης στον φάκελο και ξεκινήστε ξανά το Teldrum.."_cp;

[[noreturn]] void refuse_start(const std::string& text) {
  open_graphics_window(kWindowName, 640, 480, 0);
  message_box("Teldrum", text, "OK", "!", "");
  exit_program(kRefusedStartExitCode);
}

// One run at a time works on a program folder: two would read, change and
// write the same index, codes and ledger days and lose each other's work.
// The hold is taken before anything is written; a start on a folder that
// another run holds says so and ends without writing anything. A folder
// that cannot be opened to be held (no read right) is refused the same way:
// a second copy on it would go unnoticed.
void hold_program_folder() {
  std::string why;
  switch (file_hold_folder(program_folder(), &why)) {
    case FolderHold::taken:
      return;
    case FolderHold::not_supported: {
      static bool told = false;
      if (!told)
        std::fprintf(stderr,
                     "Teldrum: the program folder %s cannot be locked (%s); a second copy started on it is not "
                     "stopped\n",
                     file_disk_name(program_folder()).c_str(), why.c_str());
      told = true;
      return;
    }
    case FolderHold::held_elsewhere:
      refuse_start(kAlreadyRunning);
    case FolderHold::unreadable: {
      std::string folder = program_folder();
      if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
      refuse_start(kFolderUnreadable + folder + kGiveReadRight);
    }
  }
}

// The normal run: the custom categories and the current user, then the
// main menu until it is left.
void normal_run() {
  load_custom_categories();
  set_default_user();
  main_menu();
}

// "holidays": only the holidays window, above every other window.
void holidays_mode() {
  set_window_topmost(true);
  holidays_window();
  set_window_topmost(false);
}

// How far the end steps have come.
bool end_begun = false;
bool state_written = false;
bool clipboard_handed_over = false;

// The end steps of every normal end: "Έξοδος", the end of a mode and a
// close from outside. A close from outside while they run is taken by
// them; a display lost while they run starts them again, and they go on
// from where they stood, each step done once.
[[noreturn]] void shut_down() {
  end_begun = true;
  begin_close_steps();
  if (!state_written) {
    shutdown_state_write();
    state_written = true;
  }
  if (!clipboard_handed_over) {
    clipboard_handed_over = true;
    export_gui_clipboard();
  }
  close_graphics_window();
  final_persons_index();
  exit_program(0);
}

}  // namespace

void load_logo_pictures() {
  std::string folder = with_trailing_backslash(file_current_folder());
  if (!file_change_folder(folder + "Art\\")) run_time_error(3, "the Art folder cannot be entered");
  int x0 = load_position_x();
  int y0 = load_position_y();
  // The four pictures side by side in one row of the picture memory, each
  // starting on the column after the last one of the picture before it
  // ("sizex" is the width less one), so that none covers a column of its
  // neighbour.
  load_rux_picture("dezur_logo");
  int w = picture_attribute("dezur_logo", "sizex") + 1;
  duplicate_picture("dezur_logo", "dezur_logo_inv", x0 + w, y0);
  mirror_picture("dezur_logo_inv", "horizontaly");
  set_load_position(x0 + 2 * w, y0);
  load_picture("balloons.rux");
  int x1 = load_position_x();
  set_load_position(x1 + picture_attribute("balloons", "sizex") + 1, y0);
  load_picture("greenbtn.rux");
  if (!file_change_folder(folder)) run_time_error(3, "the program folder cannot be entered again");
}

void main_program(const std::vector<std::string>& words) {
  // Without a display the run ends here, before the program folder is
  // looked at: a start that shows nothing changes nothing.
  start_display();
  init_persons_index();
  program_folder_init();
  hold_program_folder();
  // What the writers of a run that did not end normally left half made goes
  // before this run writes anything; a run that ended normally left none,
  // so a folder of many persons is not listed at every start. The program
  // folder's own few names are looked through at every start: a run ended
  // while it wrote "boot" at its start left "boot" saying the run before
  // ended normally, and only the temporary file beside it tells. A packer
  // can be ended on its own while the run goes on, so its parts are looked
  // for at every start (the backup folder holds a few archives).
  // The sweep's listing of "Database" also finds what a cut creation or
  // delete left, for relist_cut_creation below.
  const bool ended_abnormally = clear_leftovers_at_start(note_database_name);
  remove_packer_leftovers();
  open_graphics_window(kWindowName, 640, 480, 0);
  write_elevation_manifest(kExecutableName);
  set_program_version(PROGRAM_VERSION);
  add_backup_folder("Financial");
  add_backup_folder("Database");
  // A close from outside (the window system's close, Alt+F4, a logout's
  // SIGTERM or SIGHUP, the display gone) ends the run as "Έξοδος" does, from
  // the start's boxes on: there this run's state is written first, as the
  // start would have written it, so that the end finds it as after any
  // start.
  set_close_from_outside([] {
    if (!end_begun) write_boot_state(1);
    shut_down();
  });
  startup_state_check();
  set_close_from_outside(shut_down);
  reset_pictures();
  reset_objects(0);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_keyboard_language("Greek");
  start_gui("default");
  load_logo_pictures();
  set_gui_parameter(1, 1);
  set_gui_parameter(4, 2);
  blit_picture_centred("dezur_logo");
  check_database_map();
  if (ended_abnormally) relist_cut_creation();
  // Today's celebrants, in every mode, before the words are read.
  load_name_days();
  show_todays_name_days();

  // The command-line words, in order, each tested against all three; a
  // mode ends the run after its one screen, and later words are not read.
  for (const std::string& word : words) {
    if (same_text(word, "delay")) delay_ms(10000);
    if (same_text(word, "holidays")) {
      holidays_mode();
      shut_down();
    }
    if (same_text(word, "pasxa")) {
      message_box("Pasxa", movable_feasts_text(), "OK", "", "");
      shut_down();
    }
  }
  normal_run();
  shut_down();
}

void load_custom_categories() {
  set_custom_field_count(0);
  // A line per category, 20 of them taken: a megabyte is far past any such
  // file, and a longer one, or a longer line than the file module's bound,
  // is read up to there.
  FileHandle file = file_open_read("custom_db.dat", {TEXT_LINE_BYTES, std::int64_t(1) << 20});
  if (!file) return;
  int count = 0;
  std::string line;
  while (file_read_line(file, line)) {
    split_fields(line);
    if (!same_text(field_text(1), "custom_db_category")) continue;
    // From the 21st category on each overwrites the 20th.
    if (count < 20) ++count;
    set_custom_category(count, field_text(2));
  }
  file_close(file);
  set_custom_field_count(count);
}

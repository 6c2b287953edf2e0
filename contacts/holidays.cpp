#include "contacts/holidays.h"

#include <string>

#include "contacts/program_folder.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "pictures/picture_loading.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

const char* const kAboutTitle = "Teldrum , version  v0.40";
const char* const kAboutPicture = "Art/author.jpg";
const char* const kDownloadPath = "/products/Downloads/teldrum/";

}  // namespace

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
  const std::string answer = message_box(" ",
                                         "Θα θέλατε να μεταφερθείτε στην κεντρική σελίδα του Teldrum για να "
                                         "ελέγξετε για πιθανή νέα έκδοση ?\nΗ έκδοση την οποία τρέχετε τώρα "
                                         "είναι η  v0.40"_cp,
                                         "YES/NO", "?", "");
  if (answer == "yes") open_in_browser(maker_page_address(kDownloadPath));
}

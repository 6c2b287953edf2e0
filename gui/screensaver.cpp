#include "gui/screensaver.h"

#include <cstdio>
#include <random>
#include <string>

#include "gui/start.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// A folder the saver must go into and cannot: the run cannot go on in a
// folder other than the one it expects.
void enter_or_stop(const std::string& folder) {
  if (file_change_folder(folder)) return;
  std::fprintf(stderr, "KavroGUI: cannot enter the folder %s\n", file_disk_name(folder).c_str());
  exit_program(2);
}

// Waits the checks of one place; true when the pointer moved away from the
// reference position or a key went down.
bool wait_for_user(int ref_x, int ref_y) {
  for (int check = 0; check < SCREENSAVER_CHECKS_PER_PLACE; ++check) {
    delay_ms(SCREENSAVER_CHECK_MS);
    if (mouse_x() != ref_x || mouse_y() != ref_y) return true;
    if (!poll_key().empty()) return true;
  }
  return false;
}

}  // namespace

void run_screensaver() {
  save_screen();
  const std::string folder = file_current_folder();
  enter_or_stop(resources_folder());
  const int load_x = load_position_x(), load_y = load_position_y();
  set_load_position(load_x + SCREENSAVER_LOAD_OFFSET_X, load_y + SCREENSAVER_LOAD_OFFSET_Y);
  set_mouse_cursor("ARROW");
  load_rux_picture("velmo");

  const int pointer_x = mouse_x(), pointer_y = mouse_y();
  set_mouse_position(window_width(), window_height());
  const int ref_x = mouse_x(), ref_y = mouse_y();
  clear_window();
  std::mt19937 random(tick_count());
  std::uniform_real_distribution<double> unit(0.0, 1.0);

  const Colour black = make_colour(0, 0, 0);
  int x = 0, y = 0;
  for (bool first = true;; first = false) {
    const int w = picture_attribute("velmo", "sizex"), h = picture_attribute("velmo", "sizey");
    if (!first) fill_rectangle(x, y, x + w + 2, y + h + 2, black, black);
    x = int(unit(random) * double(window_width() - w));
    y = int(unit(random) * double(window_height() - h));
    draw_picture("velmo", x, y);
    if (wait_for_user(ref_x, ref_y)) break;
  }

  set_current_cursor_file("");
  apply_cursor_file(cursor_file_for_name("ARROW"));
  set_mouse_position(pointer_x, pointer_y);
  unload_picture("velmo");
  set_load_position(load_x, load_y);
  enter_or_stop(folder);
  restore_screen();
}

void disable_system_screensaver() { set_system_screensaver_active(false); }

void enable_system_screensaver() { set_system_screensaver_active(true); }

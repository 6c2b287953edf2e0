#include "contacts/program.h"

#include "host/process_exit.h"
#include "platform/kavrounit.h"

namespace {

const char* const kWindowName = "Teldrum";
const char* const kExecutableName = "Teldrum.exe";

// The normal run: until the main menu exists, the window waits for the user
// to close it or press ESCAPE.
void normal_run() {
  set_text_cursor(0, window_height() / 2 - 10);
  set_text_colour(make_colour(255, 255, 255));
  print_centered("Teldrum v0.40");
  for (;;) {
    if (pump_step_nonblocking()) {
      if (last_key_down_slot() == 27) return;
      continue;
    }
    delay_ms(1);
  }
}

[[noreturn]] void shut_down() {
  close_graphics_window();
  host::end_program(0);
}

}  // namespace

void main_program(const std::vector<std::string>& words) {
  open_graphics_window(kWindowName, 640, 480, 0);
  write_elevation_manifest(kExecutableName);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_keyboard_language("Greek");

  // The command-line words, in order.
  for (const std::string& word : words) {
    if (same_text(word, "delay")) delay_ms(10000);
    if (same_text(word, "holidays")) shut_down();
    if (same_text(word, "pasxa")) shut_down();
  }
  normal_run();
  shut_down();
}

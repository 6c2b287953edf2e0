// One text box in the real window, edited through the event turn: the
// program waits until the box holds a text, then prints the box's VALUE as
// code page 1253 bytes in hexadecimal ("value 6a 6b ...") and ends.
//
//   editor_demo [SECONDS]   gives up after SECONDS (default 30) with exit 1
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "host/clock.h"
#include "platform/kavrounit.h"

int main(int argc, char** argv) {
  set_program_name("editor_demo");
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  open_graphics_window("editor_demo", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  load_colours();
  set_keyboard_language("Greek");
  set_keyboard_field_mode(true);
  set_gui_parameter(1, 1);
  set_gui_parameter(4, 2);
  set_screensaver_time(0xFFFFFFFFu);  // no resources folder here: no screen saver
  reset_objects(0);
  create_object("name", "TEXTBOX", "", "", "", "", 100, 100, 300, 0);
  fill_rectangle(100, 100, 300, 100 + text_height("A") + 8, gui_colour(6), gui_colour(7));
  refresh_window();
  std::printf("ready\n");
  std::fflush(stdout);
  const std::uint64_t end = host::now_ms() + std::uint64_t(seconds) * 1000;
  while (object_value("name").empty() && host::now_ms() < end) gui_event_turn();
  const std::string v = object_value("name");
  std::printf("value");
  for (unsigned char c : v) std::printf(" %02x", c);
  std::printf("\n");
  close_graphics_window();
  return v.empty() ? 1 : 0;
}

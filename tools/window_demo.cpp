// Draws shapes and Greek text through kavrounit in the real window, saves
// the window's picture as a PNG and keeps the window up until it is closed
// (or the given number of seconds has passed).
//
//   window_demo draw OUT.png [SECONDS]
//   window_demo compare A.png B.png [W H]   exit 0 when the W x H areas match
//                                          (default 640 x 480)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

int compare(const char* a, const char* b, int w, int h) {
  host::Surface x, y;
  if (!host::headless::load_png(a, x) || !host::headless::load_png(b, y)) {
    std::fprintf(stderr, "window_demo: cannot read %s or %s\n", a, b);
    return 2;
  }
  if (x.width < w || x.height < h || y.width < w || y.height < h) {
    std::fprintf(stderr, "window_demo: pictures smaller than %d x %d\n", w, h);
    return 2;
  }
  int differ = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) differ += x.get(i, j) != y.get(i, j);
  for (int j = 0, shown = 0; j < h && differ && shown < 8; ++j)
    for (int i = 0; i < w && shown < 8; ++i)
      if (x.get(i, j) != y.get(i, j)) {
        std::printf("window_demo: (%d, %d) %06X against %06X\n", i, j, x.get(i, j), y.get(i, j));
        ++shown;
      }
  std::printf("window_demo: %d of %d pixels differ\n", differ, w * h);
  return differ == 0 ? 0 : 1;
}

void draw_scene() {
  set_background_colour(make_colour(24, 40, 72));
  clear_window();
  fill_rectangle(20, 20, 300, 200, make_colour(255, 255, 255), make_colour(40, 120, 200));
  set_line_style(1, 1, 1);
  for (int i = 0; i < 10; ++i) draw_line(320, 20 + i * 8, 620, 200 - i * 8, make_colour(250, 200, 40));
  set_line_style(5, 5, 5);
  draw_line(330, 230, 600, 300, make_colour(255, 80, 80));
  set_line_style(1, 1, 1);
  draw_circle(160, 330, 80, make_colour(120, 255, 120));
  draw_rectangle(300, 320, 620, 460, make_colour(200, 200, 255));
  for (int i = 0; i < 100; ++i) put_pixel(310 + i * 3, 440, make_colour(255, 255, 0));
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(make_colour(255, 255, 255));
  set_text_cursor(320, 330);
  // "Kalimera kosme!" and the alphabet, in code page 1253
  print_line("Καλημέρα κόσμε!"_cp);
  print_line("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"_cp);
  print_line("αβγδεζηθικλμνξοπρσςτυφχψω"_cp);
  set_background_mode("OPAQUE");
  set_background_colour(make_colour(0, 0, 0));
  print_line("Teldrum 0.40");
  set_background_mode("TRANSPARENT");
  set_font("arial", "greek", 22, 700, 0, 0);
  set_text_cursor(40, 90);
  print_line("Τελδρούμ"_cp);
}

}  // namespace

int main(int argc, char** argv) {
  set_program_name("window_demo");
  if (argc >= 4 && std::string(argv[1]) == "compare")
    return compare(argv[2], argv[3], argc >= 6 ? std::atoi(argv[4]) : 640, argc >= 6 ? std::atoi(argv[5]) : 480);
  if (argc < 3 || std::string(argv[1]) != "draw") {
    std::fprintf(stderr, "usage: window_demo draw OUT.png [SECONDS] | compare A.png B.png\n");
    return 2;
  }
  int seconds = argc >= 4 ? std::atoi(argv[3]) : 10;
  open_graphics_window("window_demo", 640, 480, 0);
  draw_scene();
  host::present();
  if (!host::headless::save_png(host::framebuffer(), argv[2])) return 2;
  std::printf("window_demo: drawn\n");
  std::fflush(stdout);
  // Serve the window until it is closed or the time is up.
  std::uint64_t end = host::now_ms() + static_cast<std::uint64_t>(seconds) * 1000;
  while (host::now_ms() < end) {
    while (pump_step_nonblocking()) {
    }
    host::sleep_ms(10);
  }
  close_graphics_window();
  host::end_program(0);
}

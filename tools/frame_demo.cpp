// Starts the toolkit with the default skin in the real window, draws a
// framed main window with a few skin controls on it, saves the window's
// picture and keeps the window up for a while.
//
//   frame_demo draw PROGRAM_FOLDER OUT.png [SECONDS]
//   frame_demo check SHOT.png FB.png    exit 0 when the screenshot shows the
//                                       frame, shaped, as the picture has it
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/frame.h"
#include "gui/start.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_queries.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

const Colour kDesk = 0x00FF00FF;  // what the framebuffer holds outside the frame

// The caption button as the toolkit's painter draws it: the main piece's
// first column stretched, then the two ends.
void caption_button(const std::string& caption, int v, int x1, int y1, int x2) {
  const bool light = v == 3;
  const std::string l = light ? "btncleftlight" : "btncleft", m = light ? "btncmainlight" : "btncmain",
                    r = light ? "btncrightlight" : "btncright";
  int L = picture_attribute(l, "SIZEX"), H = picture_attribute(m, "SIZEY") + 1;
  for (int i = 1; i <= H; ++i)
    draw_line(x1 + L, y1 + i, x2 - L + 1, y1 + i,
              get_picture_memory_pixel(picture_attribute(m, "X") + 1, picture_attribute(m, "Y") + i));
  draw_picture(l, x1, y1);
  draw_picture(r, x2 - L, y1);
  Colour old = text_colour();
  set_text_colour(light ? 0 : gui_colour(v == 2 ? 17 : v == 4 ? 18 : 16));
  int off = x2 - x1 - text_width(caption);
  off = off > 0 ? off / 2 : 0;
  draw_text_at(x1 + off + (light ? 1 : 0), y1 + 2, caption);
  set_text_colour(old);
}

void draw_scene() {
  fill_window(kDesk);
  set_font("arial", "greek", 15, 0, 0, 0);
  draw_window("Teldrum , version  v0.40", 1, 0, 0, 639, 479);
  // Buttons in their four looks, "Find", "New", "Open", "Exit".
  const char* captions[] = {"Αναζήτηση"_cp, "Νέος"_cp, "Ανοίγμα"_cp, "Εξοδος"_cp};
  for (int i = 0; i < 4; ++i) {
    int w = std::max(44, text_width(captions[i]) + 20);
    caption_button(captions[i], i + 1, 40, 60 + i * 34, 40 + w);
  }
  // Check boxes off, hover, on.
  set_text_colour(gui_colour(10));
  for (int i = 0; i < 3; ++i) {
    draw_picture("chks" + std::to_string(i + 1), 200, 62 + i * 28);
    draw_text_at(226, 62 + i * 28, i == 2 ? "Πανηγυρίζω"_cp : "Επιλογή"_cp);
  }
  for (int i = 0; i < 3; ++i) {
    fill_picture_box("btns" + std::to_string(i + 1), 200 + i * 30, 160, 0);
    draw_picture("btns" + std::to_string(i + 1), 200 + i * 30, 160);
  }
  for (int i = 0; i < 4; ++i) draw_picture(std::string("wnd") + (i == 0 ? "dn" : i == 1 ? "up" : i == 2 ? "lt" : "rt"), 300 + i * 22, 163);
  // A text box with its text, as the toolkit's text box draws it.
  set_line_style(2, 2, 2);
  fill_rectangle(40, 210, 300, 210 + 8 + text_height("A"), gui_colour(7), gui_colour(7));
  draw_rectangle(40, 210, 300, 210 + 8 + text_height("A"), gui_colour(6));
  set_line_style(1, 1, 1);
  set_text_colour(gui_colour(8));
  draw_text_at(44, 214, "Κωνσταντίνος"_cp);
  // Modifier row on black, as the editors show it.
  fill_rectangle(40, 250, 300, 272, 0, 0);
  int x = 50;
  for (const char* p : {"guicontrol", "guiplus", "guialt", "guiplus", "guishift", "guiplus", "guiuppercase", "guilowercase"}) {
    draw_picture(p, x, 253);
    x += picture_attribute(p, "SIZEX") + 3;
  }
  // An inactive window inside.
  draw_window("Ανενήργο παράθυρο"_cp, 0, 330, 230, 280, 170);
  draw_picture("uk", 560, 440);
  draw_language_flag("greek");
}

host::Surface load(const char* path) {
  host::Surface s;
  if (!host::headless::load_png(path, s)) {
    std::fprintf(stderr, "frame_demo: cannot read %s\n", path);
    std::exit(2);
  }
  return s;
}

// The screenshot must show the framebuffer inside the frame, the desktop
// (not the framebuffer's fill) at the cut corners, and the controls.
int check(const char* shot_path, const char* fb_path) {
  host::Surface shot = load(shot_path), fb = load(fb_path);
  int failures = 0;
  auto expect = [&](bool ok, const char* what, int x, int y) {
    if (!ok) {
      std::fprintf(stderr, "frame_demo: %s at (%d, %d): shot %06X, picture %06X\n", what, x, y, shot.get(x, y) & 0xFFFFFF,
                   fb.get(x, y) & 0xFFFFFF);
      ++failures;
    }
  };
  // Corners outside the outline show the desktop.
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {639, 0}, {638, 1}, {0, 240}, {320, 0}})
    expect(fb.get(x, y) == kDesk && shot.get(x, y) != kDesk, "not cut away", x, y);
  // Inside the outline the screen shows the picture: title, borders, client, controls.
  for (auto [x, y] : {std::pair{10, 10}, {320, 12}, {2, 240}, {637, 240}, {320, 477}, {4, 476}, {634, 476},
                      {320, 240}, {618, 14}, {590, 14}, {565, 14}})
    expect(shot.get(x, y) == fb.get(x, y), "differs", x, y);
  // The close control is red, the title bar blue, the border dark.
  Colour c = fb.get(610, 12);
  expect((c & 0xFF) > 150 && ((c >> 16) & 0xFF) < 120, "close control not red", 610, 12);
  c = fb.get(300, 14);
  expect(((c >> 16) & 0xFF) > (c & 0xFF) + 60, "title bar not blue", 300, 14);
  std::printf("frame_demo: %d failures\n", failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_name("frame_demo");
  if (argc >= 4 && std::string(argv[1]) == "check") return check(argv[2], argv[3]);
  if (argc < 4 || std::string(argv[1]) != "draw") {
    std::fprintf(stderr, "usage: frame_demo draw PROGRAM_FOLDER OUT.png [SECONDS] | check SHOT.png FB.png\n");
    return 2;
  }
  int seconds = argc >= 5 ? std::atoi(argv[4]) : 10;
  std::string out = argv[3];
  if (!out.empty() && out[0] != '/') out = host::current_folder() + "/" + out;
  if (!host::change_folder(argv[2])) {
    std::fprintf(stderr, "frame_demo: no folder %s\n", argv[2]);
    return 2;
  }
  open_graphics_window("frame_demo", 640, 480, 0);
  start_gui("default");
  draw_scene();
  host::present();
  if (!host::headless::save_png(host::framebuffer(), out)) return 2;
  std::printf("frame_demo: drawn\n");
  std::fflush(stdout);
  std::uint64_t end = host::now_ms() + static_cast<std::uint64_t>(seconds) * 1000;
  while (host::now_ms() < end) {
    while (pump_step_nonblocking()) {
    }
    host::present();
    host::sleep_ms(10);
  }
  close_graphics_window();
  host::end_program(0);
}

// Shows a Greek question box in the real window and reports its answer.
//
//   msgbox_demo show BOX.png LAYOUT.txt
//       opens the window, draws a scene, shows a YES/NO/CANCEL question box
//       with a Greek caption and text; when the box is first drawn the
//       window's picture goes to BOX.png, the box's layout to LAYOUT.txt
//       (frame, title, text and button rectangles, one per line as
//       "name left top right bottom") and "shown" to standard output. After
//       the answer it prints "answer WORD", whether the window's picture came
//       back ("restored yes|no") and whether the redraw flag was set
//       ("redraw yes|no").
//   msgbox_demo check SHOT.png BOX.png LAYOUT.txt
//       exit 0 when the screenshot's 640 x 480 window area equals BOX.png and
//       the box in the screenshot has its navy title bar, two lines of dark
//       text and a dark caption on every button.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/display.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

// "Attention" and "Do you want to keep the changes?\nThey will be written now."
const char* const kCaption = "Προσοχή"_cp;
const char* const kText =
    "Θέλετε να κρατήσετε τις αλλαγές;\nΘα γραφούν τώρα."_cp;

void draw_scene() {
  set_background_colour(make_colour(24, 40, 72));
  clear_window();
  fill_rectangle(20, 20, 620, 460, make_colour(255, 255, 255), make_colour(40, 120, 200));
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(make_colour(255, 255, 255));
  set_text_cursor(30, 30);
  print_line("Τελδρούμ"_cp);
}

void write_rect(std::ofstream& f, const char* name, const host::Rect& r) {
  f << name << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
}

int show(const char* png, const char* layout_path) {
  open_graphics_window("msgbox_demo", 640, 480, 0);
  draw_scene();
  host::present();
  host::Surface before = host::framebuffer();
  redraw_requested();
  bool saved = false;
  set_message_box_drawn_hook([&] {
    if (saved) return;
    saved = true;
    unsigned type = message_box_buttons_bits("YES/NO/CANCEL") + message_box_icon_bits("?");
    MessageBoxLayout L = message_box_layout(kCaption, kText, type, 640, 480);
    std::ofstream f(layout_path);
    write_rect(f, "frame", L.frame);
    write_rect(f, "title", L.title);
    write_rect(f, "text", L.text);
    for (int i = 0; i < L.button_count; ++i) write_rect(f, ("button" + std::to_string(i)).c_str(), L.buttons[i]);
    f.close();
    if (!host::headless::save_png(host::framebuffer(), png)) std::fprintf(stderr, "msgbox_demo: cannot write %s\n", png);
    std::printf("shown\n");
    std::fflush(stdout);
  });
  std::string answer = message_box(kCaption, kText, "YES/NO/CANCEL", "?", "");
  bool redraw = redraw_requested();
  bool restored = host::framebuffer().pixels == before.pixels;
  std::printf("answer %s\nrestored %s\nredraw %s\n", answer.c_str(), restored ? "yes" : "no", redraw ? "yes" : "no");
  std::fflush(stdout);
  close_graphics_window();
  host::end_program(0);
}

bool read_layout(const char* path, std::map<std::string, host::Rect>& rects) {
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string name;
    host::Rect r;
    if (in >> name >> r.left >> r.top >> r.right >> r.bottom) rects[name] = r;
  }
  return rects.count("frame") && rects.count("title") && rects.count("text");
}

int dark_pixels(const host::Surface& s, const host::Rect& r, int y_from, int y_to) {
  int n = 0;
  for (int y = y_from; y < y_to; ++y)
    for (int x = r.left; x < r.right; ++x) {
      host::Colour c = s.get(x, y);
      if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) ++n;
    }
  return n;
}

int check(const char* shot_path, const char* box_path, const char* layout_path) {
  host::Surface shot, box;
  std::map<std::string, host::Rect> rects;
  if (!host::headless::load_png(shot_path, shot) || !host::headless::load_png(box_path, box) ||
      !read_layout(layout_path, rects)) {
    std::fprintf(stderr, "msgbox_demo: cannot read %s, %s or %s\n", shot_path, box_path, layout_path);
    return 2;
  }
  if (shot.width < 640 || shot.height < 480 || box.width != 640 || box.height != 480) {
    std::fprintf(stderr, "msgbox_demo: pictures of the wrong size\n");
    return 2;
  }
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differ += shot.get(x, y) != box.get(x, y);
  std::printf("msgbox_demo: %d of %d window pixels differ from the box's picture\n", differ, 640 * 480);
  int failures = differ != 0;

  const host::Rect& t = rects["title"];
  int navy = 0;
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.right; ++x) navy += shot.get(x, y) == 0x800000;
  int title_area = (t.right - t.left) * (t.bottom - t.top);
  std::printf("msgbox_demo: title bar %d of %d pixels navy\n", navy, title_area);
  failures += navy * 2 < title_area;

  const host::Rect& tx = rects["text"];
  int mid = (tx.top + tx.bottom) / 2;
  int line1 = dark_pixels(shot, tx, tx.top, mid), line2 = dark_pixels(shot, tx, mid, tx.bottom);
  std::printf("msgbox_demo: text lines have %d and %d dark pixels\n", line1, line2);
  failures += line1 < 40 || line2 < 40;

  for (int i = 0; i < 3; ++i) {
    auto it = rects.find("button" + std::to_string(i));
    if (it == rects.end()) {
      ++failures;
      continue;
    }
    const host::Rect& b = it->second;
    host::Rect inner = {b.left + 5, b.top, b.right - 5, b.bottom};
    int dark = dark_pixels(shot, inner, b.top + 5, b.bottom - 5);
    std::printf("msgbox_demo: button %d caption has %d dark pixels\n", i, dark);
    failures += dark < 15;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_name("msgbox_demo");
  if (argc == 4 && std::string(argv[1]) == "show") return show(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "check") return check(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: msgbox_demo show BOX.png LAYOUT.txt | check SHOT.png BOX.png LAYOUT.txt\n");
  return 2;
}

// Starts the toolkit with the default skin, builds a screen holding one
// object of every kind, draws it with draw_all_objects, saves the window's
// picture and keeps the window up for a while.
//
//   objects_demo draw PROGRAM_FOLDER OUT.png [SECONDS]
//   objects_demo check SHOT.png FB.png   exit 0 when the screenshot shows the
//                                        picture inside the window's frame
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "pictures/picture_loading.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

// Empties the object list, then creates one object of each kind at fixed spots on a 640 x 480
// WINDOW. Widths of 0 leave the size to the object. A few objects get their VALUE set right after
// creation. The screen text names the checkboxes with text "1" as off and "3" as on.
void build_screen() {
  reset_objects(0);
  create_object("main_window", "WINDOW", "KavroGUI: one object of every kind", "", "", "", 0, 0, 639, 479);
  // "Comment" and "Label" in Greek
  create_object("comment", "COMMENT", "COMMENT: Σχόλιο"_cp, "", "", "", 24, 44, 0, 0);
  create_object("label", "LABEL", "LABEL, centred: Ετικέτα"_cp, "", "", "", -1, 64, -1, 0);
  create_object("text", "TEXTBOX", "A text box whose text is longer than the box itself", "", "", "", 24, 96, 264, 0);
  create_object("password", "TEXTBOX-PASSWORD", "secret", "", "", "", 24, 132, 264, 0);
  create_object("progress", "PROGRESSBAR", "65", "", "", "", 24, 168, 264, 0);
  create_object("colours", "DROPDOWN", "red,green,blue", "", "", "", 24, 208, 264, 0);
  set_object_property("colours", "VALUE", "2", 0);
  create_object("group", "BORDER", "Group", "", "", "", 300, 100, 612, 300);
  create_object("check off", "CHECKBOX", "1", "", "", "", 320, 120, 0, 0);
  create_object("check off text", "COMMENT", "CHECKBOX off", "", "", "", 346, 120, 0, 0);
  create_object("check on", "CHECKBOX", "3", "", "", "", 320, 148, 0, 0);
  create_object("check on text", "COMMENT", "CHECKBOX on", "", "", "", 346, 148, 0, 0);
  create_object("button", "BUTTON", "1", "", "", "", 480, 120, 0, 0);
  create_object("button on", "BUTTON", "3", "", "", "", 520, 120, 0, 0);
  create_object("ok", "BUTTONC", "OK", "", "", "", 320, 184, 0, 0);
  create_object("cancel", "BUTTONC", "Ακυρο"_cp, "", "", "", 380, 184, 0, 0);  // "Cancel"
  set_object_property("cancel", "VALUE", "3", 0);
  create_object("clicked", "BUTTONC", "Clicked", "", "", "", 460, 184, 0, 0);
  set_object_property("clicked", "VALUE", "4", 0);
  create_object("pair", "BUTTONRUX", "demo", "", "", "", 320, 228, 0, 0);
  create_object("pair text", "COMMENT", "BUTTONRUX", "", "", "", 350, 230, 0, 0);
  create_object("large check", "CHECKBOXL", "1", "", "", "", 480, 228, 0, 0);
  create_object("large button", "BUTTONL", "1", "", "", "", 520, 228, 0, 0);
  create_object("icon", "ICON", "Velmo(velmo)", "", "", "", 40, 260, 0, 0);
  create_object("layer", "LAYER", "1", "", "", "", 300, 320, 612, 440);
  create_object("data", "DATA", "kept", "", "", "", 0, 0, 0, 0);
  create_object("exit", "BUTTONC", "Εξοδος"_cp, "", "", "", 540, 430, 0, 0);  // "Exit"
  // Focus goes to the text box only after every object exists, so that draw_focus_frame in main
  // has an object to frame.
  toolkit_state().focused_object = find_object("text");
}

// Must run after start_gui has loaded the skin pieces btns1 and btns2, and before build_screen.
// The BUTTONRUX made with the text "demo" draws from the copies demo0 and demo1.
void load_demo_pictures() {
  // The picture pair of the BUTTONRUX: two skin pieces under new names.
  duplicate_picture("btns1", "demo0", 0, 0);
  duplicate_picture("btns2", "demo1", 0, 0);
  // When there is no Resources folder, the velmo picture is skipped without a message. Going back
  // up with ".." keeps later relative paths under the program folder.
  if (host::change_folder("Resources")) {
    load_rux_picture("velmo");
    host::change_folder("..");
  }
}

// A file that cannot be read ends the process with exit code 2, so check only ever compares fully
// loaded surfaces.
host::Surface load(const char* path) {
  host::Surface s;
  if (!host::headless::load_png(path, s)) {
    std::fprintf(stderr, "objects_demo: cannot read %s\n", path);
    std::exit(2);
  }
  return s;
}

// Inside the frame the screenshot shows the picture pixel for pixel; the
// window's cut corners are left out.
int check(const char* shot_path, const char* fb_path) {
  host::Surface shot = load(shot_path), fb = load(fb_path);
  int differ = 0;
  // The 8-pixel margin leaves out the frame's cut corners. The top byte is masked off on both
  // sides. That compares 624 x 464 = 289,536 pixels.
  for (int y = 8; y < 472; ++y)
    for (int x = 8; x < 632; ++x) differ += (shot.get(x, y) & 0xFFFFFF) != (fb.get(x, y) & 0xFFFFFF);
  std::printf("objects_demo: %d pixels differ\n", differ);
  return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_name("objects_demo");
  // Any arguments after FB.png are ignored.
  if (argc >= 4 && std::string(argv[1]) == "check") return check(argv[2], argv[3]);
  if (argc < 4 || std::string(argv[1]) != "draw") {
    std::fprintf(stderr, "usage: objects_demo draw PROGRAM_FOLDER OUT.png [SECONDS] | check SHOT.png FB.png\n");
    return 2;
  }
  // A SECONDS value that is not a number gives atoi 0. The wait loop is then skipped and the
  // window closes right after the picture is saved.
  const int seconds = argc >= 5 ? std::atoi(argv[4]) : 10;
  std::string out = argv[3];
  // The output path is made absolute before change_folder. Otherwise "out.png" would land in
  // PROGRAM_FOLDER instead of the folder the tool started in.
  if (!out.empty() && out[0] != '/') out = host::current_folder() + "/" + out;
  if (!host::change_folder(argv[2])) {
    std::fprintf(stderr, "objects_demo: no folder %s\n", argv[2]);
    return 2;
  }
  open_graphics_window("objects_demo", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  start_gui("default");
  load_demo_pictures();
  build_screen();
  // The focus frame is drawn over the objects. present must come before the framebuffer is saved
  // to disk.
  draw_all_objects();
  draw_focus_frame();
  host::present();
  if (!host::headless::save_png(host::framebuffer(), out)) return 2;
  std::printf("objects_demo: drawn\n");
  std::fflush(stdout);
  // The cast to 64 bits comes before the multiplication, so a large seconds value cannot overflow
  // int.
  const std::uint64_t end = host::now_ms() + static_cast<std::uint64_t>(seconds) * 1000;
  while (host::now_ms() < end) {
    // Drains every pending message, then presents, so redraws made by the handlers reach the
    // screen.
    while (pump_step_nonblocking()) {
    }
    host::present();
    host::sleep_ms(10);
  }
  close_graphics_window();
  host::end_program(0);
}

/*
 * Runs the toolkit's control centre: guicenter_main opens a window no larger than the hit map,
 * starts the toolkit and runs control_center_dialog until Exit. build_control_center_dialog
 * rebuilds the whole screen, showing g_skin and toolkit parameters 1 to 4 in text boxes beside
 * their comments, with four buttons below. On each event turn the loop reads the button values,
 * and Version and OK clear the screen, act, then rebuild the dialog.
 */
#include "guicenter/control_center.h"

#include <string>

#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "pictures/picture_table.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

// The skin start_gui returned last, shown in the skin box and returned by current_skin.
std::string g_skin;

// The window must stay within the hit map of the toolkit.
constexpr int kHitMapWidth = 2048;
constexpr int kHitMapHeight = 1068;

// Creates an object placed right of the previous one (a text box beside its
// comment) or below it.
void create(const std::string& name, const std::string& type, const std::string& value, int x1, int y1,
            int x2 = 0) {
  create_object(name, type, value, "no", "", "", x1, y1, x2, 0);
}

}  // namespace

// left returns the x of the comment column, 30 past the window frame's left edge; the loop passes
// it back on each rebuild.
void build_control_center_dialog(int& left) {
  // Width samples: Latin X and Greek Chi, as the dialog always measured them.
  int skin_width = text_width("XXXXΧΧΧΧXXXXXXXXXXXX"_cp);
  int number_width = text_width("XXXXΧΧΧΧX"_cp);
  left = scale_to_window_width(1, 5) + 30;
  reset_objects(0);
  set_comment_colour(make_colour(0, 0, 0), "comment");
  clear_window();
  // "KavroGUI control center " (final blank)
  create("window1", "window", "Κέντρο ελέγχου KavroGUI "_cp,
         scale_to_window_width(1, 5), 200, scale_to_window_width(4, 5));
  set_object_property("window1", "Y2", "", 550);
  draw_all_objects();
  // The frame is drawn once, then taken out of the object table before the controls are created.
  delete_object("window1", "name");

  auto box_right = [](const char* comment, const char* box, const std::string& value, int width) {
    create(box, "textbox", value, object_x2(comment) + 10, object_y1(comment), object_x2(comment) + width);
  };
  // Each comment goes at left, 10 below the text box before it, so the rows stack in creation
  // order.
  auto comment_below = [&](const char* previous, const char* name, const char* text) {
    create(name, "comment", text, left, object_y2(previous) + 10);
  };
  create("thecomment", "comment", "Περίβλημα : "_cp, left, 250);  // "Skin : "
  box_right("thecomment", "skin", g_skin, skin_width);
  // "Typing cursor speed : "
  comment_below("skin", "speedcomment",
                "Ταχύτητα cursor πληκτρολόγησης : "_cp);
  // Parameters 3, 2, 1 and 4 fill the boxes from top to bottom.
  box_right("speedcomment", "type_cursor_speed", int_to_text(get_gui_parameter(3)), number_width);
  // "Typing speed of special keys: "
  comment_below("type_cursor_speed", "speed4comment",
                "Ταχύτητα πληκτρολόγησης ειδικών κουμπιών: "_cp);
  box_right("speed4comment", "special_key_speed", int_to_text(get_gui_parameter(2)), number_width);
  // "Typing speed : "
  comment_below("special_key_speed", "speed2comment",
                "Ταχύτητα πληκτρολόγησης : "_cp);
  box_right("speed2comment", "type_speed", int_to_text(get_gui_parameter(1)), number_width);
  comment_below("type_speed", "speed3comment", "CPU time : ");
  box_right("speed3comment", "cpu_speed", int_to_text(get_gui_parameter(4)), number_width);
  create("version", "buttonc", "Έκδοση"_cp, left, object_y2("cpu_speed") + 10);  // "Version"
  create("ok", "buttonc", "OK", left, object_y2("version") + 10);
  create("default", "buttonc", "Προεπιλογή"_cp, object_x2("ok") + 10,
         object_y1("ok"));  // "Default"
  create("exit", "buttonc", "Έξοδος"_cp, object_x2("default") + 10,
         object_y1("default"));  // "Exit"
  draw_all_objects();
}

const std::string& current_skin() { return g_skin; }

void show_versions() {
  set_text_cursor(1, window_height() / 2 - 50);
  print_centered("ZiderArez Version : " + platform_version());
  print_centered("RUXUnit Version : " + picture_library_version());
  print_centered("KavroGUI Version : " + gui_version());
}

void draw_left_strip() {
  fill_rectangle(0, 0, 60, window_height(), make_colour(23, 23, 23), make_colour(123, 123, 123));
}

void draw_bottom_strip() {
  fill_rectangle(0, window_height() - 40, window_width(), window_height(), make_colour(23, 23, 23),
                 make_colour(123, 123, 123));
}

void control_center_dialog() {
  int left = 0;
  build_control_center_dialog(left);
  for (;;) {
    gui_event_turn();
    if (object_value("version") == "4") {
      clear_window();
      show_versions();
      wait_key();
      // clear_window wiped the dialog, so it is built again after the key.
      build_control_center_dialog(left);
    }
    if (object_value("ok") == "4") {
      reset_pictures();
      clear_window();
      set_text_cursor(1, window_height() / 2);
      std::string typed = object_value("skin");
      print_centered("Loading " + typed);
      // The skin box's text goes to start_gui, and g_skin keeps what start_gui returns, which is
      // what the box shows after the rebuild.
      g_skin = start_gui(typed);
      build_control_center_dialog(left);
    }
    // Exit is checked last, so Version and OK act first when set in the same turn.
    if (object_value("exit") == "4") return;
  }
}

void start_control_center_toolkit() {
  // An empty name leaves the choice of skin to start_gui.
  g_skin = start_gui("");
  // The font is set before the dialog is built, so the width samples are measured in it.
  set_font("arial", "greek", 15, 0, 0, 0);
  set_keyboard_language("Greek");
}

void guicenter_main() {
  start_display();
  int width = 0, height = 0;
  // A screen larger than the toolkit's hit map gets a window of the map's size.
  if (system_screen_width() + 1 > kHitMapWidth) width = kHitMapWidth;
  if (system_screen_height() + 1 > kHitMapHeight) height = kHitMapHeight;
  open_graphics_window("editor", width, height, 0);
  start_control_center_toolkit();
  control_center_dialog();
  close_graphics_window();
  exit_program(0);
}

// A stand-in for the text-entry editors until they are built: a modal
// single-line edit that appends typed letters, digits and the blank,
// removes the last character on BACKSPACE, ends on ENTER or TAB (keeping
// the text) or ESCAPE (giving the old text back), and ends like ENTER on a
// left click outside the field. Keys take the keyboard language (Greek
// letters by key_name) and the case of Caps Lock, as key names do.
#include <string>

#include "gui/event_turn.h"
#include "gui/start.h"

std::string read_keyboard_field(const std::string& text, int width, bool masked) {
  const int x1 = text_cursor_x(), y1 = text_cursor_y();
  const int x2 = x1 + width - text_width("A"), y2 = y1 + text_height("A");
  std::string field = text;
  auto redraw = [&] {
    fill_rectangle(x1, y1, x2, y2, gui_colour(7), gui_colour(7));
    set_text_colour(gui_colour(8));
    draw_text_at(x1, y1, masked ? std::string(field.size(), '*') : field);
  };
  const Colour old_colour = text_colour();
  reset_mouse_buttons();
  read_mouse_button(1);  // the click that opened the box is used up
  redraw();
  std::string result;
  for (;;) {
    const std::string key = poll_key();
    if (same_text(key, "ENTER") || same_text(key, "TAB")) {
      result = field;
      break;
    }
    if (same_text(key, "ESCAPE")) {
      result = text;
      break;
    }
    if (same_text(key, "BACKSPACE")) {
      if (!field.empty()) field.pop_back();
      redraw();
    } else if (key.size() == 1) {
      field += key;
      redraw();
    }
    if (read_mouse_button(1) == 1) {
      const int mx = mouse_x(), my = mouse_y();
      if (mx < x1 || mx > x2 || my < y1 || my > y2) {
        result = field;
        break;
      }
    }
    const int sleep = get_gui_parameter(1);
    delay_ms(sleep > 0 ? sleep : 1);
  }
  set_text_colour(old_colour);
  return result;
}

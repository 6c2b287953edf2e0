/*
 * Runs a modal list menu over a saved copy of the screen. The box is drawn first; then a loop
 * polls the pointer, the arrow keys, ESCAPE, ENTER, space and mouse button 1 until one of them
 * ends it. The saved screen is put back before the function returns. The highlight follows the
 * pointer only when the pointer moves, so keys can move it while the pointer stands still.
 */
#include "gui/popup.h"

#include <algorithm>

#include "gui/start.h"
#include "platform/kavrounit.h"

namespace {

constexpr Colour BLACK = 0x000000;

std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

void show_arrow() { apply_cursor_file(cursor_file_for_name("ARROW")); }

}  // namespace

int popup_list_menu(int x, int y, int count, const std::vector<std::string>& items) {
  // count is cut to the item list's length and to POPUP_MAX_ITEMS, and a negative count becomes 0.
  count = std::clamp(count, 0, std::min<int>(POPUP_MAX_ITEMS, static_cast<int>(items.size())));

  int width = 0;
  for (int i = 0; i < count; ++i) width = std::max(width, text_width(items[i]));
  show_arrow();
  save_screen();

  // Rows are one text line tall, and at least 1 pixel, so the row arithmetic never divides by
  // zero.
  const int row = std::max(1, text_height("A"));
  const int box_width = width + 4;
  const Colour old_text_colour = text_colour();
  set_text_colour(BLACK);

  if (x < 0) x = 10;
  else if (window_width() < x + box_width + 4) x = window_width() - box_width - 14;
  if (y < 0) y = 10;
  else if (window_height() < y + row * count) y = window_height() - row * count - 14;

  const int x1 = x, y1 = y, x2 = x + box_width + 4, y2 = y + row * count;
  fill_rectangle(x1, y1, x2, y2, gui_colour(3), gui_colour(1));
  for (int i = 1; i <= count; ++i) draw_text_at(x1 + 2, y1 + (i - 1) * row, items[i - 1]);

  auto draw_row = [&](int r, bool lit) {
    if (r < 1 || r > count) return;
    const Colour back = gui_colour(lit ? 5 : 1);
    fill_rectangle(x1 + 1, y1 + (r - 1) * row + 1, x2 - 1, y1 + r * row - 1, back, back);
    set_text_colour(lit ? gui_colour(16) : BLACK);
    draw_text_at(x1 + 2, y1 + (r - 1) * row, items[r - 1]);
    set_text_colour(BLACK);
  };

  int highlighted = -1, previous = -1;
  bool first = true, chosen = false;
  int seen_x = 0, seen_y = 0;
  while (!chosen) {
    const int mx = mouse_x(), my = mouse_y();
    if (first || mx != seen_x || my != seen_y) {
      // The pointer's row: y1 100, row 16 and the pointer at 135 give 35/16+1 = 3. Above the box
      // gives -1, and below the last row a number beyond count, which draw_row ignores.
      highlighted = (my < y1) ? -1 : (my - y1) / row + 1;
      seen_x = mx;
      seen_y = my;
      first = false;
    }
    delay_ms(get_gui_parameter(1));

    const std::string key = upper_ascii(poll_key());
    if (key == "UP ARROW") {
      // Up and down wrap around the ends of 1..count.
      if (--highlighted < 1) highlighted = count;
      delay_ms(70);
    } else if (key == "DOWN ARROW") {
      if (++highlighted > count) highlighted = 1;
      delay_ms(70);
    } else if (key == "ESCAPE") {
      highlighted = 0;
      chosen = true;
    } else if (key == "ENTER" || key == " ") {
      chosen = true;
    }

    // Only a change repaints: the old row gets its normal colours back and the new one is lit.
    // Rows outside 1..count are skipped.
    if (highlighted != previous) {
      draw_row(previous, false);
      draw_row(highlighted, true);
    }

    if (read_mouse_button(1) == 1) {
      // The row under the press, wherever the pointer stood at the last
      // look: a press that comes with its own motion chooses where it is.
      const int px = mouse_x(), py = mouse_y();
      // The inside test is strict, so a press on the box's outline counts as outside and gives 0.
      if (px <= x1 || px >= x2 || py <= y1 || py >= y2) highlighted = 0;
      else highlighted = std::clamp((py - y1) / row + 1, 1, count);
      chosen = true;
    }
    previous = highlighted;
  }

  // The saved screen comes back first; then button 1 is read and the buttons are reset after the
  // press that closed the menu.
  restore_screen();
  read_mouse_button(1);
  reset_mouse_buttons();
  set_text_colour(old_text_colour);
  show_arrow();
  return highlighted;
}

// Polls once every GUI parameter 1 milliseconds, so the repeats of a held key are read and dropped
// until a different key, or none, comes.
void drain_key_repeats(const std::string& name) {
  std::string k = name;
  do {
    k = poll_key();
    delay_ms(get_gui_parameter(1));
  } while (k == name);
}

#include "gui/editors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "gui/bottom_pictures.h"
#include "gui/event_turn.h"
#include "gui/popup.h"
#include "gui/start.h"
#include "gui/text_memory.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_queries.h"
#include "platform/cp_text.h"

namespace {

constexpr Colour BLACK = 0x000000;
constexpr int VK_SHIFT_CODE = 16, VK_CONTROL_CODE = 17, VK_ALT_CODE = 18;
constexpr int VK_BACKSPACE_CODE = 8, VK_DELETE_CODE = 46, VK_F1_CODE = 112;
constexpr int VK_LEFT_CODE = 37, VK_RIGHT_CODE = 39, VK_HOME_CODE = 36, VK_END_CODE = 35;

// The module state shared by both editors and the view routines.
struct Editors {
  std::string clipboard;  // the editor clipboard copy
  int blink_period = 0, modifier_timeout = 0, poll_sleep = 0;
  bool text_changed = false;
  int cursor = 0;  // characters before the caret
  int first = 0, last = 0;
  int usable_width = 0;
  std::string field;
  bool masked = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The first x that no character or caret of the edited box may reach:
  // the inner side of the box's right frame line, set as an edit starts.
  // No limit before the first edit.
  int text_right = std::numeric_limits<int>::max();
};

Editors e;

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

int length_of(const std::string& s) { return static_cast<int>(s.size()); }

// The width of character i (1-based) as the field draws it.
int char_width(const std::string& text, int i) {
  if (e.masked) return text_width("*");
  return text_width(std::string_view(text).substr(i - 1, 1));
}

// Width of a text as the basic editor draws it (one star per character
// when masked).
int drawn_width(const std::string& text, bool masked) {
  return masked ? text_width(std::string(text.size(), '*')) : text_width(text);
}

void read_timings() {
  e.blink_period = get_gui_parameter(3);
  e.modifier_timeout = get_gui_parameter(2);
  e.poll_sleep = get_gui_parameter(1);
}

// The caret never stands on the box's frame or beyond it: past the last
// column inside the box it is drawn in that column.
void caret_line(int x, int y1, int y2, Colour c) {
  x = std::min(x, e.text_right - 1);
  draw_line(x, y1, x, y2, c);
}

// The right limit of the text of a box being edited. The text cursor stands
// 4 pixels in from the box's left edge and width is the box's X2 - X1; the
// frame's right line covers X2 - 1 and X2. A character is drawn only when
// it ends before X2 - 1, as the text-box painter measures what it shows.
int box_text_right(int x1, int width) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(x1) + width - 5, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The characters of the text, from its start, that drawn from x end before
// right (the whole text when it fits); measured character by character.
std::string_view fitting_part(std::string_view text, int x, int right) {
  std::int64_t end = x;
  size_t n = 0;
  while (n < text.size()) {
    end += text_width(text.substr(n, 1));
    if (end >= right) break;
    ++n;
  }
  return text.substr(0, n);
}

// Draws what of the text fits before the box's right limit.
void draw_text_fitting(int x, int y, std::string_view text) {
  const std::string_view shown = fitting_part(text, x, e.text_right);
  if (!shown.empty()) draw_text_at(x, y, shown);
}

// The right end of a field fill: the field rectangle, and inside the box
// everything a character may have covered.
int fill_right(int x2) {
  if (e.text_right == std::numeric_limits<int>::max()) return x2;
  return std::max(x2, e.text_right - 1);
}

// The blink of the caret on poll n of a wait: drawn on a multiple of the
// period, taken away half a period later. A period of 0 or below never
// blinks; a counter that wrapped to 0 counts as no poll, so a period above
// 255 never shows the caret.
void blink(int counter, int x, int y1, int y2) {
  const int p = e.blink_period;
  if (p <= 0 || counter == 0) return;
  if (counter % p == 0) caret_line(x, y1, y2, gui_colour(8));
  if (counter % p == p / 2) caret_line(x, y1, y2, gui_colour(7));
}

// Takes keys while they carry the given name (the repeats of a key just
// handled). The key that ends the wait is handed back, so that the caller
// can act on it instead of losing it ('' when none came).
std::string drain_repeats_keeping(const std::string& name) {
  std::string k;
  do {
    k = poll_key();
    delay_ms(e.poll_sleep);
  } while (k == name);
  return k;
}

// Whether the button reads pressed: a press noted earlier in the poll is
// taken (and its state consumed); otherwise the button is read, unless a
// press of the other button was noted, which must be read first.
bool pressed(int button, bool seen, bool other_seen) {
  if (seen) {
    read_mouse_button(button);
    return true;
  }
  if (other_seen) return false;
  return read_mouse_button(button) == 1;
}

// The editor's shortcut letter of a key: the Greek letters on the V, C
// and X keys stand for them.
std::string shortcut_letter(const std::string& key) {
  const std::string u = greek_upper_case(key);
  if (u == "Ω"_cp) return "V";
  if (u == "Ψ"_cp) return "C";
  if (u == "Χ"_cp) return "X";
  return key;
}

bool is_shortcut(const std::string& s) { return same_text(s, "X") || same_text(s, "C") || same_text(s, "V"); }

void toggle_language() {
  set_keyboard_language(upper_ascii(keyboard_language()) == "ENGLISH" ? "GREEK" : "ENGLISH");
  draw_language_flag(keyboard_language());
}

bool greek_language() { return upper_ascii(keyboard_language()) == "GREEK"; }

// The key text the modifier row may show: never a masked box's character.
std::string shown_key(const std::string& key) { return e.masked ? std::string() : key; }

// A text put in at the caret as it is, whatever it spells.
std::string insert_text(const std::string& text, const std::string& piece, int cursor) {
  const int c = std::clamp(cursor, 0, length_of(text));
  return text.substr(0, c) + piece + text.substr(c);
}

bool ends_edit(const std::string& key) {
  const std::string u = upper_ascii(key);
  return u == "TAB" || u == "ENTER" || u == "ESCAPE";
}

bool greek_letter_byte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c == 0xA2 || c == 0xB8 || c == 0xB9 || c == 0xBA || c == 0xBC || c == 0xBE || c == 0xBF) return true;
  return c >= 0xC0 && c <= 0xFE && c != 0xD2;
}

int picture_width(const char* name) { return picture_attribute(name, "sizex"); }

// The menu's effect on the text; clip is the clipboard it cuts and pastes
// through, to_system whether cut and copy also reach the system clipboard.
void run_context_menu(int x, int y, std::string& text, std::string& clip) {
  static const std::vector<std::string> items = {"cut",       "copy",  "paste",    "delete", "upcase",
                                                 "lowercase", "flip", "multiple", "VELMO"};
  switch (popup_list_menu(x, y, 9, items)) {
    case 1:
      if (!e.masked) {
        clip = text;
        copy_text_to_clipboard(clip);
      }
      text.clear();
      break;
    case 2:
      if (!e.masked) {
        clip = text;
        copy_text_to_clipboard(clip);
      }
      break;
    case 3: text = clip; break;
    case 4: text.clear(); break;
    case 5: text = greek_upper_case(text); break;
    case 6: text = gui_lower_case(text); break;
    case 7: std::reverse(text.begin(), text.end()); break;
    default: break;  // "multiple", "VELMO", ESCAPE and anything else
  }
  apply_cursor_file(cursor_file_for_name("TYPE"));
}

}  // namespace

// ---------------------------------------------------------------- key insertion

std::string apply_edit_key(const std::string& text, const std::string& key, int cursor) {
  e.text_changed = false;
  const int n = length_of(text);
  const bool backspace = same_text(key, "BACKSPACE"), del = same_text(key, "DELETE");
  if (cursor <= 0) {
    if (backspace) return text;
    if (del) {
      e.text_changed = true;
      return n <= 1 ? std::string() : text.substr(1);
    }
    return key + text;
  }
  if (cursor >= n) {
    if (backspace) {
      e.text_changed = true;
      return n <= 1 ? std::string() : text.substr(0, n - 1);
    }
    if (del) return text;
    return text + key;
  }
  if (backspace) {
    e.text_changed = true;
    return text.substr(0, cursor - 1) + text.substr(cursor);
  }
  if (del) {
    e.text_changed = true;
    return text.substr(0, cursor) + text.substr(cursor + 1);
  }
  return text.substr(0, cursor) + key + text.substr(cursor);
}

bool edit_text_changed() { return e.text_changed; }

// ---------------------------------------------------------------- view

void draw_field_text(const std::string& text, int x, int y, int first, int last, bool masked) {
  const int n = length_of(text);
  const int from = std::max(first, 1), to = std::min(last, n);
  for (int i = from; i <= to; ++i) {
    const std::string_view c = masked ? std::string_view("*") : std::string_view(text).substr(i - 1, 1);
    const int cw = text_width(c);
    if (std::int64_t(x) + cw >= e.text_right) break;  // it would reach the box's frame
    draw_text_at(x, y, c);
    x += cw;
  }
}

int field_text_width(const std::string& text, int first, int last) {
  const int n = length_of(text);
  const int from = std::max(first, 1), to = std::min(last, n);
  int sum = 0;
  for (int i = from; i <= to; ++i) sum += char_width(text, i);
  return sum;
}

void redraw_field() {
  fill_rectangle(e.x1, e.y1, fill_right(e.x2), e.y2, gui_colour(7), gui_colour(7));
  draw_field_text(e.field, e.x1, e.y1, e.first, e.last, e.masked);
}

void fit_visible_start(int width) {
  if (e.last <= 0) {
    e.first = 0;
    return;
  }
  const int from = std::min(e.last, length_of(e.field));
  std::int64_t sum = 0;
  e.first = 0;
  for (int i = from; i >= 1; --i) {
    sum += char_width(e.field, i);
    if (sum >= width) {
      e.first = i;
      return;
    }
  }
}

void fit_visible_end(int width) {
  if (e.last <= 0) {
    e.first = 0;
    return;
  }
  const int n = length_of(e.field);
  std::int64_t sum = 0;
  for (int i = std::max(e.first, 1); i <= n; ++i) {
    sum += char_width(e.field, i);
    if (sum >= width) {
      e.last = i;
      return;
    }
  }
  e.last = n + 1;
}

void place_caret_in_view(const std::string& text, int width) {
  const int n = length_of(text);
  e.first = 0;
  std::int64_t total = 0;
  for (int i = 1; i <= n; ++i) total += char_width(text, i);
  if (total <= width) {
    e.cursor = e.last = n;
    return;
  }
  std::int64_t sum = 0;
  int i = 1;
  for (; i <= n; ++i) {
    sum += char_width(text, i);
    if (sum >= width) break;
  }
  e.last = i;
  e.cursor = i - 1;
}

void scroll_field_right(int) {
  const int h = (e.last - e.first) / 2;
  e.last = std::min(e.last + h, length_of(e.field));
  fit_visible_start(e.usable_width);
}

void scroll_field_left(int) {
  const int h = (e.last - e.first) / 2;
  e.first = std::max(e.first - h, 0);
  fit_visible_end(e.usable_width);
}

namespace {
// While the whole text fits the width, the view reaches its end, so that an
// insert or a deletion inside the text never hides its last characters.
// True when the view changed.
bool keep_end_in_view(int width) {
  const int n = length_of(e.field);
  if (e.last >= n || field_text_width(e.field, 1, n) > width) return false;
  e.last = n;
  return true;
}
}  // namespace

bool keep_caret_visible(const std::string& text) {
  e.cursor = std::clamp(e.cursor, 0, length_of(text));
  if (e.field.empty()) {
    e.first = e.cursor = e.last = 0;
    fill_rectangle(e.x1, e.y1, fill_right(e.x2), e.y2, gui_colour(7), gui_colour(7));
    return false;
  }
  if (e.cursor > e.last && length_of(text) >= e.last) {
    scroll_field_right(0);
  } else if (e.cursor < e.first && e.first > 0) {
    scroll_field_left(0);
  } else {
    return false;
  }
  redraw_field();
  return true;
}

void caret_word_left() {
  const int n = length_of(e.field);
  e.cursor = std::clamp(e.cursor, 0, n) - 1;
  while (e.cursor > 0 && e.field[e.cursor - 1] != ' ') --e.cursor;
  e.cursor = std::max(e.cursor, 0);
}

void caret_word_right() {
  const int n = length_of(e.field);
  e.cursor = std::clamp(e.cursor, 0, n) + 1;
  while (e.cursor <= n && e.field[e.cursor - 1] != ' ') ++e.cursor;
  e.cursor = std::min(e.cursor, n);
}

// ---------------------------------------------------------------- shared pieces

void edit_context_menu(int x, int y, std::string& text) { run_context_menu(x, y, text, e.clipboard); }

void text_edit_menu(int x, int y, std::string& text) {
  std::string clip = get_gui_clipboard();
  run_context_menu(x, y, text, clip);
  set_gui_clipboard(clip);
}

void draw_modifier_keys(int mode, bool shift, bool control, bool alt, const std::string& given) {
  // The row stands where the toolkit's bottom pictures stand; erasing puts
  // back what it covered.
  if (mode == -1) {
    take_away_bottom_picture(BottomPicture::modifier_row);
    return;
  }
  std::string key = given;
  if (same_text(key, "CONTROL") || same_text(key, "SHIFT") || same_text(key, "ALT")) key.clear();
  if (!shift && !control && !alt) return;
  if (mode != 1) return;
  const BottomCorner corner = bottom_corner(-50 - modifier_row_room(), -17, -40, 0, true);
  if (!corner.found) return;
  const int w = corner.right, h = corner.bottom;
  if (text_width(key) > modifier_key_room()) key.clear();  // a key name or a pasted text: the latches alone
  const int plus = picture_width("guiplus");
  show_bottom_picture(BottomPicture::modifier_row, w - 50 - modifier_row_room(), h - 17, w - 40, h, [&] {
    int x = w - 50;
    if (!key.empty()) {
      x -= text_width(key) + 3;
      set_background_mode("OPAQUE");
      draw_text_at(x + 2, h - 17, key);
      set_background_mode("TRANSPARENT");
    }
    auto piece = [&](const char* name) {
      x -= plus + 3;
      draw_picture("guiplus", x, h - 17);
      x -= picture_width(name);
      draw_picture(name, x, h - 17);
    };
    if (shift) piece("guishift");
    if (alt) piece("guialt");
    if (control) piece("guicontrol");
  });
}

std::string shifted_key_text(const std::string& text) {
  if (text.size() != 1) return greek_upper_case(text);
  static const char kShift[][2] = {{',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},  {'0', ')'}, {'1', '!'},
                                   {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'},  {'7', '&'}, {'8', '*'},
                                   {'9', '('}, {';', ':'}, {'=', '+'}, {'[', '{'},  {']', '}'}, {'2', '@'},
                                   {'\'', '"'}, {'\\', '|'}, {'`', '~'}};
  std::string r = text;
  for (const auto& p : kShift)
    if (r[0] == p[0]) {
      r[0] = p[1];
      break;
    }
  return greek_upper_case(r);
}

std::string gui_lower_case(std::string_view text) {
  std::string r(text);
  const int n = length_of(r);
  for (int i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(r[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    else if ((c >= 0xC1 && c <= 0xD1) || (c >= 0xD3 && c <= 0xDB)) c = static_cast<unsigned char>(c + 0x20);
    else switch (c) {
        case 0xA2: c = 0xDC; break;
        case 0xB8: c = 0xDD; break;
        case 0xB9: c = 0xDE; break;
        case 0xBA: c = 0xDF; break;
        case 0xBC: c = 0xFC; break;
        case 0xBE: c = 0xFD; break;
        case 0xBF: c = 0xFE; break;
        default: break;
      }
    if (c == 0xF3 && static_cast<unsigned char>(text[i]) == 0xD3) {
      const bool after_letter = i > 0 && greek_letter_byte(static_cast<unsigned char>(text[i - 1]));
      const bool word_ends = i + 1 >= n || !greek_letter_byte(static_cast<unsigned char>(text[i + 1]));
      if (after_letter && word_ends) c = 0xF2;  // ς
    }
    r[i] = static_cast<char>(c);
  }
  return r;
}

// ---------------------------------------------------------------- the advanced editor

std::string edit_field_advanced(const std::string& text, int width, bool masked) {
  e.clipboard = get_gui_clipboard();
  e.masked = masked;
  read_timings();
  const Colour saved_colour = text_colour();
  set_text_colour(gui_colour(8));

  e.x1 = text_cursor_x();
  e.y1 = text_cursor_y();
  e.x2 = e.x1 + width - text_width("A");
  e.y2 = e.y1 + text_height("A");
  e.usable_width = width - 17;
  e.text_right = box_text_right(e.x1, width);
  e.first = 0;
  e.field = text;  // the view routines measure the field
  place_caret_in_view(text, width);

  set_mouse_position(mouse_x() + 1, mouse_y());
  draw_field_text(text, e.x1, e.y1, e.first, e.last, masked);

  bool shift = false, control = false, alt = false, shown = false, accent = false, edit_allowed = false;
  // A SHIFT or CONTROL press that has modified a key is spent: after its
  // release it latches nothing more, though key_is_down still reports the
  // press until it is asked once. Only a new press of the key (its key-down
  // taken by poll_key) counts again; holding the key keeps modifying.
  bool shift_spent = false, control_spent = false;
  auto spend = [&](int code) {
    (code == VK_SHIFT_CODE ? shift_spent : control_spent) = true;
    key_is_down(code);  // asked once, the press is no longer reported
  };
  e.text_changed = false;
  reset_mouse_buttons();
  read_mouse_button(1);
  e.field = text;

  const char* const a_width_text = "a";
  std::string carried;  // a key taken while swallowing arrow repeats
  std::string key;
  std::uint8_t counter = 0;
  for (;;) {
    key.clear();
    bool pasted = false;
    int caret_x = e.x1 + field_text_width(e.field, e.first, e.cursor);

    if (!carried.empty()) {
      key = carried;
      carried.clear();
    }
    if (key.empty()) counter = 0;
    while (key.empty()) {
      const std::string k = poll_key();
      bool menu = same_text(k, "MENU");
      if (!menu) key = k;
      if (!k.empty() && last_key() == VK_SHIFT_CODE) shift_spent = false;
      if (!k.empty() && last_key() == VK_CONTROL_CODE) control_spent = false;
      ++counter;
      blink(counter, caret_x, e.y1, e.y2);
      if (!key.empty()) break;  // a typed key is never replaced by a held modifier or a click
      // Presses recorded so far are noted before anything else pumps a
      // message, so that a release pumped meanwhile cannot hide them.
      const bool left_seen = mouse_button_state(1) == 1, right_seen = mouse_button_state(3) == 1;
      if (!menu && counter % 2 == 0 && !left_seen && !right_seen) continue;
      if (!menu && !left_seen && !right_seen) {
        if (key_is_down(VK_SHIFT_CODE)) {
          key = "SHIFT";
          set_last_key(VK_SHIFT_CODE);
          break;
        }
        if (key_is_down(VK_CONTROL_CODE)) {
          key = "CONTROL";
          set_last_key(VK_CONTROL_CODE);
          break;
        }
      }
      const int mx = mouse_x(), my = mouse_y();
      if (mx >= e.x1 && mx <= e.x2 && my >= e.y1 && my <= e.y2) {
        if (pressed(1, left_seen, right_seen)) {
          caret_line(caret_x, e.y1, e.y2, gui_colour(7));
          const int aw = text_width(a_width_text);
          const int col = aw > 0 ? (mx - e.x1) / aw : 0;
          if (length_of(e.field) < col) {
            e.cursor = e.last;
          } else {
            e.cursor = col + 1 + e.first;
            if (e.first > 0) --e.cursor;
            e.cursor = std::max(e.cursor, e.first);
          }
          e.cursor = std::clamp(e.cursor, 0, length_of(e.field));
          caret_x = e.x1 + field_text_width(e.field, e.first, e.cursor);
          caret_line(caret_x, e.y1, e.y2, gui_colour(8));
        } else if (pressed(3, right_seen, false)) {
          menu = true;
        }
      } else if (pressed(1, left_seen, right_seen)) {
        key = "ENTER";
      }
      if (menu) {
        edit_context_menu(mx, my, e.field);
        place_caret_in_view(e.field, width);
        redraw_field();
        key.clear();
        caret_x = e.x1 + field_text_width(e.field, e.first, e.cursor);
      }
      delay_ms(e.poll_sleep);
    }

    caret_line(caret_x, e.y1, e.y2, gui_colour(7));
    if (counter >= e.modifier_timeout && shown) shift = control = alt = shown = false;
    // A key that went down while SHIFT or CONTROL was held is modified by
    // it, also when it came before the poll that renews the latch. For
    // SHIFT the key's own message tells it: the state of the keys now may
    // already hold a SHIFT pressed after this key, or miss one released
    // since.
    const bool typed = last_key() != VK_SHIFT_CODE && last_key() != VK_CONTROL_CODE &&
                       last_key() != VK_ALT_CODE && !same_text(key, "ENTER");
    const bool shifted_key = typed && last_key_shifted();
    if (typed) {
      for (int code : {VK_SHIFT_CODE, VK_CONTROL_CODE}) {
        bool& latch = code == VK_SHIFT_CODE ? shift : control;
        if (!latch && (code == VK_SHIFT_CODE ? shifted_key : key_is_down(code))) {
          draw_modifier_keys(-1, shift, control, alt, "");
          latch = true;
          shown = true;
          draw_modifier_keys(1, shift, control, alt, "");
        }
      }
    }
    // A latch that a spent press renewed holds only while its key is down.
    for (int code : {VK_SHIFT_CODE, VK_CONTROL_CODE}) {
      bool& latch = code == VK_SHIFT_CODE ? shift : control;
      const bool spent = code == VK_SHIFT_CODE ? shift_spent : control_spent;
      if (latch && spent && !(code == VK_SHIFT_CODE && shifted_key) && !key_is_down(code)) {
        draw_modifier_keys(-1, shift, control, alt, "");
        latch = false;
        draw_modifier_keys(1, shift, control, alt, "");
      }
    }

    // CONTROL shortcuts. A masked box keeps its text off the clipboard and
    // takes nothing from it: the shortcut is dropped there.
    const std::string letter = shortcut_letter(key);
    if (control && is_shortcut(letter)) {
      control = false;
      spend(VK_CONTROL_CODE);
      if (masked) {
        key.clear();
      } else if (same_text(letter, "X")) {
        e.clipboard = e.field;
        e.field.clear();
        key.clear();
        place_caret_in_view(e.field, width);
        redraw_field();
      } else if (same_text(letter, "C")) {
        e.clipboard = e.field;
        key.clear();
      } else {
        key = e.clipboard;
        edit_allowed = true;
        pasted = true;
      }
    }

    bool to_end_test = !pasted && same_text(key, "ENTER");
    const int code = pasted ? 0 : last_key();
    if (!to_end_test && !pasted) {
      switch (code) {
        case VK_SHIFT_CODE:
        case VK_CONTROL_CODE:
        case VK_ALT_CODE: {
          bool& latch = code == VK_SHIFT_CODE ? shift : code == VK_CONTROL_CODE ? control : alt;
          if (!latch) {
            draw_modifier_keys(-1, shift, control, alt, shown_key(key));
            latch = true;
            shown = true;
            draw_modifier_keys(1, shift, control, alt, shown_key(key));
          }
          break;
        }
        case VK_F1_CODE:
          toggle_language();
          key.clear();
          break;
        case VK_RIGHT_CODE:
        case VK_LEFT_CODE: {
          const bool right = code == VK_RIGHT_CODE;
          carried = drain_repeats_keeping(right ? "RIGHT ARROW" : "LEFT ARROW");
          if (right && e.cursor < length_of(e.field)) {
            if (control) {
              caret_word_right();
              control = false;
              spend(VK_CONTROL_CODE);
            } else {
              ++e.cursor;
            }
          } else if (!right && e.cursor > 0) {
            if (control) {
              caret_word_left();
              control = false;
              spend(VK_CONTROL_CODE);
            } else {
              --e.cursor;
            }
          }
          keep_caret_visible(e.field);
          const int x = e.x1 + field_text_width(e.field, e.first, e.cursor);
          caret_line(x, e.y1, e.y2, gui_colour(8));
          delay_ms(80);
          caret_line(x, e.y1, e.y2, gui_colour(7));
          break;
        }
        case VK_HOME_CODE:
        case VK_END_CODE: {
          // The caret to the start or the end of the text (with SHIFT as
          // without, as the arrows), the text scrolled to show it.
          const int n = length_of(e.field);
          if (code == VK_HOME_CODE) {
            e.cursor = 0;
            if (e.first > 0) {
              e.first = 0;
              fit_visible_end(width);
              redraw_field();
            }
          } else {
            e.cursor = n;
            if (e.last < n) {
              e.last = n;
              fit_visible_start(width);
              redraw_field();
            }
          }
          if (shift) spend(VK_SHIFT_CODE);
          shift = false;
          const int x = e.x1 + field_text_width(e.field, e.first, e.cursor);
          caret_line(x, e.y1, e.y2, gui_colour(8));
          delay_ms(80);
          caret_line(x, e.y1, e.y2, gui_colour(7));
          break;
        }
        case VK_DELETE_CODE:
        case VK_BACKSPACE_CODE: edit_allowed = true; break;
        default: break;
      }

      if (same_text(key, ";") && !shift) {
        if (accent) {
          key = "'";
        } else if (greek_language()) {
          accent = true;
          to_end_test = true;
        }
      }
    }

    if (!to_end_test && (pasted || key.size() <= 2 || edit_allowed)) {
      draw_modifier_keys(1, shift, control, alt, shown_key(key));
      if (!pasted) {
        if (shift) key = shifted_key_text(key);
        if (accent) key = accent_first_letter(key);
      }
      bool redraw = e.cursor < length_of(e.field);
      const int before_x = e.x1 + field_text_width(e.field, e.first, e.cursor);
      if (pasted) {
        e.text_changed = false;
        e.field = insert_text(e.field, key, e.cursor);
      } else {
        e.field = apply_edit_key(e.field, key, e.cursor);
      }
      if (code == VK_BACKSPACE_CODE) {
        --e.cursor;
        keep_caret_visible(e.field);
        fit_visible_end(width);
        redraw = true;
      } else if (code == VK_DELETE_CODE) {
        if (length_of(e.field) <= e.last) --e.last;
        keep_caret_visible(e.field);
        if (keep_end_in_view(width)) redraw = true;
      } else {
        e.cursor += length_of(key);
        e.last = std::max(e.last, e.cursor);
        if (keep_end_in_view(width)) redraw = true;
        if (e.usable_width < field_text_width(e.field, e.first, e.cursor)) {
          scroll_field_right(0);
          redraw = true;
        }
      }
      e.cursor = std::clamp(e.cursor, 0, length_of(e.field));
      e.last = std::max(e.last, 0);
      if (e.text_changed) redraw = true;
      if (!redraw && code != VK_BACKSPACE_CODE && code != VK_DELETE_CODE) {
        int x = before_x;
        for (char c : key) {
          const std::string_view s = masked ? std::string_view("*") : std::string_view(&c, 1);
          const int cw = text_width(s);
          if (std::int64_t(x) + cw >= e.text_right) break;
          draw_text_at(x, e.y1, s);
          x += cw;
        }
      }
      if (redraw) redraw_field();
      if (shift) spend(VK_SHIFT_CODE);
      if (control) spend(VK_CONTROL_CODE);
      edit_allowed = shift = control = alt = shown = accent = false;
    }

    if (!pasted && ends_edit(key)) break;
  }

  if (same_text(key, "ESCAPE")) e.field = text;
  if (same_text(key, "TAB")) focus_next_object();
  set_text_colour(saved_colour);
  set_gui_clipboard(e.clipboard);
  return e.field;
}

// ---------------------------------------------------------------- the basic editor

std::string edit_field_basic(const std::string& text, int width, bool masked) {
  read_timings();
  e.masked = masked;  // the context menu keeps a masked text off the clipboards
  const Colour saved_colour = text_colour();
  set_text_colour(gui_colour(8));

  const int x1 = text_cursor_x(), y1 = text_cursor_y();
  const int x2 = x1 + width, y2 = y1 + text_height("A");
  // The text is kept and measured whole; what would pass the box's right
  // edge is not drawn, nor is anything drawn or filled there.
  e.text_right = box_text_right(x1, width);
  int end_x = x1 + text_width(text);
  set_mouse_position(mouse_x() + 1, mouse_y());
  if (masked) {
    draw_text_fitting(x1, y1, std::string(text.size(), '*'));
    end_x = x1 + drawn_width(text, true);
  } else {
    draw_text_fitting(x1, y1, text);
  }
  bool control = false, alt = false, shown = false, accent = false, edit_allowed = false;
  reset_mouse_buttons();
  read_mouse_button(1);
  std::string field = text;

  auto fill = [](int a, int b, int c, int d) {
    c = std::min(c, e.text_right - 1);
    if (c >= a) fill_rectangle(a, b, c, d, gui_colour(7), gui_colour(7));
  };

  std::string carried;  // a key taken while swallowing repeats
  std::string key;
  std::uint8_t counter = 0;
  for (;;) {
    key.clear();
    bool literal = false;  // a paste or a suggestion: text, never a key name

    if (!masked) {
      const std::string suggestion = fast_text_suggestion(field);
      if (!suggestion.empty()) {
        set_text_colour(gui_colour(9));
        draw_text_fitting(end_x, y1, suggestion);
        set_text_colour(gui_colour(8));
        if (!carried.empty()) {
          key = carried;
          carried.clear();
        } else {
          key = wait_key();
        }
        if (upper_ascii(key) == "ENTER") {
          key = suggestion;
          edit_allowed = true;
          literal = true;
        } else if (key.size() > 3) {
          carried = drain_repeats_keeping(key);
          key.clear();
        }
        fill(end_x, y1, end_x + text_width(suggestion), y1 + text_height(suggestion));
      }
    }

    if (key.empty() && !carried.empty()) {
      key = carried;
      carried.clear();
    }
    if (key.empty()) {
      counter = 0;
      while (key.empty()) {
        const std::string k = poll_key();
        bool menu = same_text(k, "MENU");
        if (!menu) key = k;
        ++counter;
        blink(counter, end_x + 2, y1, y2);
        if (!key.empty()) break;  // a typed key is never replaced by a click
        const int mx = mouse_x(), my = mouse_y();
        if (mx < x1 || mx > x2 || my < y1 || my > y2) {
          if (read_mouse_button(1) == 1) key = "ENTER";
        } else if (mouse_button_state(3) == 1 ? read_mouse_button(3) == 1
                                               : (read_mouse_button(1) != 1 && read_mouse_button(3) == 1)) {
          menu = true;
        }
        if (menu) {
          const std::string old = field;
          edit_context_menu(mx, my, field);
          const int x0 = end_x - drawn_width(old, masked);
          fill(x0, y1, end_x + 2, y1 + text_height("A"));
          draw_text_fitting(x0, y1, masked ? std::string(field.size(), '*') : field);
          end_x = x0 + drawn_width(field, masked);
          key.clear();
        }
        delay_ms(e.poll_sleep);
      }
    }

    caret_line(end_x + 2, y1, y2, gui_colour(7));
    if (counter >= e.modifier_timeout && shown) control = alt = shown = false;

    const std::string letter = shortcut_letter(key);
    if (!literal && control && is_shortcut(letter)) {
      control = false;
      if (masked) {
        key.clear();
      } else if (same_text(letter, "X")) {
        e.clipboard = field;
        fill(x1, y1, end_x, y1 + text_height("A"));
        end_x = x1;
        field.clear();
        key.clear();
      } else if (same_text(letter, "C")) {
        e.clipboard = field;
        key.clear();
      } else {
        key = e.clipboard;
        edit_allowed = true;
        literal = true;
      }
    }

    if (!literal && same_text(key, "ENTER")) {
    } else if (!literal && same_text(key, ";") && greek_language()) {
      accent = true;
    } else if (!literal && (same_text(key, "LEFT ARROW") || same_text(key, "RIGHT ARROW"))) {
      carried = drain_repeats_keeping(key);
    } else if (!literal && same_text(key, "F1")) {
      toggle_language();
    } else if (!literal && (same_text(key, "ALT") || same_text(key, "CONTROL"))) {
      bool& latch = same_text(key, "ALT") ? alt : control;
      if (!latch) {
        draw_modifier_keys(-1, false, control, alt, shown_key(key));
        latch = true;
        shown = true;
        draw_modifier_keys(1, false, control, alt, shown_key(key));
      }
    } else if (!literal && same_text(key, "ESCAPE")) {
    } else if (!literal && same_text(key, "BACKSPACE")) {
      if (!field.empty()) {
        const std::string last(1, field.back());
        const int x = end_x - drawn_width(last, masked);
        const int h = text_height(field);
        for (int i = x; i <= std::min(end_x, e.text_right - 1); ++i) draw_line(i, y1, i, y1 + h, gui_colour(7));
        end_x = x;
        field.pop_back();
      }
    } else {
      if ((literal || key.size() <= 2 || edit_allowed) && drawn_width(key, masked) + end_x - x1 < width - 2) {
        draw_modifier_keys(1, false, control, alt, shown_key(key));
        if (accent && !literal) key = accent_first_letter(key);
        draw_text_fitting(end_x, y1, masked ? std::string(key.size(), '*') : key);
        end_x += drawn_width(key, masked);
        field += key;
        edit_allowed = false;
      }
      control = alt = shown = accent = false;
    }

    if (!literal && ends_edit(key)) break;
  }

  if (same_text(key, "ESCAPE")) field = text;
  if (same_text(key, "TAB")) focus_next_object();
  set_text_colour(saved_colour);
  return field;
}

// ---------------------------------------------------------------- choosing

std::string read_keyboard_field(const std::string& text, int width, bool masked) {
  return keyboard_field_mode() ? edit_field_advanced(text, width, masked) : edit_field_basic(text, width, masked);
}

// ---------------------------------------------------------------- module state

std::string editor_clipboard() { return e.clipboard; }
void set_editor_clipboard(const std::string& text) { e.clipboard = text; }
int field_cursor() { return e.cursor; }
int first_visible() { return e.first; }
int last_visible() { return e.last; }
const std::string& field_text() { return e.field; }

void set_field_state(const std::string& text, int cursor, int first, int last, int usable_width, bool masked, int x1,
                     int y1, int x2, int y2) {
  e.text_right = std::numeric_limits<int>::max();
  e.field = text;
  e.cursor = cursor;
  e.first = first;
  e.last = last;
  e.usable_width = usable_width;
  e.masked = masked;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
}

void editors_module_reset() { e = Editors(); }

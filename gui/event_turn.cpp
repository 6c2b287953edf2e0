#include "gui/event_turn.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "gui/objects.h"
#include "gui/editors.h"
#include "gui/frame.h"
#include "gui/painters.h"
#include "gui/popup.h"
#include "gui/screensaver.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "platform/msgbox.h"

namespace {

constexpr unsigned kBoxOk = 0x0000;
constexpr unsigned kBoxCloseQuestion = 0x1034;  // Yes/No, exclamation, system-modal

struct TurnState {
  std::uint32_t idle_start = 0;
  std::int32_t key_press = 0;  // the object space or ENTER pressed in this turn
};

TurnState t;

// Column lists: entry k (1..100) of column x (1..2048) at [x - 1][k - 1].
std::vector<std::int32_t> column_lists(std::size_t(COLUMN_LIST_COLUMNS) * COLUMN_LIST_ENTRIES, 0);

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

bool type_is(int index, std::string_view word) { return upper(object_data(index).TYPE) == word; }

void apply_cursor(std::string_view name) { apply_cursor_file(cursor_file_for_name(name)); }

// Whether focus can rest on the object: on what the screen shows of it, a
// control drawn inside the window or the title bar's mover. TAB passes over
// labels, comments, windows, layers, progress bars and data, and over what
// draws nothing: an emptied slot, an unknown kind, an object outside the
// window.
bool takes_focus(int index) {
  const OBJECTDATA& o = object_data(index);
  switch (o.KIND) {
    case KIND_TEXTBOX:
    case KIND_TEXTBOX_PASSWORD:
    case KIND_CHECKBOXL:
    case KIND_CHECKBOX:
    case KIND_BUTTON:
    case KIND_BUTTONC:
    case KIND_BUTTONL:
    case KIND_ICON:
    case KIND_BUTTONRUX:
    case KIND_BORDER:
    case KIND_DROPDOWN:
    case KIND_MAINWINDOWMOVE: break;
    default: return false;
  }
  return std::max(o.X1, o.X2) >= 0 && std::min(o.X1, o.X2) < window_width() && std::max(o.Y1, o.Y2) >= 0 &&
         std::min(o.Y1, o.Y2) < window_height();
}

// The focus frame goes from wherever it shows: the pixels it covered come
// back, also where the object under it draws nothing of its own (a title
// bar's mover, a group border's inside, the edge rows of a button).
void take_frame_away() {
  ToolkitState& st = toolkit_state();
  if (st.framed_object != 0) erase_focus_frame();
  st.framed_object = 0;
}

// The frame follows a focus that a click moved, so that one frame shows at
// a time, around the focused object; a screen that shows no frame gets none
// from a click.
void frame_follows_click() {
  ToolkitState& st = toolkit_state();
  if (st.framed_object == 0 || st.framed_object == st.focused_object) return;
  take_frame_away();
  const int f = st.focused_object;
  if (f < 1 || f > object_count() || !takes_focus(f)) return;
  draw_focus_frame();
  st.framed_object = f;
}

// VALUE "1" <-> other; any other VALUE stays.
void toggle(OBJECTDATA& o, const char* other) {
  if (o.VALUE == "1")
    o.VALUE = other;
  else if (o.VALUE == other)
    o.VALUE = "1";
}

// The slot of an index, or a scratch record for one outside the table, so a
// stale index never writes anywhere.
OBJECTDATA& slot_or_scratch(int index) {
  static OBJECTDATA scratch;
  if (OBJECTDATA* o = object_slot(index)) return *o;
  scratch = OBJECTDATA{};
  return scratch;
}

// ---------------------------------------------------------------- keys

void switch_keyboard_language() {
  if (upper(keyboard_language()) == "ENGLISH")
    set_keyboard_language("GREEK");
  else
    set_keyboard_language("ENGLISH");
  draw_language_flag(keyboard_language());
}

void toggle_field_mode() {
  if (keyboard_field_mode()) {
    set_keyboard_field_mode(false);
    show_message_box("KavroGUI", "Keyboard field text set to basic mode", kBoxOk);
  } else {
    set_keyboard_field_mode(true);
    show_message_box("KavroGUI", "Keyboard field text set to advanced mode", kBoxOk);
  }
}

void ask_to_close() {
  draw_all_objects();
  const int answer = show_message_box("Closing KavroGUI application",
                                      "Are you sure you want to close this application ?\n"
                                      "Any unsaved progress will be lost..",
                                      kBoxCloseQuestion);
  if (answer == BOX_IDYES) {
    close_graphics_window();
    exit_program(0);
  }
  delay_ms(200);
  drain_key_repeats("F12");
  poll_key();
}

void handle_key(const std::string& key) {
  if (key.empty()) return;
  if (same_text(key, "F1"))
    switch_keyboard_language();
  else if (same_text(key, "F2"))
    toggle_field_mode();
  else if (same_text(key, "F5")) {
    draw_all_objects();
    // The focused object shows its frame again, as after every redraw.
    ToolkitState& st = toolkit_state();
    if (st.framed_object != 0 && st.framed_object == st.focused_object && st.framed_object <= object_count())
      draw_focus_frame();
    set_mouse_cursor("ARROW");
  } else if (same_text(key, "F12"))
    ask_to_close();
  else if (same_text(key, "TAB"))
    focus_next_object();
  else if (key == " " || same_text(key, "ENTER"))
    press_object_by_key(focused_object_name());
}

// ---------------------------------------------------------------- modal steps

// The classic button: pressed, held with the pointer moving in and out,
// released over it (VALUE "4") or elsewhere ("1").
void press_and_hold(int index) {
  OBJECTDATA& o = slot_or_scratch(index);
  if (o.VALUE == "1" || o.VALUE == "4")
    o.VALUE = "3";
  else if (o.VALUE == "3")
    o.VALUE = "1";
  draw_skinned_button(o.VALUE, o.EXTRA1, o.X1, o.Y1, o.X2, o.Y2);
  bool over;
  if (t.key_press != 0) {
    delay_ms(70);
    over = true;
  } else {
    over = o.VALUE == "3";
    int state = read_mouse_button(1);
    while (state != 2) {
      delay_ms(5);
      state = read_mouse_button(1);
      if (state == 2) break;
      const int x = mouse_x(), y = mouse_y();
      set_last_mouse_x(x);
      set_last_mouse_y(y);
      OBJECTDATA& b = slot_or_scratch(index);
      const bool inside = x >= b.X1 && x <= b.X2 && y >= b.Y1 && y <= b.Y2;
      if (!inside && over) {
        draw_skinned_button("1", b.EXTRA1, b.X1, b.Y1, b.X2, b.Y2);
        over = false;
      } else if (inside && !over) {
        draw_skinned_button("3", b.EXTRA1, b.X1, b.Y1, b.X2, b.Y2);
        over = true;
      }
    }
  }
  OBJECTDATA& b = slot_or_scratch(index);
  if (over) {
    if (b.VALUE == "1")
      b.VALUE = "3";
    else if (b.VALUE == "3")
      b.VALUE = "4";
    draw_skinned_button(b.VALUE, b.EXTRA1, b.X1, b.Y1, b.X2, b.Y2);
  } else {
    b.VALUE = "1";
  }
  ToolkitState& st = toolkit_state();
  st.previous_hovered_object = 0;
  st.focused_object = index;
}

void edit_text_box(int index, bool masked) {
  ToolkitState& st = toolkit_state();
  // The box has the focus while it is edited, so that a TAB ending the edit
  // moves on from this box; a frame still shown elsewhere goes (the edit
  // repaints the box itself).
  take_frame_away();
  st.focused_object = index;
  {
    const OBJECTDATA o = object_data(index);
    draw_textbox("", o.X1, o.Y1, o.X2, o.Y2);
    set_line_style(0, 0, textbox_size());
    const int bottom = o.Y1 + text_height("A") + 8;
    fill_rectangle(o.X1, o.Y1, o.X2, bottom, gui_colour(7), gui_colour(7));
    draw_rectangle(o.X1, o.Y1, o.X2, bottom, gui_colour(13));
    set_line_style(0, 0, 1);
    set_text_cursor(o.X1 + 4, o.Y1 + 4);
    const std::string text = read_keyboard_field(o.VALUE, o.X2 - o.X1, masked);
    slot_or_scratch(index).VALUE = text;
    if (!masked) draw_textbox(text, o.X1, o.Y1, o.X2, o.Y2);
  }
  // After TAB the focus stands on the next object already; otherwise it is
  // still on the box.
  if (st.textbox_auto_advance) {
    // A TAB that ended the edit took the first step of the search. Every
    // slot is met once per pass, so a pass and one step always end it.
    bool stepped = st.focused_object != index;
    int f = st.focused_object;
    for (int n = 0; n <= object_count(); ++n) {
      if (!stepped) f = focus_next_object();
      stepped = false;
      if (f == 0) break;
      if (type_is(f, "TEXTBOX")) {
        const OBJECTDATA& next = object_data(f);
        set_mouse_position(next.X1 + 1, next.Y1 + 1);
        st.hovered_object = f;
        st.previous_hovered_object = 0;
        break;
      }
      if (f == index) break;
    }
  }
  if (masked) {
    const OBJECTDATA o = object_data(index);
    draw_password_box(o.VALUE, o.X1, o.Y1, o.X2, o.Y2);
  }
}

void activate_window(int index) {
  ToolkitState& st = toolkit_state();
  const std::string name = object_data(index).NAME;
  if (st.active_window_name.empty()) {
    draw_activity_dot(make_colour(255, 57, 240));
    st.active_window_name = name;
    draw_object_by_name(name);
    draw_window_objects(name);
    slot_or_scratch(index).EXTRA2 = 1;
  } else if (upper(st.active_window_name) != upper(name)) {
    draw_activity_dot(make_colour(252, 255, 39));
    const std::string old = st.active_window_name;
    st.active_window_name = name;
    draw_object_by_name(old);
    draw_window_objects(old);
    draw_object_by_name(name);
    draw_window_objects(name);
    slot_or_scratch(index).EXTRA2 = 1;
    set_object_property(old, "extra2", "", 0);
  }
  st.focused_object = index;
}

int saturated(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The window's origin on one axis nearest to the one asked for that keeps
// some of the title bar (window pixels first..last on that axis) on the
// screen: at least `kept` pixels of it, or all of it where it is narrower.
int kept_on_screen(std::int64_t origin, std::int64_t first, std::int64_t last, std::int64_t screen,
                   std::int64_t kept) {
  if (last < first) std::swap(first, last);
  kept = std::min(kept, last - first + 1);
  if (origin + first > screen - kept) origin = screen - kept - first;
  if (origin + last < kept - 1) origin = kept - 1 - last;
  return saturated(origin);
}

// The part of a title bar's drag handle that the screen shows, in window
// pixels, bounds included: the handle's rectangle down to the bottom of the
// frame's title band drawn under it, cut to the pixels that the window's
// outline keeps (the frame's transparent edge shows nothing).
struct Face {
  std::int64_t x1, y1, x2, y2;
};
Face title_bar_face(const OBJECTDATA& bar) {
  Face f{std::min(bar.X1, bar.X2), std::min(bar.Y1, bar.Y2), std::max(bar.X1, bar.X2), std::max(bar.Y1, bar.Y2)};
  f.y2 = std::max<std::int64_t>(f.y2, f.y1 + window_piece_sizes().top_h);
  const Region* outline = last_window_region();
  if (!outline) return f;
  bool any = false;
  Face shown{};
  for (const Rect& r : outline->rects) {
    const std::int64_t l = std::max<std::int64_t>(r.left, f.x1), t = std::max<std::int64_t>(r.top, f.y1);
    const std::int64_t rr = std::min<std::int64_t>(std::int64_t(r.right) - 1, f.x2);
    const std::int64_t b = std::min<std::int64_t>(std::int64_t(r.bottom) - 1, f.y2);
    if (rr < l || b < t) continue;
    shown = any ? Face{std::min(shown.x1, l), std::min(shown.y1, t), std::max(shown.x2, rr), std::max(shown.y2, b)}
                : Face{l, t, rr, b};
    any = true;
  }
  return any ? shown : f;
}

void drag_window(int index) {
  slot_or_scratch(index).VALUE = "3";
  // The window follows the pointer until a button is released, wherever on
  // the screen that happens (a follow started with ENTER has no button down:
  // a click anywhere ends it). The pointer is held from here on, which also
  // tells where it stands when it is outside the window.
  set_mouse_capture(true);
  int state = read_mouse_button(1);
  int grab_x = mouse_x(), grab_y = mouse_y();
  int cur_x = grab_x + 1, cur_y = grab_y + 1;
  apply_cursor("PICK");
  const Face bar = title_bar_face(object_data(index));
  while (state == 1 || state == 0) {
    delay_ms(drag_poll_interval());
    if (cur_x > grab_x + 2 || cur_x < grab_x - 2 || cur_y > grab_y + 2 || cur_y < grab_y - 2) {
      const int ox = window_x(), oy = window_y();
      // 40 columns of the title bar that the screen shows, and its whole
      // shown height, stay on the screen.
      move_window(kept_on_screen(std::int64_t(ox) + cur_x - grab_x, bar.x1, bar.x2, system_screen_width(), 40),
                  kept_on_screen(std::int64_t(oy) + cur_y - grab_y, bar.y1, bar.y2, system_screen_height(),
                                 system_screen_height()));
      // The window stands where the window system put it, which may be
      // short of where it was asked to go (a window manager's screen edge):
      // the grab point is where the pointer is on the window now.
      grab_x = saturated(std::int64_t(cur_x) - window_x() + ox);
      grab_y = saturated(std::int64_t(cur_y) - window_y() + oy);
    }
    // The button's state first, then the pointer: reading the button takes
    // in what the window system reported, a move of the window too, and
    // the pointer's window position must count from where the window
    // stands when the next step reads the origin.
    state = read_mouse_button(1);
    cur_x = mouse_x();
    cur_y = mouse_y();
  }
  set_mouse_capture(false);
  request_full_redraw();
  apply_cursor("ARROW");
  ToolkitState& st = toolkit_state();
  st.previous_hovered_object = 0;
  st.focused_object = index;
}

// ---------------------------------------------------------------- hover and click by kind

bool has_click_step(std::int32_t kind) {
  switch (kind) {
    case KIND_COMMENT:
    case KIND_PROGRESSBAR:
    case KIND_BORDER:
      return false;
    default:
      return kind >= KIND_WINDOW && kind <= KIND_LAST;
  }
}

void hover_step(int index) {
  ToolkitState& st = toolkit_state();
  const OBJECTDATA o = object_data(index);
  bool mark = true;
  switch (o.KIND) {
    case KIND_WINDOW: {
      const int prev = st.previous_hovered_object;
      if (prev != 0 && !type_is(prev, "WINDOW")) draw_object(prev);
      apply_cursor("ARROW");
      mark = false;
      break;
    }
    case KIND_LAYER:
    case KIND_MAINWINDOWMOVE: break;
    case KIND_TEXTBOX:
      apply_cursor("TYPE");
      draw_textbox(o.VALUE, o.X1, o.Y1, o.X2, o.Y2);
      break;
    case KIND_LABEL:
      draw_label(o.VALUE, o.X1, o.Y1);
      set_text_colour(make_colour(255, 255, 255));
      break;
    case KIND_CHECKBOXL:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_check_button("large", "2", o.X1, o.Y1);
      break;
    case KIND_CHECKBOX:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_check_button("small", "2", o.X1, o.Y1);
      break;
    case KIND_BUTTON:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_picture_button("small", "2", o.X1, o.Y1);
      break;
    case KIND_BUTTONC:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_skinned_button("2", o.EXTRA1, o.X1, o.Y1, o.X2, o.Y2);
      break;
    case KIND_BUTTONL:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_picture_button("large", "2", o.X1, o.Y1);
      break;
    case KIND_ICON: draw_icon(o.EXTRA1, o.ICONLABEL, o.X1, o.Y1); break;
    case KIND_TEXTBOX_PASSWORD:
      apply_cursor("TYPE");
      draw_password_box(o.VALUE, o.X1, o.Y1, o.X2, o.Y2);
      set_text_colour(make_colour(255, 255, 255));
      break;
    case KIND_BUTTONRUX:
      apply_cursor("SELECT");
      if (o.VALUE == "1") draw_rux_button("2", o.EXTRA1, o.X1, o.Y1);
      break;
    case KIND_DROPDOWN: draw_object(index); break;
    default: mark = false; break;  // COMMENT, PROGRESSBAR, BORDER, DATA
  }
  if (mark) st.previous_hovered_object = st.hovered_object;
}

void click_step(int index) {
  ToolkitState& st = toolkit_state();
  st.activated_object = index;
  OBJECTDATA& o = slot_or_scratch(index);
  bool plain_end = true;  // mark := 0 and focus := index
  switch (o.KIND) {
    case KIND_WINDOW:
      activate_window(index);
      plain_end = false;
      break;
    case KIND_LAYER:
      toggle(o, "4");
      if (st.minimize_control_created && same_text(o.NAME, "wnd_minimize")) {
        // The window's own minimise button is no place for the focus: it
        // stays where it was, with its frame if it had one, so that the
        // window restored shows it there and ENTER or SPACE after the
        // restore press what it shows framed, not the hidden button again.
        st.previous_hovered_object = 0;
        plain_end = false;
        set_window_minimised_state(true);
        slot_or_scratch(index).VALUE = "1";
      }
      break;
    case KIND_TEXTBOX:
      edit_text_box(index, false);
      plain_end = false;
      break;
    case KIND_LABEL:
      draw_label(o.VALUE, o.X1, o.Y1);
      set_text_colour(make_colour(255, 255, 255));
      break;
    case KIND_CHECKBOXL:
      toggle(o, "3");
      draw_check_button("large", o.VALUE, o.X1, o.Y1);
      break;
    case KIND_CHECKBOX:
      toggle(o, "3");
      draw_check_button("small", o.VALUE, o.X1, o.Y1);
      reset_mouse_buttons();
      delay_ms(150);
      break;
    case KIND_BUTTON:
      toggle(o, "3");
      draw_picture_button("small", o.VALUE, o.X1, o.Y1);
      break;
    case KIND_BUTTONC:
      press_and_hold(index);
      plain_end = false;
      break;
    case KIND_BUTTONL:
      toggle(o, "3");
      draw_picture_button("large", o.VALUE, o.X1, o.Y1);
      break;
    case KIND_ICON: toggle(o, "4"); break;
    case KIND_TEXTBOX_PASSWORD:
      edit_text_box(index, true);
      plain_end = false;
      break;
    case KIND_BUTTONRUX: {
      toggle(o, "3");
      const OBJECTDATA c = o;
      draw_rux_button(c.VALUE, c.EXTRA1, c.X1, c.Y1);
      break;
    }
    case KIND_DROPDOWN: {
      const std::string chosen = open_dropdown(index);
      slot_or_scratch(index).VALUE = chosen;
      // The box shows the choice at once, wherever the pointer rests (the
      // list gave back the picture it covered, the old choice in it).
      draw_object(index);
      break;
    }
    case KIND_MAINWINDOWMOVE:
      drag_window(index);
      plain_end = false;
      break;
    default: return;
  }
  if (plain_end) {
    st.previous_hovered_object = 0;
    st.focused_object = index;
  }
}

}  // namespace

// ---------------------------------------------------------------- the turn

void gui_event_turn() {
  ToolkitState& st = toolkit_state();
  const bool moved = poll_mouse();
  bool clicked = false;
  if (!moved) {
    if (st.key_input_enabled)
      handle_key(poll_key());
    else
      pump_step_nonblocking();  // the window is served; a key that comes stays pending
  }

  const int hovered = st.hovered_object;
  if (hovered == 0) {
    const int prev = st.previous_hovered_object;
    if (prev != 0) {
      if (!type_is(prev, "WINDOW")) draw_object(prev);
      apply_cursor("ARROW");
    }
    st.previous_hovered_object = 0;
  } else {
    const int prev = st.previous_hovered_object;
    if (prev != 0 && prev != hovered && !type_is(prev, "WINDOW")) draw_object(prev);
    const std::string cursor = object_data(hovered).CURSOR;
    if (!cursor.empty()) {
      const std::string file = cursor_file_for_name(cursor);
      if (file != current_cursor_file()) apply_cursor_file(file);
    }
    const std::int32_t kind = object_data(hovered).KIND;
    if (kind >= KIND_WINDOW && kind <= KIND_LAST) {
      if (st.previous_hovered_object != hovered) hover_step(hovered);
      if (has_click_step(kind)) {
        // A press that came with a pointer move during this turn (the key
        // poll takes messages) belongs to the object under the new position:
        // it is left for the next turn, whose poll finds that object.
        const bool stayed = mouse_x() == last_mouse_x() && mouse_y() == last_mouse_y();
        bool pressed = stayed && mouse_button_down() == 1;
        if (t.key_press != 0) pressed = true;
        if (pressed) {
          click_step(hovered);
          frame_follows_click();
          clicked = true;
        }
      }
    }
  }
  t.key_press = 0;
  // Hover and press looks are drawn over the objects' edges: the frame of
  // the focused object goes back on top of them.
  if ((moved || clicked) && st.framed_object != 0 && st.framed_object == st.focused_object &&
      st.framed_object <= object_count())
    draw_focus_frame();
}

bool poll_mouse() {
  ToolkitState& st = toolkit_state();
  const int x = mouse_x(), y = mouse_y();
  if (x == last_mouse_x() && y == last_mouse_y()) {
    if (t.idle_start == 0) {
      t.idle_start = tick_count();
    } else if (std::uint32_t(tick_count() - t.idle_start) > screensaver_time()) {
      run_screensaver();
      t.idle_start = 0;
    }
    const int sleep = get_gui_parameter(4);
    if (sleep > 0) delay_ms(sleep);
    return false;
  }
  t.idle_start = 0;
  st.previous_hovered_object = st.hovered_object;
  set_last_mouse_x(x);
  set_last_mouse_y(y);
  st.hovered_object = object_at_point(x, y);
  if (st.hovered_object != 0) {
    draw_activity_dot(make_colour(255, 0, 0));
  } else {
    read_mouse_button(1);  // a press arriving over empty space is dropped
    draw_activity_dot(make_colour(0, 255, 0));
    st.hovered_object = 0;
  }
  return true;
}

int mouse_button_down() {
  if (read_mouse_button(1) == 1) return 1;
  if (read_mouse_button(2) == 1) return 2;
  if (read_mouse_button(3) == 1) return 3;
  return 0;
}

void draw_activity_dot(Colour colour) {
  const int w = window_width(), h = window_height();
  put_pixel(w - 6, h - 6, colour);
  put_pixel(w - 5, h - 6, colour);
  put_pixel(w - 6, h - 5, colour);
  put_pixel(w - 5, h - 5, colour);
}

// ---------------------------------------------------------------- focus and keys

int focus_next_object() {
  ToolkitState& st = toolkit_state();
  const int old = st.focused_object;
  const int count = object_count();
  int f = old;
  bool found = false;
  for (int step = 0; step < count && !found; ++step) {
    f = f + 1;
    if (f > count || f < 1) f = 1;
    found = takes_focus(f);
  }
  st.focused_object = found ? f : 0;
  // The frame goes from wherever it shows, so that only the new focus is
  // framed.
  take_frame_away();
  draw_object(old);
  if (found) {
    draw_focus_frame();
    st.framed_object = st.focused_object;
  }
  return st.focused_object;
}

std::string focused_object_name() { return object_data(toolkit_state().focused_object).NAME; }

void press_object_by_key(const std::string& name) {
  if (name.empty()) return;
  set_last_mouse_x(mouse_x());
  set_last_mouse_y(mouse_y());
  const int index = find_object(name);
  if (index < 1) return;
  ToolkitState& st = toolkit_state();
  t.key_press = index;
  const int old = st.hovered_object;
  st.hovered_object = index;
  draw_object(old);
}

void set_key_input(bool on) { toolkit_state().key_input_enabled = on; }
bool key_input() { return toolkit_state().key_input_enabled; }

// ---------------------------------------------------------------- pointer and hover

int last_mouse_x() { return get_gui_parameter(6); }
int last_mouse_y() { return get_gui_parameter(7); }
void set_last_mouse_x(int x) { set_gui_parameter(6, x); }
void set_last_mouse_y(int y) { set_gui_parameter(7, y); }

void clear_hover() {
  toolkit_state().hovered_object = 0;
  toolkit_state().previous_hovered_object = 0;
}

std::string hovered_object_name() {
  const int h = toolkit_state().hovered_object;
  return h > 0 ? object_data(h).NAME : std::string();
}

// ---------------------------------------------------------------- column lists

int column_list_entry(int x, int k) {
  if (x < 1 || x > COLUMN_LIST_COLUMNS || k < 1 || k > COLUMN_LIST_ENTRIES) return 0;
  return column_lists[std::size_t(x - 1) * COLUMN_LIST_ENTRIES + std::size_t(k - 1)];
}

void set_column_list_entry(int x, int k, int index) {
  if (x < 1 || x > COLUMN_LIST_COLUMNS || k < 1 || k > COLUMN_LIST_ENTRIES) return;
  column_lists[std::size_t(x - 1) * COLUMN_LIST_ENTRIES + std::size_t(k - 1)] = index;
}

bool column_hit_test(int k, int x, int y) {
  const int index = column_list_entry(x, k);
  if (index == 0) return false;
  const OBJECTDATA& o = object_data(index);
  return o.X1 <= x && x <= o.X2 && o.Y1 <= y && y <= o.Y2;
}

namespace {
int column_entries_examined() {
  const std::int64_t n = std::int64_t(toolkit_state().column_list_length) + 1;
  return int(std::clamp<std::int64_t>(n, 0, COLUMN_LIST_ENTRIES));
}
}  // namespace

int column_hit_count(int x, int y) {
  int n = 0;
  const int last = column_entries_examined();
  for (int k = 1; k <= last; ++k)
    if (column_hit_test(k, x, y)) ++n;
  return n;
}

bool track_hover_by_columns() {
  ToolkitState& st = toolkit_state();
  const int x = mouse_x(), y = mouse_y();
  if (x == last_mouse_x() && y == last_mouse_y()) {
    const int sleep = get_gui_parameter(4);
    if (sleep > 0) delay_ms(sleep);
    return false;
  }
  st.previous_hovered_object = st.hovered_object;
  bool taken = false;
  const int last = column_entries_examined();
  for (int k = 1; k <= last && !taken; ++k) {
    if (!column_hit_test(k, x, y)) continue;
    const int index = column_list_entry(x, k);
    st.hovered_object = index;
    if (object_data(index).KIND == KIND_WINDOW && column_hit_count(x, y) > 1) {
      // Another listed object covers the point: the window is passed over.
      st.hovered_object = st.previous_hovered_object;
      draw_activity_dot(make_colour(0, 0, 255));
      draw_activity_dot(make_colour(255, 0, 0));
      continue;
    }
    draw_activity_dot(make_colour(255, 0, 0));
    taken = true;
  }
  if (!taken) {
    st.hovered_object = 0;
    draw_activity_dot(make_colour(0, 255, 0));
  }
  set_last_mouse_x(x);
  set_last_mouse_y(y);
  if (st.hovered_object == 0) read_mouse_button(1);
  return true;
}

// ---------------------------------------------------------------- module state

std::uint32_t idle_start() { return t.idle_start; }

void event_turn_reset() {
  t = TurnState{};
  std::fill(column_lists.begin(), column_lists.end(), 0);
}

/*
 * Keeps up to 250 named GUI objects in a fixed table, beside a per-pixel hit map. create_object
 * appends a slot and sizes it by kind, from text metrics or picture sizes. It may centre the
 * object, then paints its rectangle into the hit map as base + index; a window also gets its
 * control objects. Lookups scan slots 1..count by name with ASCII case ignored, and the last match
 * wins. find_object keeps a one-entry cache that is dropped whenever names or slot positions
 * change. reset_objects begins a new screen by raising the generation base instead of clearing the
 * map.
 */
#include "gui/objects.h"

#include <algorithm>
#include <limits>

#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"

namespace {

// Slot 0 exists and stays empty; slots 1..250 hold the objects.
OBJECTDATA slots[OBJECT_SLOTS + 1];
// Returned for out-of-range indices and used as the source past slot 250, so callers always get a
// record.
const OBJECTDATA empty_slot{};
// Highest slot handed out; deleting an object empties its slot but does not lower this.
int count = 0;
int last_created = 0;

// One-entry cache for find_object, matched by exact bytes, not ignoring case.
std::string cache_name;
int cache_index = 0;
bool cache_valid = false;

// Added to each index stored in the hit map; a cell counts only if it holds a value in
// base+1..base+250.
std::int32_t base = 1;
// Cell (x, y) of window pixel x = 1..2048, y = 1..1068 at (y - 1) * 2048 + (x - 1).
std::int32_t hit_map[HIT_MAP_WIDTH * HIT_MAP_HEIGHT];

// Saturates a 64-bit sum to the int32 range, so that coordinates plus picture sizes cannot wrap
// around.
std::int32_t clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Upper-cases ASCII letters only; other bytes compare as they are.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Scans every slot up to count and keeps the last match, so the newest object of a repeated name
// wins; -1 when none matches.
int last_match(std::string_view name) {
  int found = -1;
  for (int i = 1; i <= count; ++i)
    if (same(slots[i].NAME, name)) found = i;
  return found;
}

void forget_cache() {
  cache_name.clear();
  cache_index = 0;
  cache_valid = false;
}

std::int32_t size_x(std::string_view picture) { return picture_attribute(picture, "SIZEX"); }
std::int32_t size_y(std::string_view picture) { return picture_attribute(picture, "SIZEY"); }

// The map cells of a rectangle, clipped to the map; calls f(row pointer,
// first, last) once per row of the part inside.
template <typename F>
void for_each_map_row(const OBJECTDATA& o, F f) {
  // The rectangle is inclusive on both edges. Example: X1 = 0, X2 = 3 clips to columns 1..3,
  // passed as the half-open range row+0 .. row+3.
  std::int64_t x1 = std::max<std::int64_t>(o.X1, 1), x2 = std::min<std::int64_t>(o.X2, HIT_MAP_WIDTH);
  std::int64_t y1 = std::max<std::int64_t>(o.Y1, 1), y2 = std::min<std::int64_t>(o.Y2, HIT_MAP_HEIGHT);
  if (x1 > x2 || y1 > y2) return;
  for (std::int64_t y = y1; y <= y2; ++y) {
    std::int32_t* row = hit_map + (y - 1) * HIT_MAP_WIDTH;
    f(row + (x1 - 1), row + x2);
  }
}

// The window controls of a window with these edges (primed: below -1 taken as 0).
void add_window_controls(const std::string& window_name, std::int32_t x1p, std::int32_t y1p, std::int32_t x2p) {
  const std::int64_t w = x2p;
  // Centres the control vertically in the title tile. Example: upmiddle2 SIZEY 20 and btnexit
  // SIZEY 14 give ctrl_y = y1p + 3.
  const std::int64_t ctrl_y = y1p + (std::int64_t(size_y("upmiddle2")) - size_y("btnexit")) / 2;
  // The exit control sits just inside the right corner piece, at the right end of the title bar.
  const std::int64_t exit_x1 = w - size_x("upright") - size_x("btnexit");
  create_object("wnd_exit", "layer", "1", "", "", "SELECT", clamp32(exit_x1), clamp32(ctrl_y),
                clamp32(w - size_x("upright")), clamp32(ctrl_y + size_y("btnexit")));
  // Only the window named main_window also gets a move handle and a minimize control.
  if (!same(window_name, "main_window")) return;
  // Leaves room, with 2-pixel gaps, for the maximize and minimize pictures to the left of exit.
  // The move handle then runs from the window's left edge up to 2 pixels short of that point.
  const std::int64_t m = exit_x1 - 2 - size_x("btnmaximize") - 2 - size_x("btnminimize") - 2;
  create_object("movehandle", "MAINWINDOWMOVE", "1", "", "", "SELECT", x1p, y1p, clamp32(m - 2),
                clamp32(ctrl_y + size_y("btnexit")));
  const int before = count;
  create_object("wnd_minimize", "layer", "1", "", "", "SELECT", clamp32(m), clamp32(ctrl_y),
                clamp32(m + size_x("btnminimize")), clamp32(ctrl_y + size_y("btnminimize")));
  // The flag is set only when a slot was really taken; a full table refuses the object and leaves
  // count unchanged.
  if (count > before) toolkit_state().minimize_control_created = true;
}

// Values below -1 become 0, while -1 itself is kept as the centring marker.
std::int32_t primed(std::int32_t v) { return v < -1 ? 0 : v; }

}  // namespace

// ---------------------------------------------------------------- creating

int append_object_name(const std::string& name) {
  if (count >= OBJECT_SLOTS) return 0;
  ++count;
  slots[count].NAME = name;
  return count;
}

void create_object(const std::string& name, const std::string& type, const std::string& value,
                   const std::string& owning_window, const std::string& sound, const std::string& cursor,
                   std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // This pseudo-type creates no slot of its own, only the controls for a window with these edges.
  if (same(type, "WINDOWCONTROLS")) {
    add_window_controls(name, primed(x1), primed(y1), primed(x2));
    return;
  }
  const int index = append_object_name(name);
  if (index == 0) return;  // the table is full
  // Creating a slot can change which slot is the last match for a name, so the cached answer is
  // dropped.
  forget_cache();
  last_created = index;
  ToolkitState& st = toolkit_state();
  // The first object created while nothing has focus takes the focus.
  if (st.focused_object == 0) st.focused_object = index;

  OBJECTDATA& o = slots[index];
  o.TYPE = type;
  o.VALUE = value;
  o.SOUND = sound;
  o.CURSOR = cursor;
  o.OWNINGWINDOW = owning_window;
  o.X1 = x1;
  o.Y1 = y1;
  o.X2 = x2;
  o.Y2 = y2;
  o.KIND = object_kind_code(type);

  // x1 and x2 both -1 asks for horizontal centring after the kind has set the width.
  const bool centre = (x1 == -1 && x2 == -1);
  const std::int64_t x1p = primed(x1), y1p = primed(y1), x2p = primed(x2);

  auto size_by_picture = [&](std::string_view picture) {
    o.X2 = clamp32(x1p + size_x(picture));
    o.Y2 = clamp32(y1p + size_y(picture));
  };
  switch (o.KIND) {
    case KIND_WINDOW:
      o.EXTRA2 = 0;
      break;
    case KIND_TEXTBOX:
    case KIND_TEXTBOX_PASSWORD:
      // One line of text plus 8 pixels of padding; the width stays as given.
      o.Y2 = clamp32(y1p + 8 + text_height("A"));
      break;
    case KIND_COMMENT:
    case KIND_LABEL:
      o.X2 = clamp32(x1p + text_width(value));
      o.Y2 = clamp32(y1p + text_height(value));
      break;
    case KIND_PROGRESSBAR:
      o.Y2 = clamp32(y1p + text_height(value));
      break;
    case KIND_CHECKBOXL:
      size_by_picture("chkl1");
      break;
    case KIND_CHECKBOX:
      size_by_picture("chks1");
      break;
    case KIND_BUTTON:
      size_by_picture("btns1");
      break;
    case KIND_BUTTONL:
      size_by_picture("btnl1");
      break;
    case KIND_BUTTONC: {
      // Width is the label plus 20 pixels, at least 44; height is fixed at 23. Example: a 30-pixel
      // label gives 50, a 10-pixel label gives 44. The label moves to EXTRA1 and VALUE becomes the
      // state "1".
      const std::int64_t w = std::int64_t(text_width(value)) + 20;
      o.X2 = clamp32(w > 44 ? x1p + w : x1p + 44);
      o.Y2 = clamp32(y1p + 23);
      o.VALUE = "1";
      o.EXTRA1 = value;
      break;
    }
    case KIND_ICON: {
      // VALUE holds a setting line: token 1 is the icon's label and token 2 the picture that sets
      // its size.
      parse_setting_line(value);
      o.ICONLABEL = setting_token(1);
      o.EXTRA1 = setting_token(2);
      o.X2 = clamp32(std::int64_t(o.X1) + size_x(o.EXTRA1));
      o.Y2 = clamp32(std::int64_t(o.Y1) + size_y(o.EXTRA1));
      o.VALUE = "1";
      break;
    }
    case KIND_BUTTONRUX:
      // Sized by the picture named VALUE + "0"; VALUE is kept in EXTRA1.
      size_by_picture(value + "0");
      o.VALUE = "1";
      o.EXTRA1 = value;
      break;
    case KIND_DROPDOWN:
      o.Y2 = clamp32(y1p + text_height(value));
      o.VALUE = "1";
      o.EXTRA1 = value;
      o.CURSOR = "SELECT";
      break;
    default:
      break;
  }

  if (centre) {
    // Example: a label with x1 = -1 and width 100 in an 800-pixel window gives left 350, so X1 =
    // 350 and X2 = 450.
    const std::int64_t w = std::int64_t(o.X2) - o.X1;
    const std::int64_t left = (std::int64_t(window_width()) - w) / 2;
    o.X1 = clamp32(left);
    o.X2 = clamp32(left + w);
  }

  // Later objects overwrite the cells of earlier ones, so the newest object wins where rectangles
  // overlap. BORDER objects never take clicks.
  if (o.KIND != KIND_BORDER) paint_object_hit_area(index);

  if (o.KIND == KIND_WINDOW) {
    add_window_controls(name, static_cast<std::int32_t>(x1p), static_cast<std::int32_t>(y1p),
                        static_cast<std::int32_t>(x2p));
    // The window controls made above moved last_created, so it is pointed back at the window.
    last_created = index;
  }
}

// ---------------------------------------------------------------- lookups

bool delete_object(std::string_view text, std::string_view key) {
  // With key OWNINGWINDOW the match is on the owning window, otherwise on NAME; each call removes
  // only the last match.
  const bool by_window = same(key, "OWNINGWINDOW");
  int found = 0;
  for (int i = 1; i <= count; ++i)
    if (same(by_window ? slots[i].OWNINGWINDOW : slots[i].NAME, text)) found = i;
  if (found == 0) return false;
  // Must run before the slot is cleared, because erasing reads the slot's edges.
  erase_object_hit_area(found);
  slots[found] = OBJECTDATA{};
  forget_cache();
  return true;
}

int find_object(std::string_view name) {
  // A cached miss (-1) is not trusted and is searched again.
  if (cache_valid && name == cache_name && cache_index != -1) return cache_index;
  const int answer = last_match(name);
  cache_name.assign(name);
  cache_index = answer;
  cache_valid = true;
  return answer;
}

std::string object_value(std::string_view name) {
  const int i = last_match(name);
  return i > 0 ? slots[i].VALUE : std::string();
}

std::int32_t object_geometry(std::string_view name, std::string_view key) {
  const int i = find_object(name);
  if (i < 1) return -1;
  const OBJECTDATA& o = slots[i];
  // X and Y give width and height; any other unknown key or name gives -1.
  if (same(key, "X")) return clamp32(std::int64_t(o.X2) - o.X1);
  if (same(key, "Y")) return clamp32(std::int64_t(o.Y2) - o.Y1);
  if (same(key, "X1")) return o.X1;
  if (same(key, "Y1")) return o.Y1;
  if (same(key, "X2")) return o.X2;
  if (same(key, "Y2")) return o.Y2;
  return -1;
}

std::int32_t object_x1(std::string_view name) { return object_geometry(name, "X1"); }
std::int32_t object_y1(std::string_view name) { return object_geometry(name, "Y1"); }
std::int32_t object_x2(std::string_view name) { return object_geometry(name, "X2"); }
std::int32_t object_y2(std::string_view name) { return object_geometry(name, "Y2"); }

namespace {
std::string* text_field(OBJECTDATA& o, std::string_view key) {
  if (same(key, "NAME")) return &o.NAME;
  if (same(key, "TYPE")) return &o.TYPE;
  if (same(key, "VALUE")) return &o.VALUE;
  if (same(key, "SOUND")) return &o.SOUND;
  if (same(key, "CURSOR")) return &o.CURSOR;
  if (same(key, "EXTRA1")) return &o.EXTRA1;
  if (same(key, "OWNINGWINDOW")) return &o.OWNINGWINDOW;
  return nullptr;
}
}  // namespace

std::string set_object_property(std::string_view name, std::string_view key, const std::string& text,
                                std::int32_t number) {
  // Unlike find_object, this scans without the cache. Numeric keys take number and text keys take
  // text; an unknown key changes nothing. Edges set here do not repaint the hit map.
  const int i = last_match(name);
  if (i < 1) return text;
  OBJECTDATA& o = slots[i];
  if (same(key, "X1")) o.X1 = number;
  else if (same(key, "Y1")) o.Y1 = number;
  else if (same(key, "X2")) o.X2 = number;
  else if (same(key, "Y2")) o.Y2 = number;
  else if (same(key, "EXTRA2")) o.EXTRA2 = number;
  else if (std::string* field = text_field(o, key)) {
    *field = text;
    // Only a NAME change can alter lookup results, so only it drops the cache.
    if (field == &o.NAME) forget_cache();
  }
  return text;
}

std::string get_object_property(std::string_view name, std::string_view key) {
  const int i = last_match(name);
  if (i < 1) return std::string();
  std::string* field = text_field(slots[i], key);
  return field ? *field : std::string();
}

void set_button_state(std::string_view name, int state) {
  const int i = find_object(name);
  if (i < 1) return;
  OBJECTDATA& o = slots[i];
  if (o.KIND != KIND_BUTTONC && o.KIND != KIND_LAYER && o.KIND != KIND_BUTTONRUX) return;
  // State 0 gives "1". State 1 gives "4" for BUTTONC and "3" for the others; any other state gives
  // "3".
  if (state == 0) o.VALUE = "1";
  else if (state == 1) o.VALUE = (o.KIND == KIND_BUTTONC) ? "4" : "3";
  else o.VALUE = "3";
}

// A value of "4" on either exit object means an exit was asked for.
bool exit_requested() { return object_value("exit") == "4" || object_value("wnd_exit") == "4"; }

void clear_exit_request() {
  set_object_property("exit", "value", "1", 1);
  set_object_property("wnd_exit", "value", "1", 1);
}

std::string last_created_object_name() {
  return (last_created >= 1 && last_created <= OBJECT_SLOTS) ? slots[last_created].NAME : std::string();
}

std::string activated_object_name() {
  const int a = toolkit_state().activated_object;
  return (a >= 1 && a <= OBJECT_SLOTS) ? slots[a].NAME : std::string();
}

void clear_activated_object() { toolkit_state().activated_object = 0; }

int object_count() { return count; }

std::string object_name_by_index(int index) {
  return (index >= 1 && index <= count) ? slots[index].NAME : std::string();
}

std::int32_t object_kind_code(std::string_view kind_name) {
  static constexpr std::string_view names[] = {
      "",       "WINDOW",   "LAYER",   "TEXTBOX", "COMMENT",          "LABEL",     "PROGRESSBAR",
      "CHECKBOXL", "CHECKBOX", "BUTTON", "BUTTONC", "BUTTONL",          "ICON",      "TEXTBOX-PASSWORD",
      "BUTTONRUX", "BORDER", "DROPDOWN", "MAINWINDOWMOVE"};
  // The array position of each name equals its kind code; a name not listed gives KIND_DATA.
  for (std::int32_t k = 1; k <= KIND_LAST; ++k)
    if (same(kind_name, names[k])) return k;
  return KIND_DATA;
}

void set_comment_colour(Colour colour, std::string_view kind) {
  if (same(kind, "COMMENT") || same(kind, "LABEL")) set_gui_colour(10, colour);
}

// ---------------------------------------------------------------- screens

void reset_objects(int mode) {
  // Each new screen raises base by 250, so every old cell now falls at or below base and reads as
  // empty. Example: base 1 becomes 251. Near 50000 the map is zeroed once and base starts again at
  // 0.
  if (base >= 50000) {
    base = 0;
    std::fill(std::begin(hit_map), std::end(hit_map), 0);
  } else {
    base += OBJECT_SLOTS;
  }
  // At least slot 1 is cleared even when the table is empty.
  const int last = std::max(count, 1);
  for (int i = 1; i <= last; ++i) {
    OBJECTDATA& o = slots[i];
    const std::int32_t kind = o.KIND;
    o = OBJECTDATA{};
    o.KIND = kind;  // the kind code is not cleared; create_object sets it again
  }
  count = 0;
  set_gui_parameter(6, 0);
  set_gui_parameter(7, 0);
  reset_turn_state();
  if (mode == 1) reset_pictures();
  reset_mouse_buttons();
  clear_activated_object();
  forget_cache();
  apply_cursor_file(cursor_file_for_name("ARROW"));
}

void copy_object_memory(int from, int to, int n) {
  // n = 0 means the whole count.
  if (n == 0) n = count;
  if (std::int64_t(to) + n > OBJECT_SLOTS || from < 1 || to < 1 || n < 1) {
    print_centered("Error Calling copy_object_memory , out of object array bounds");
    return;
  }
  for (std::int64_t i = from; i <= std::int64_t(from) + n; ++i) {
    const OBJECTDATA& src = (i <= OBJECT_SLOTS) ? slots[i] : empty_slot;
    OBJECTDATA& dst = slots[to + (i - from)];
    // The destination keeps its own kind code; everything else comes from the source.
    const std::int32_t kind = dst.KIND;
    dst = src;
    dst.KIND = kind;
  }
  forget_cache();
}

void swap_objects(int a, int b) {
  if (a < 1 || a > OBJECT_SLOTS || b < 1 || b > OBJECT_SLOTS) return;
  // The hit map is not repainted, so its cells still name the indices as they were before the
  // swap.
  std::swap(slots[a], slots[b]);
  forget_cache();
}

void show_object_list() {
  for (int i = 1; i <= count; ++i) print_centered(slots[i].NAME + " " + slots[i].TYPE + " " + slots[i].VALUE);
}

// ---------------------------------------------------------------- hit map

int object_at_point(int x, int y) {
  if (x < 1 || y < 1 || x > HIT_MAP_WIDTH || y > HIT_MAP_HEIGHT) return 0;
  const std::int32_t v = hit_map[(y - 1) * HIT_MAP_WIDTH + (x - 1)];
  // Example: with base 251, a cell of 254 names slot 3, and a cell of 200 from an earlier screen
  // gives 0.
  return (v > base && v <= base + OBJECT_SLOTS) ? v - base : 0;
}

void paint_object_hit_area(int index) {
  if (index < 1 || index > OBJECT_SLOTS) return;
  const std::int32_t v = base + index;
  for_each_map_row(slots[index], [v](std::int32_t* first, std::int32_t* end) { std::fill(first, end, v); });
}

void erase_object_hit_area(int index) {
  if (index < 1 || index > OBJECT_SLOTS) return;
  const std::int32_t v = base + index;
  for_each_map_row(slots[index], [v](std::int32_t* first, std::int32_t* end) {
    // Clears only cells still holding this object's value, so the parts a later object painted
    // over stay with it.
    std::replace(first, end, v, 0);
  });
}

void show_hit_map() {
  const int w = std::min(window_width(), HIT_MAP_WIDTH), h = std::min(window_height(), HIT_MAP_HEIGHT);
  const Colour red = make_colour(255, 0, 0);
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y)
      if (hit_map[(y - 1) * HIT_MAP_WIDTH + (x - 1)] > base) put_pixel(x, y, red);
}

std::int32_t generation_base() { return base; }

std::int32_t hit_map_cell(int x, int y) {
  if (x < 1 || y < 1 || x > HIT_MAP_WIDTH || y > HIT_MAP_HEIGHT) return 0;
  return hit_map[(y - 1) * HIT_MAP_WIDTH + (x - 1)];
}

// ---------------------------------------------------------------- slots

const OBJECTDATA& object_data(int index) {
  // Index 0 gives the empty slot 0.
  return (index >= 0 && index <= OBJECT_SLOTS) ? slots[index] : empty_slot;
}

OBJECTDATA* object_slot(int index) { return (index >= 1 && index <= OBJECT_SLOTS) ? &slots[index] : nullptr; }

int last_created_object() { return last_created; }

void restore_object_slots(const std::vector<OBJECTDATA>& objects) {
  const int n = static_cast<int>(std::min<size_t>(objects.size(), OBJECT_SLOTS));
  // objects[0] goes to slot 1. Slots past n are left as they were but fall outside the new count.
  for (int i = 1; i <= n; ++i) slots[i] = objects[i - 1];
  count = n;
  forget_cache();
  for (int i = 1; i <= n; ++i) paint_object_hit_area(i);
}

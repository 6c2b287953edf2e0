// RuxFiles: the picture table, the picture memory, the picture settings and
// the two diagnostic logs.
#include "pictures/picture_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// There are nine settings, 0 .. 8. Setting 0 holds the transparency switch, 1 and 2 the extent
// that "ALL" selects, and 5 the picture count. set_picture_setting can overwrite any of them, the
// count included.
constexpr int kSettings = 9;
constexpr const char* kVersion = "0.751";

Colour g_memory[PICTURE_MEMORY_WIDTH * PICTURE_MEMORY_HEIGHT];
// False while nobody has had the cells since the program started: the memory
// is still all zero, so a reset need not clear (and fault in) 13 MB.
bool g_memory_handed_out = false;

// The record and its cached bitmaps move together whenever the table shifts, so the bitmaps stay
// with their name.
struct Slot {
  RUX_INFO info;
  PictureBitmaps bitmaps;
};

// Slots 1 .. 256; index 0 is never used.
Slot g_slots[PICTURE_TABLE_SLOTS + 1];

std::int32_t g_settings[kSettings];
PictureRegion g_region;
int g_load_x = 0, g_load_y = 0;
Colour g_transparent = 0;
// A one-entry lookup cache holds the last upper-cased name asked for and its index, 0 for a miss.
// locate_picture checks any cached hit against the slot before using it.
std::string g_cached_name;
int g_cached_index = 0;
bool g_binary_search = true;
int g_rotation_quality = 2;

int count() { return g_settings[5]; }

void drop_bitmaps(PictureBitmaps& b) {
  b.ready = Surface();
  b.masked = Surface();
  b.ready_exists = false;
  b.masked_exists = false;
}

void empty_slot(Slot& s) {
  s.info = RUX_INFO();
  drop_bitmaps(s.bitmaps);
}

// The runtime's checked output: a log that cannot be written stops the
// program with the runtime's error code.
[[noreturn]] void io_failure(int code, const char* file) {
  std::fprintf(stderr, "Runtime error %d: cannot write %s\n", code, file);
  exit_program(code);
}

// Opens the log for appending and closes it even after a short write. A failed open exits with
// code 5; a short write or a failed close exits with 101.
void append_lines(const char* file, const std::string& text) {
  std::FILE* f = file_open_stream(file, "ab", LinkAtName::replace);
  if (!f) io_failure(5, file);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) io_failure(101, file);
}

}  // namespace

std::string ascii_upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// Every call, whether for a read or a write, marks the memory as handed out, so the next
// reset_pictures clears all of it.
Colour* picture_memory_cells() {
  g_memory_handed_out = true;
  return g_memory;
}

std::string picture_library_version() { return kVersion; }

void set_picture_setting(int i, std::int32_t value) {
  if (i >= 0 && i < kSettings) g_settings[i] = value;
}

std::int32_t get_picture_setting(int i) { return (i >= 0 && i < kSettings) ? g_settings[i] : 0; }

std::int32_t picture_setting_or_limit(int i) {
  if (i == 100) return PICTURE_MEMORY_WIDTH;
  if (i == 101) return PICTURE_MEMORY_HEIGHT;
  return get_picture_setting(i);
}

int locate_picture(std::string_view raw_name) {
  std::string name = ascii_upper(raw_name);
  int result = (name == g_cached_name) ? g_cached_index : 0;
  if (result == 0) {
    const int n = count();
    // The binary search needs slots 1 .. count sorted in the byte order that insert_picture keeps
    // and the comparison below uses. Among duplicate names it may stop at any of them.
    if (g_binary_search) {
      int lo = 1, hi = n;
      while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        const std::string& here = g_slots[mid].info.name;
        if (same_text(here, name)) {
          result = mid;
          break;
        }
        if (name >= here)
          lo = mid + 1;
        else
          hi = mid - 1;
      }
    } else {
      for (int k = 1; k <= n; ++k)
        if (same_text(g_slots[k].info.name, name)) {
          result = k;
          break;
        }
    }
  }
  // Whichever path found the index, the slot must still hold the name. A mismatch is logged to
  // rux_stats.dat and answered as not found, and that miss is then cached.
  if (result != 0) {
    const std::string& now = (result >= 1 && result <= PICTURE_TABLE_SLOTS) ? g_slots[result].info.name
                                                                             : std::string();
    if (!same_text(now, name)) {
      write_stats_log("RUX Locate (" + name + ") as " + int_to_text(result) + now);
      result = 0;
    }
  }
  g_cached_name = name;
  g_cached_index = result;
  return result;
}

// Example: 2^31 + 5 becomes 2147483646, and -2^31 becomes -2147483647.
std::int32_t clamp_edge(std::int64_t v) {
  constexpr std::int64_t lo = std::int64_t(INT32_MIN) + 1, hi = std::int64_t(INT32_MAX) - 1;
  return std::int32_t(std::clamp(v, lo, hi));
}

void insert_picture(const RUX_INFO& given) {
  // The table is capped at 255 pictures, so slot 256 is always left empty, which delete_picture
  // relies on when it shifts down.
  if (count() >= PICTURE_TABLE_MAX) {
    write_debug_log("RUX Memory Full");
    return;
  }
  RUX_INFO info = given;
  info.name = ascii_upper(info.name);
  info.left = clamp_edge(info.left);
  info.top = clamp_edge(info.top);
  info.right = clamp_edge(info.right);
  info.bottom = clamp_edge(info.bottom);
  // The count grows first, so slot n is the free end, and each slot whose name sorts above the new
  // name moves up by one. Example: with A, C in the table, inserting B gives n = 3; C moves to
  // slot 3, A <= B stops the loop, and B goes to slot 2. An equal name lands after the existing
  // one.
  const int n = ++g_settings[5];
  int slot = 1;
  if (n > 1) {
    int k = n;
    for (;;) {
      k = k - 1;
      if (g_slots[k].info.name <= info.name) {
        slot = k + 1;
        break;
      }
      g_slots[k + 1] = std::move(g_slots[k]);
      if (k == 1) {
        slot = 1;
        break;
      }
    }
  }
  // The target slot still holds the moved-from remains of its old occupant, so emptying it gives
  // the new picture no cached bitmaps.
  empty_slot(g_slots[slot]);
  g_slots[slot].info = info;
  g_cached_name = info.name;
  g_cached_index = slot;
}

void register_picture(const RUX_INFO& info) { insert_picture(info); }

void delete_picture(std::string_view name) {
  // This leaves the deleted name cached with its old index. A later lookup of that name finds
  // another name, or an empty one, there and answers 0 through the mismatch check.
  int index = locate_picture(name);
  if (index < 1) return;
  const int n = count();
  if (index == n) {
    empty_slot(g_slots[index]);
  } else {
    // Slot count + 1 is always empty, so the old last slot ends up empty.
    for (int k = index; k <= n && k < PICTURE_TABLE_SLOTS; ++k) g_slots[k] = std::move(g_slots[k + 1]);
    if (n + 1 <= PICTURE_TABLE_SLOTS) empty_slot(g_slots[n + 1]);
  }
  g_settings[5] = n - 1;
}

int select_picture_index(int index) {
  // Right and bottom are exclusive edges, so a record of (10, 20, 110, 70) selects (10, 20, 109,
  // 69).
  if (index <= 0 || index > PICTURE_TABLE_SLOTS) return 0;
  const RUX_INFO& r = g_slots[index].info;
  g_region.x1 = r.left;
  g_region.y1 = r.top;
  g_region.x2 = clamp_edge(std::int64_t(r.right) - 1);
  g_region.y2 = clamp_edge(std::int64_t(r.bottom) - 1);
  return index;
}

int select_picture(std::string_view name) {
  // "ALL" is checked before the table, so a picture with that name cannot be selected by name, and
  // its answer of 1 looks the same as slot 1.
  if (same_text(name, "ALL")) {
    g_region = PictureRegion{1, 1, g_settings[1], g_settings[2]};
    return 1;
  }
  return select_picture_index(locate_picture(name));
}

void set_transparent_colour(Colour c) {
  g_settings[0] = 1;
  g_transparent = c;
}
Colour get_transparent_colour() { return g_transparent; }
// The colour is kept, and get_transparent_colour still returns it.
void clear_transparent_colour() { g_settings[0] = 0; }
// Only the low byte of setting 0 counts, so a value of 256 written through set_picture_setting
// reads as off.
bool transparency_on() { return (g_settings[0] & 0xFF) != 0; }

void plot_unless_transparent(int x, int y, Colour c) {
  if (transparency_on() && c == g_transparent) return;
  put_pixel(x, y, c);
}

void set_load_position(int x, int y) {
  g_load_x = x;
  g_load_y = y;
}
int load_position_x() { return g_load_x; }
int load_position_y() { return g_load_y; }

// Clears settings 1 .. 8, the count among them, but keeps the transparency switch and colour, the
// lookup cache and the search mode. The memory is filled with zero only after some caller has had
// its cells.
void reset_pictures() {
  g_region = PictureRegion{};
  g_load_x = g_load_y = 0;
  for (int i = 1; i < kSettings; ++i) g_settings[i] = 0;
  if (g_memory_handed_out) std::fill(std::begin(g_memory), std::end(g_memory), Colour(0));
  for (int k = 1; k <= PICTURE_TABLE_SLOTS; ++k) empty_slot(g_slots[k]);
}

void write_stats_log(std::string_view reason) {
  std::string block;
  block += "RUX SESSION START 0.751------------------\r\n";
  block += "RUX loaded : " + int_to_text(count()) + "\r\n";
  block += "Reason of output : ";
  block += reason;
  block += "\r\n";
  block += std::string("BINARY SEARCH WAS ") + (g_binary_search ? "ON" : "OFF") + "\r\n";
  for (int k = 1; k <= count() && k <= PICTURE_TABLE_SLOTS; ++k)
    block += int_to_text(k) + "=" + g_slots[k].info.name + " ";
  block += "\r\n";
  block += "SESSION END---------------------------------\r\n";
  append_lines("rux_stats.dat", block);
}

void write_debug_log(std::string_view line) {
  std::string text(line);
  text += "\r\n";
  append_lines("rux_debug.log", text);
}

// Empties the table and resets the switches. Picture memory, the region, the load position and
// every setting other than 0 and 5 stay as they are.
void picture_system_init() {
  g_settings[5] = 0;  // the table is empty
  g_cached_name.clear();
  g_cached_index = 0;
  g_binary_search = true;
  g_settings[0] = 0;
  g_transparent = 0;
  g_rotation_quality = 2;
  for (int k = 1; k <= PICTURE_TABLE_SLOTS; ++k) empty_slot(g_slots[k]);
}

// Releases only the names; slot edges and cached bitmaps remain.
void picture_system_done() {
  for (int k = 1; k <= PICTURE_TABLE_SLOTS; ++k) g_slots[k].info.name = std::string();
  g_cached_name = std::string();
}

const PictureRegion& current_region() { return g_region; }
int picture_count() { return count(); }

RUX_INFO picture_slot(int index) {
  if (index < 1 || index > PICTURE_TABLE_SLOTS) return RUX_INFO();
  return g_slots[index].info;
}

PictureBitmaps* picture_slot_bitmaps(int index) {
  if (index < 1 || index > PICTURE_TABLE_SLOTS) return nullptr;
  return &g_slots[index].bitmaps;
}

void set_binary_search(bool on) { g_binary_search = on; }
bool binary_search_on() { return g_binary_search; }
int rotation_quality() { return g_rotation_quality; }
void store_rotation_quality(int q) { g_rotation_quality = q; }

// Any slot from 1 to 256 is changed, in use or not. The sort order depends only on names, so the
// table stays sorted.
void set_picture_slot_extent(int index, std::int32_t right, std::int32_t bottom) {
  if (index < 1 || index > PICTURE_TABLE_SLOTS) return;
  g_slots[index].info.right = clamp_edge(right);
  g_slots[index].info.bottom = clamp_edge(bottom);
}

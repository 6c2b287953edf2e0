// RuxFiles: the picture table and the picture memory.
//
// Every picture of the running program lives in one fixed store of colour
// values, picture_memory (2348 columns by 1424 rows, coordinates from 1,
// stored column by column), and is found by name through picture_table (256
// slots, at most 255 in use, sorted by name). A picture of W x H pixels placed
// at origin (ox, oy) occupies the cells ox + 1 .. ox + W by oy + 1 .. oy + H
// and is recorded as (ox, oy, ox + W, oy + H); selecting it sets
// current_region to (ox, oy, ox + W - 1, oy + H - 1).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/surface.h"

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr int PICTURE_MEMORY_WIDTH = 2348;
constexpr int PICTURE_MEMORY_HEIGHT = 1424;
constexpr int PICTURE_TABLE_SLOTS = 256;
constexpr int PICTURE_TABLE_MAX = 255;

struct RUX_INFO {
  std::string name;  // ASCII upper case; '' for an empty slot
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct PictureRegion {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The two cached bitmaps a slot owns (made by the drawing routines).
struct PictureBitmaps {
  Surface ready;   // the picture's pixels, transparent ones black when masked exists
  Surface masked;  // monochrome: white (1) where the pixel is the transparent colour
  bool ready_exists = false;
  bool masked_exists = false;
};

std::string picture_library_version();

void set_picture_setting(int i, std::int32_t value);
std::int32_t get_picture_setting(int i);
std::int32_t picture_setting_or_limit(int i);

int locate_picture(std::string_view name);
void insert_picture(const RUX_INFO& info);
// A picture edge computed in 64 bits, kept where it and its neighbours
// (edge - 1 and edge + 1) are 32-bit values: a picture placed near the end
// of the range is cut there.
std::int32_t clamp_edge(std::int64_t v);
void register_picture(const RUX_INFO& info);
void delete_picture(std::string_view name);
int select_picture_index(int index);
int select_picture(std::string_view name);

void set_transparent_colour(Colour c);
Colour get_transparent_colour();
void clear_transparent_colour();
bool transparency_on();
void plot_unless_transparent(int x, int y, Colour c);

void set_load_position(int x, int y);
int load_position_x();
int load_position_y();

void reset_pictures();
void write_stats_log(std::string_view reason);
void write_debug_log(std::string_view line);
void picture_system_init();
void picture_system_done();

// ---- module state that the other units of the picture system reach
const PictureRegion& current_region();
int picture_count();
// The slot's record (an empty record outside 1 .. 256).
RUX_INFO picture_slot(int index);
// The slot's cached bitmaps; null outside 1 .. 256.
PictureBitmaps* picture_slot_bitmaps(int index);
// Binary (true) or linear lookups.
void set_binary_search(bool on);
bool binary_search_on();
int rotation_quality();
// Stores the value as it is; set_rotation_quality (the transforms) checks it
// and explains a bad value first.
void store_rotation_quality(int q);
// The slot's right and bottom edges (a picture that shrinks in place);
// nothing outside 1 .. 256.
void set_picture_slot_extent(int index, std::int32_t right, std::int32_t bottom);

// Cells of picture_memory, bounded: reads outside answer 0, writes outside
// are dropped.
inline bool picture_cell_inside(std::int64_t x, std::int64_t y) {
  return x >= 1 && y >= 1 && x <= PICTURE_MEMORY_WIDTH && y <= PICTURE_MEMORY_HEIGHT;
}
Colour* picture_memory_cells();  // cell (x, y) at (x - 1) * 1424 + (y - 1)
inline Colour picture_cell(std::int64_t x, std::int64_t y) {
  return picture_cell_inside(x, y) ? picture_memory_cells()[(x - 1) * PICTURE_MEMORY_HEIGHT + (y - 1)] : 0;
}
inline void set_picture_cell(std::int64_t x, std::int64_t y, Colour c) {
  if (picture_cell_inside(x, y)) picture_memory_cells()[(x - 1) * PICTURE_MEMORY_HEIGHT + (y - 1)] = c;
}

// ASCII upper case (letters a-z only).
std::string ascii_upper(std::string_view s);

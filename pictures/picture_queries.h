// RuxFiles: single cells of picture_memory, a picture's edges, sizes and
// centring offsets by attribute key or number, frame animations, and the
// export of a picture as program source text.
#pragma once
#include <cstdint>
#include <string_view>

#include "pictures/picture_table.h"

// Cell (x, y); 0 outside 1 .. 2348 by 1 .. 1424.
Colour get_picture_memory_pixel(int x, int y);
// Cell (x, y) := c; nothing outside the memory.
void set_picture_memory_pixel(int x, int y, Colour c);

// Keys (any ASCII case): NUMBER, MAXX, X2, MAXY, Y2, SIZEX, SIZEY, X, Y,
// CENTERX, CENTERY, CENTERX2, CENTERY2. 0 for a name not in the table and for
// an unknown key.
std::int32_t picture_attribute(std::string_view name, std::string_view key);
// Numbers 1 .. 11 as the keys NUMBER .. CENTERY2; 0 for an index <= 0 and an
// unknown number.
std::int32_t picture_attribute_by_number(int index, int number);

void play_animation(std::string_view name, int x, int y, int delay, int count);
int animation_step(std::string_view name, int x, int y, int delay, int frame, int count);

// Mode 1 and mode 2 notations; any other mode leaves the file empty. The
// pixels looked at are those inside picture_memory.
void export_picture_source(std::string_view name, std::string_view file_name, std::string_view variable_name,
                           Colour background, int mode);

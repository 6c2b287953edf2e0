// RuxFiles: drawing pictures of picture_memory on the graphics window.
//
// For a call at (x, y) the picture's pixel (i, j), counted from 0, lands at
// window position (x + 1 + i, y + 1 + j). The fast path, blit_picture, draws
// from two bitmaps cached per picture: "ready" (the pixels) and "masked"
// (1 where a pixel is the transparent colour; made only when transparency was
// on at the first blit). Routines that change a picture's pixels drop them.
#pragma once
#include <string_view>

#include "pictures/picture_table.h"
#include "platform/surface.h"

void draw_picture(std::string_view name, int x, int y);
void draw_picture_by_index(int index, int x, int y);
void blit_picture(std::string_view name, int x, int y);
void blit_picture_centred(std::string_view name);
void draw_picture_centred(std::string_view name);
void draw_picture_in_place(std::string_view name);
void prepare_picture_bitmaps(std::string_view name);
void free_picture_bitmaps(std::string_view name);
// The same for a slot number (the transforms that work by slot).
void free_picture_bitmaps_by_index(int index);
void unload_picture(std::string_view name);
void fill_picture_box(std::string_view name, int x, int y, Colour c);
void erase_move_trail(std::string_view name, int x, int y, int dx, int dy);
void move_picture(std::string_view name, int x, int y, int new_x, int new_y);
void tile_picture(std::string_view name);
void tile_picture_buffered(std::string_view name);

// The off-screen screen buffer. A second begin before the end is ignored.
void begin_screen_buffer();
// The buffer's device context; null while there is no buffer.
DC* screen_buffer_dc();
void draw_picture_to_buffer(std::string_view name, int x, int y);
void end_screen_buffer();

// RuxFiles: loading pictures into picture_memory and naming them in
// picture_table: by file type, from a bitmap, from the clipboard or from a
// device context; copying a picture under a second name; the window region
// of a picture's opaque pixels; JPEG files drawn straight on the window.
//
// Every loader places its picture at the load position and registers it as
// (load_x, load_y, load_x + W, load_y + H). A loader whose reader failed (a
// missing, refused or short file) copies nothing and registers nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "pictures/jpeg_reader.h"
#include "pictures/picture_table.h"
#include "platform/surface.h"

void load_picture(std::string_view file_name);
void load_rux_picture(std::string_view name);
void load_bmp_picture(std::string_view name);
void load_ico_picture(std::string_view name);
void load_cur_picture(std::string_view name);
void load_jpeg_picture(std::string_view file_name);

// What an import copied (after the partial-load clipping).
struct ImportSize {
  int width = 0;
  int height = 0;
};
// Copies the bitmap into picture_memory at the load position and frees it;
// w and h are not used. Registers nothing.
ImportSize import_bitmap_handle(PictureBitmap bitmap, int w = 0, int h = 0);
void import_from_clipboard(std::string_view name);
void import_from_dc(const DC* dc, int w, int h);

// The clipboard's bitmap on this host: a bitmap put there by this process
// (the system clipboard of the desktop carries text only). Null clears it.
void put_bitmap_on_clipboard(PictureBitmap bitmap);

void duplicate_picture(std::string_view source, std::string_view new_name, int dx, int dy);

// The region of the picture's opaque pixels (colour other than the
// transparent colour, whether the switch is on or not), pixel (i, j) at
// window (x + i, y + j); none for a name not in the table or a picture
// without an opaque pixel. Any picture size works; the part of a picture
// outside picture_memory is not looked at.
std::optional<Region> region_from_opaque_pixels(std::string_view name, int x, int y);

void draw_jpeg_at(std::string_view file_name, int x, int y);
void draw_jpeg_centered(std::string_view file_name);
void draw_jpeg_tiled(std::string_view file_name);

std::string strip_extension(std::string_view file_name);
Colour read_picture_memory(int x, int y);

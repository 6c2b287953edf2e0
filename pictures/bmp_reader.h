// RuxFiles: the BMP reader's routines that the loaders call.
#pragma once
#include <cstdint>
#include <string_view>

using Colour = std::uint32_t;

// Reads the file into the reader's buffer (at most 2048 x 769 pixels).
// Answers true only when the pixels were read; a refused, missing or short
// file answers false (after the reader's own message box, where it has one).
bool load_bmp_file(std::string_view path);
int get_bmp_width();
int get_bmp_height();
// Buffer cell (x, y), x from the left and y from the top, from 1; 0 outside.
Colour get_bmp_pixel(int x, int y);

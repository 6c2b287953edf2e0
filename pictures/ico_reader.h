// RuxFiles: the ICO and CUR reader's routines that the loaders call.
#pragma once
#include <cstdint>
#include <string_view>

using Colour = std::uint32_t;

// Reads the file's first image into the reader's buffer (at most 255 x 255).
// Answers true only when the pixels were read; a refused, missing or short
// file answers false (after the reader's own message box, where it has one).
bool load_ico_file(std::string_view path);
int get_ico_width();
int get_ico_height();
// Buffer cell (x, y) from 1; 0 outside.
Colour get_ico_pixel(int x, int y);

// RuxFiles: the JPEG unit. The frame size comes from a probe of the header;
// the decoded picture comes from the host's decoder as a bitmap (a surface)
// that the caller owns.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/surface.h"

using Colour = std::uint32_t;
using PictureBitmap = std::unique_ptr<Surface>;

// Sets the JPEG width and height from the file's frame header; 0 x 0 for a
// missing file, a file shorter than 10 bytes, one without a baseline frame
// and one cut off within its frame header.
void read_jpeg_size(std::string_view path);
int get_jpeg_width();
int get_jpeg_height();
// The decoded picture, or null.
PictureBitmap load_jpeg_bitmap(std::string_view path);
// Draws width x height of the last read_jpeg_size with its top left corner at
// window (x, y), clipped to the decoded bitmap; nothing when it cannot be
// decoded.
void draw_jpeg_file(std::string_view path, int x, int y);
void scan_jpeg_bitmap(std::string_view path);
Colour get_jpeg_pixel(int x, int y);
void set_jpeg_pixel(int x, int y, Colour c);
std::uint8_t reverse_byte_bits(std::uint8_t b);

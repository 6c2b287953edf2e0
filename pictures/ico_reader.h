// RuxFiles: the ICO and CUR reader. Reads the first image of an icon or
// cursor file (the image the first directory entry points to) into a buffer
// of its own, 256 columns by 256 rows of colour values (y = 1 the top row),
// for 1, 4 and 8 bits per pixel with a palette and for 24 and 32 bits.
// Icons and cursors read alike. The buffer is not cleared between files, so
// cells outside the last picture keep older pixels.
//
// Also a writer of one-image 24-bit icons, and the bit helpers the format
// needs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using Colour = std::uint32_t;

constexpr int ICO_BUFFER_SIZE = 256;

// Reads the file's first image into the buffer. Answers true only when the
// pixels were read. False, after the "Ico Files" box: a file that cannot be
// opened, and one that ends within its directory, its image header, its
// palette, a 24- or 32-bit row or a row's padding. False without a box: a
// width or height byte of 0 (a 256-pixel image), a bit count other than 1,
// 4, 8, 24 and 32, and a palette image that ends within its pixel bytes.
bool load_ico_file(std::string_view path);
// The first directory entry's width and height bytes as read (the previous
// file's after one that could not be opened or ended within its directory).
int get_ico_width();
int get_ico_height();
void set_ico_width(std::uint8_t w);
void set_ico_height(std::uint8_t h);
// Buffer cell (x, y) from 1; 0 outside.
Colour get_ico_pixel(int x, int y);
// Stores the cell; nothing outside.
void set_ico_pixel(int x, int y, Colour c);
// Writes the buffer's picture of get_ico_width() x get_ico_height() pixels
// as a one-image 24-bit icon with an all-opaque mask.
void save_ico_file(std::string_view path);
// The reader's box: caption "Ico Files", the text, OK, exclamation icon,
// task modal; clears the ok flag.
void ico_error(const std::string& text);

// a to the power n in 8 bits (1 for n <= 0).
std::uint8_t byte_power(int a, int n);
// Bit array entries 7 .. 0 := the bits of b (entry 0 the least significant).
void byte_to_bits(std::uint8_t b);
// The sum of 2 to the power i times entry i, for i = 0 .. 7.
std::uint8_t bits_to_byte();
// Reverses the order of entries 0 .. n - 1 (n taken within 0 .. 16).
void reverse_bit_array(int n);
// Entry i of the bit array (0 .. 15); 0 outside.
int bit_array_entry(int i);
// 8 - n mod 8, or 0 when n is a multiple of 8 (n mod 8 taken as 0 .. 7).
int pad_bits_to_8(int n);
// 4 - n mod 4, or 0 when n is a multiple of 4 (n mod 4 taken as 0 .. 3).
int pad_bytes_to_4(int n);

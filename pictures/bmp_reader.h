// RuxFiles: the BMP reader. Reads one uncompressed 24-bit Windows bitmap of
// at most 2048 x 769 pixels into a buffer of its own (2048 columns by 769
// rows of colour values, y = 1 the top row); every other kind is explained
// in a "Bmp Files" box or, for 16 and 32 bits and heights below 1, refused
// without one. The buffer is not cleared between files, so cells outside
// the last picture keep older pixels.
//
// The pixel rows are taken at the file header's pixel offset (never inside
// the 54 header bytes), and only when the file holds every row with its
// padding; a file that ends early is told in a box and reads no pixel.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using Colour = std::uint32_t;

constexpr int BMP_MAX_WIDTH = 2048;
constexpr int BMP_MAX_HEIGHT = 769;

// Reads the file into the header record and the buffer. Answers true only
// when the pixels were read; a refused, missing or short file answers false
// (after the reader's own message box, where it has one).
bool load_bmp_file(std::string_view path);
// biWidth and biHeight of the header record as read (also after a refusal;
// after a file that could not be opened, or was shorter than its header, the
// previous file's; 0 at program start).
int get_bmp_width();
int get_bmp_height();
// Buffer cell (x, y), x from the left and y from the top, from 1; 0 outside.
Colour get_bmp_pixel(int x, int y);
// Stores the cell; nothing outside.
void set_bmp_pixel(int x, int y, Colour c);
// The reader's box: caption "Bmp Files", the text, OK, exclamation icon,
// task modal; clears the ok flag.
void bmp_error(const std::string& text);

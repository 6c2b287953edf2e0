// RuxFiles: transforms and effects. They change pictures in place in
// picture_memory (channel scaling, colour replacement, mirroring and colour
// inversion, shrinking by block averages, blending, grey from a channel, an
// edge map), compare two pictures, draw a picture turned by whole degrees,
// and offer effects on a picture or on the whole window (the target word
// "SCREEN"): black dots, black scan lines, smoothing, falling pixels.
//
// Every routine selects its picture(s) by name and does nothing for a name
// that is not in the table. The picture's pixel (i, j), counted from 0, is
// the cell (x1 + 1 + i, y1 + 1 + j) of the selection; pixels are walked
// columns outer, rows inner. A routine that changes a picture's pixels drops
// the picture's cached bitmaps, so the next blit shows the change. Nothing
// outside the named picture's own cells changes, whatever its rectangle:
// loops run only over the part of a picture that lies in picture_memory.
// Words (channel, mode, "SCREEN") are compared after ASCII upper-casing.
#pragma once
#include <cstdint>
#include <string_view>

#include "pictures/picture_table.h"

// v to the nearest integer, halves to the even one.
std::int64_t round_half_even(double v);

// Channel word "RED", "GREEN", "BLUE" or "ALL": that channel (all three) is
// multiplied by percent / 100, clamped to 0 .. 255 and rounded to nearest,
// halves to even. Another word writes every pixel back unchanged.
void scale_picture_channels(std::string_view name, std::string_view channel, double percent);
// Every pixel of colour old becomes new; the cached bitmaps are dropped only
// when a pixel changed.
void replace_picture_colour(std::string_view name, Colour old_colour, Colour new_colour);
// "HORIZONTALY" swaps pixels i and W - 1 - i in every row, "VERTICALY" rows
// j and H - 1 - j in every column, "COLOR" turns every channel c into
// 255 - c; another word changes nothing. The cached bitmaps are dropped in
// every case.
void mirror_picture(std::string_view name, std::string_view mode);
// The mean of each channel over the cells x1 .. x2 by y1 .. y2 (both ends
// included; cells outside picture_memory count as black), truncated. An
// empty rectangle answers black.
Colour average_colour(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
// Shrinks the picture in place to new_width x new_height by block averages
// (one of them 0: that side follows the other's scale). 0 x 0 prints
// "Resize to 0 ?" on the window; a size that would not shrink, or comes to
// less than one pixel, changes nothing. The rest of the old area becomes
// black and the slot's right and bottom shrink. The cached bitmaps are
// dropped in every case.
void resize_picture(std::string_view name, int new_width, int new_height);
// Below 0: a box, the value is stored (no hole filling); above 3: a box, 3
// is stored; otherwise stored.
void set_rotation_quality(int quality);
// Draws the picture turned by degrees about its centre onto the window, each
// cell (i, j) at (x + nx, y + ny) of its turn (nx, ny), with hole filling by
// the rotation quality; picture_memory does not change.
void draw_rotated_picture(std::string_view name, int x, int y, int degrees);
// destination's pixel (i, j) := per channel (100 - percent) * a / 100 +
// b * percent / 100, where a and b are the averages of the first's and the
// second's pixels (i, j) .. (i + block, j + block), over the smaller of the
// two sources' sizes; only the destination's own pixels are written. A
// negative block averages to black.
void blend_pictures(std::string_view first, std::string_view second, std::string_view destination, int percent,
                    int block);
// Every pixel becomes grey of its red (1), green (2) or blue (3) value;
// another number changes nothing.
void grey_from_channel(std::string_view name, int channel);
// The number of (pixel, channel) pairs that differ by more than threshold,
// times 255, divided by the number of pixels compared; 255 at most, 0 for a
// name not in the table.
std::uint8_t picture_difference(std::string_view first, std::string_view second, int threshold);
// Every pixel with a right neighbour becomes black when a channel differs
// from the neighbour's by more than threshold, else white; the last column
// keeps its pixels.
void edge_map_picture(std::string_view name, int threshold);
// About percent per cent of the pixels turn black, at random.
void scatter_black_dots(std::string_view target, int percent);
// Rows 0, gap + 1, 2 (gap + 1), ... of the area turn black (on the window as
// lines of width gap). A negative gap counts as 0.
void draw_black_scanlines(std::string_view target, int gap);
// Every pixel with a right and a lower neighbour becomes, per channel,
// ((p + r) / 2 + (p + d) / 2 + (p + rd) / 2) / 3 of itself, its right, lower
// and diagonal neighbours; n is not used.
void smooth_picture(std::string_view target, int n);
// Blits the picture at (x, y), then lets its pixels fall down the window by
// a random 0 .. speed - 1 rows per frame, each frame putting back the window
// pixel a falling one leaves. Only pixels that start inside the window fall.
void drop_picture_pixels(std::string_view name, int x, int y, int speed);

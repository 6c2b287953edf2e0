// RuxFiles: the reader of .rux pictures, the picture system's own text
// format in three dialects ("rux", "rux1", "rux2"). The reader paints
// straight into picture_memory at the load position and leaves the
// picture's size and background in picture settings 1 (LENGTH, the width),
// 2 (WIDTH, the height) and 3 (BK).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/picture_table.h"

// Reads name + ".rux" (the name may hold folders, such as Art\dezur_logo).
// Answers true when a body of a known dialect was read (also one cut off by
// the end of the file); false for a file that could not be opened, an
// invalid id (both with their message box), and a file that ended or closed
// with "}" before its body began (no message). The reading ends after
// 128 MiB, as at the end of the file.
bool load_rux_file(std::string_view name);

// Fills the 15 command parts from a command text.
void split_rux_command(std::string_view text);
// The command parts (1 .. 15); '' and 0 outside.
std::string rux_command_part(int i);
std::int32_t rux_command_value(int i);

// The dialect readers: each reads the rest of the open file.
void read_rux_body();
void read_rux1_body();
void read_rux2_body();

void rux_reader_init();
void rux_reader_done();

// The colour that pixels are drawn in (kept from one file to the next).
Colour rux_current_colour();
void set_rux_current_colour(Colour c);

// The number reader of bracketed commands: leading blanks and tabs, an
// optional sign, then decimal digits, "$" and hexadecimal digits, or "%"
// and binary digits. Anything else, nothing at all, or an overflow gives 0.
std::int32_t rux_number(std::string_view text);

// The colour value of a triple: the low 8 bits of r and b and the low 16
// bits of g, combined as r | g << 8 | b << 16.
Colour rux_colour(std::int64_t r, std::int64_t g, std::int64_t b);

// Stand-in for the BMP reader until its own unit lands: every file is
// refused, so the BMP loader copies and registers nothing.
#include "pictures/bmp_reader.h"

bool load_bmp_file(std::string_view) { return false; }
int get_bmp_width() { return 0; }
int get_bmp_height() { return 0; }
Colour get_bmp_pixel(int, int) { return 0; }

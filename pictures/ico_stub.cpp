// Stand-in for the ICO and CUR reader until its own unit lands: every file is
// refused, so the ICO and CUR loaders copy and register nothing.
#include "pictures/ico_reader.h"

bool load_ico_file(std::string_view) { return false; }
int get_ico_width() { return 0; }
int get_ico_height() { return 0; }
Colour get_ico_pixel(int, int) { return 0; }

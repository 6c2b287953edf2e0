// Fuzz target: a load position anywhere in the 32-bit range and any bytes
// as an icon file (a cursor file when the directory says cursor), read and
// registered through load_picture on the headless window, written back by
// the icon writer and read again, then used as a program uses a picture.
// Every box is answered.
#include <cstdint>
#include <cstdlib>

#include "pictures/ico_reader.h"
#include "pictures/transforms.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture_fuzz::start("/tmp/ico-fuzz-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture_fuzz::Input in = picture_fuzz::split_input(data, size);
  const bool cursor = in.size >= 3 && in.file[2] == 2;
  const char* file = cursor ? "case.cur" : "case.ico";
  picture_fuzz::write_file(file, in);
  picture_fuzz::answer_boxes();
  set_load_position(in.x, in.y);
  load_picture(file);
  if (locate_picture("case")) {
    const int w = get_ico_width(), h = get_ico_height();
    if (w < 1 || w > 255 || h < 1 || h > 255) std::abort();
    picture_fuzz::check_registered("case", in.x, in.y, w, h);
    const Colour corner = get_ico_pixel(w, h);
    save_ico_file("out.ico");
    if (!load_ico_file("out.ico") || get_ico_width() != w || get_ico_height() != h ||
        get_ico_pixel(w, h) != (corner & 0xFFFFFF))
      std::abort();
    edge_map_picture("case", 3);
    picture_fuzz::use_picture("case", in.x, in.y);
  }
  return 0;
}

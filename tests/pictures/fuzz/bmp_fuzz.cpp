// Fuzz target: a load position anywhere in the 32-bit range and any bytes
// as a BMP file, read and registered through load_picture on the headless
// window, changed by the transforms and used as a program uses a picture.
// Every box is answered.
#include <cstdint>
#include <cstdlib>

#include "pictures/bmp_reader.h"
#include "pictures/transforms.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture_fuzz::start("/tmp/bmp-fuzz-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture_fuzz::Input in = picture_fuzz::split_input(data, size);
  picture_fuzz::write_file("case.bmp", in);
  picture_fuzz::answer_boxes();
  set_load_position(in.x, in.y);
  load_picture("case.bmp");
  if (locate_picture("case")) {
    const std::int64_t w = get_bmp_width(), h = get_bmp_height();
    if (w < 1 || w > BMP_MAX_WIDTH || h < 1 || h > BMP_MAX_HEIGHT) std::abort();
    picture_fuzz::check_registered("case", in.x, in.y, w, h);
    mirror_picture("case", "HORIZONTALY");
    resize_picture("case", 0, 1);
    picture_fuzz::use_picture("case", in.x, in.y);
  }
  return 0;
}

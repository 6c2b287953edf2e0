// Fuzz target: a load position anywhere in the 32-bit range and any bytes
// as a .rux file, read and registered through load_rux_picture on the
// headless window, then used as a program uses a picture. Every box is
// answered.
#include <cstdint>
#include <cstdlib>

#include "pictures/rux_reader.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture_fuzz::start("/tmp/rux-fuzz-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture_fuzz::Input in = picture_fuzz::split_input(data, size);
  picture_fuzz::write_file("case.rux", in);
  picture_fuzz::answer_boxes();
  picture_system_init();
  if (picture_count() >= 250) reset_pictures();
  // The size comes from the file alone, not from the file before.
  set_picture_setting(1, 0);
  set_picture_setting(2, 0);
  set_load_position(in.x, in.y);
  load_rux_picture("case");
  if (locate_picture("case")) {
    picture_fuzz::check_registered("case", in.x, in.y, get_picture_setting(1), get_picture_setting(2));
    picture_fuzz::use_picture("case", in.x, in.y);
  }
  return 0;
}

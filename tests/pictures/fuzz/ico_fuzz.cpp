// Fuzz target: any bytes as an icon or a cursor file, read and registered
// through load_picture on the headless window, then written back by the
// icon writer and read again. Every box is answered; the reserved bytes of
// the directory, which the reader does not use, place the picture and
// choose the extension.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/headless.h"
#include "pictures/ico_reader.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_table.h"
#include "pictures/transforms.h"
#include "platform/kavrounit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  char folder[] = "/tmp/ico-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  host::headless::reset();
  open_graphics_window("fuzz", 320, 200, 0);
  picture_system_init();
  reset_pictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int lx = 0, ly = 0;
  bool cursor = false;
  if (size >= 2) {
    lx = std::int8_t(data[0]) * 20;
    ly = std::int8_t(data[1] & 0xFE) * 12;
    cursor = data[1] & 1;
  }
  const char* file = cursor ? "case.cur" : "case.ico";
  std::FILE* f = std::fopen(file, "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  host::headless::set_script("answer ok\nanswer ok\nanswer ok\n");
  set_load_position(lx, ly);
  load_picture(file);
  if (const int slot = locate_picture("case")) {
    const RUX_INFO r = picture_slot(slot);
    if (r.right - r.left < 1 || r.right - r.left > 255 || r.bottom - r.top < 1 || r.bottom - r.top > 255)
      std::abort();
    const Colour corner = get_ico_pixel(r.right - r.left, r.bottom - r.top);
    save_ico_file("out.ico");
    if (!load_ico_file("out.ico") || get_ico_pixel(get_ico_width(), get_ico_height()) != (corner & 0xFFFFFF))
      std::abort();
    edge_map_picture("case", 3);
  }
  // Unloading keeps the table empty without clearing the whole memory; the
  // look-up of another name then keeps the next one from finding a stale
  // cached slot (which would write a statistics block every run).
  if (locate_picture("case")) unload_picture("case");
  locate_picture("none");
  return 0;
}

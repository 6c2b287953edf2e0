// Fuzz target: any bytes as a BMP file, read and registered through
// load_picture on the headless window. Every box is answered; the bytes of
// the file-size field, which the reader does not use, place the picture
// anywhere, also across the memory's edges.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/headless.h"
#include "pictures/bmp_reader.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_table.h"
#include "pictures/transforms.h"
#include "platform/kavrounit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  char folder[] = "/tmp/bmp-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  host::headless::reset();
  open_graphics_window("fuzz", 320, 200, 0);
  picture_system_init();
  reset_pictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int lx = 0, ly = 0;
  if (size >= 6) {
    lx = std::int16_t(data[2] | (data[3] << 8));
    ly = std::int16_t(data[4] | (data[5] << 8));
  }
  std::FILE* f = std::fopen("case.bmp", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  host::headless::set_script("answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\n");
  set_load_position(lx, ly);
  load_picture("case.bmp");
  if (const int slot = locate_picture("case")) {
    const RUX_INFO r = picture_slot(slot);
    if (r.right - r.left < 1 || r.right - r.left > BMP_MAX_WIDTH || r.bottom - r.top < 1 ||
        r.bottom - r.top > BMP_MAX_HEIGHT)
      std::abort();
    mirror_picture("case", "HORIZONTALY");
    resize_picture("case", 0, 1);
  }
  // Unloading keeps the table empty without clearing the whole memory; the
  // look-up of another name then keeps the next one from finding a stale
  // cached slot (which would write a statistics block every run).
  if (locate_picture("case")) unload_picture("case");
  locate_picture("none");
  return 0;
}

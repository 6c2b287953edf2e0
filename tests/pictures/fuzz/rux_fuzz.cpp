// Fuzz target: any bytes as a .rux file, read and registered through
// load_rux_picture on the headless window. Every box is answered.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/headless.h"
#include "host/process_exit.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_table.h"
#include "pictures/rux_reader.h"
#include "platform/kavrounit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  char folder[] = "/tmp/rux-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  host::headless::reset();
  open_graphics_window("fuzz", 320, 200, 0);
  picture_system_init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The load position and the adjustments come from the first bytes, so
  // that pictures land anywhere, also across the memory's edges.
  int lx = 0, ly = 0;
  if (size >= 4) {
    lx = std::int16_t(data[0] | (data[1] << 8));
    ly = std::int16_t(data[2] | (data[3] << 8));
  }
  std::FILE* f = std::fopen("case.rux", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  host::headless::set_script("answer ok\nanswer ok\n");
  picture_system_init();
  if (picture_count() >= 250) reset_pictures();
  set_load_position(lx, ly);
  load_rux_picture("case");
  // Queries over what was registered stay inside the memory too.
  if (locate_picture("case")) {
    region_from_opaque_pixels("case", 0, 0);
    duplicate_picture("case", "copy", -lx, ly / 2);
  }
  return 0;
}

// What the picture fuzz targets share: the input's layout (a load position
// of two 32-bit numbers, then the file's bytes), the picture system on the
// headless window, the check of what a loader registered, and what a
// caller does next with the picture.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/headless.h"
#include "host/transcript.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "platform/kavrounit.h"

namespace picture_fuzz {

// An input: x and y of the load position, little-endian 32-bit numbers in
// bytes 0 .. 7 (missing bytes are 0), and the file, the bytes after them.
struct Input {
  std::int32_t x = 0, y = 0;
  const std::uint8_t* file = nullptr;
  std::size_t size = 0;
};

constexpr std::size_t kPositionBytes = 8;

inline Input split_input(const std::uint8_t* data, std::size_t size) {
  std::uint32_t v[2] = {0, 0};
  for (std::size_t k = 0; k < kPositionBytes && k < size; ++k) v[k / 4] |= std::uint32_t(data[k]) << (8 * (k % 4));
  Input in;
  in.x = std::int32_t(v[0]);
  in.y = std::int32_t(v[1]);
  in.file = data + std::min(size, kPositionBytes);
  in.size = size - std::min(size, kPositionBytes);
  return in;
}

// The input that loads the file's bytes at (x, y).
inline std::string make_input(std::int32_t x, std::int32_t y, const std::string& file) {
  std::string s;
  for (std::uint32_t v : {std::uint32_t(x), std::uint32_t(y)})
    for (int k = 0; k < 4; ++k) s += char((v >> (8 * k)) & 0xFF);
  return s + file;
}

// The headless window and the picture system, in a folder of the run's own.
// A screen no larger than the window keeps the message boxes, which save
// and restore the screen under them, quick.
inline void start(const char* folder_template) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  setenv("TELDRUM_SCREEN", "320x200", 1);
  std::string folder = folder_template;
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
  host::headless::reset();
  open_graphics_window("fuzz", 320, 200, 0);
  picture_system_init();
  reset_pictures();
}

inline void write_file(const char* path, const Input& in) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (in.size) std::fwrite(in.file, 1, in.size, f);
  std::fclose(f);
}

// Answers for every box that a load and the calls after it can show. The
// transcript of the boxes is emptied, so that it does not grow run by run.
inline void answer_boxes() {
  host::transcript_clear();
  std::string s;
  for (int k = 0; k < 8; ++k) s += "answer ok\n";
  host::headless::set_script(s);
}

// A registered edge: the exact value where it and its neighbours are 32-bit
// values, else the last such value on that side.
inline std::int64_t edge(std::int64_t v) {
  return std::clamp<std::int64_t>(v, std::int64_t(INT32_MIN) + 1, std::int64_t(INT32_MAX) - 1);
}

inline int to_int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The picture is registered at (x, y) with the size w x h, each edge cut only
// where it would leave the 32-bit range; its selection is the same
// rectangle, the right and bottom edges inclusive (and cut the same way).
inline void check_registered(std::string_view name, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  const int slot = select_picture(name);
  if (slot == 0) std::abort();
  const PictureRegion s = current_region();
  const RUX_INFO r = picture_slot(slot);
  if (r.left != edge(x) || r.top != edge(y) || r.right != edge(x + w) || r.bottom != edge(y + h)) std::abort();
  if (s.x1 != r.left || s.y1 != r.top || s.x2 != edge(std::int64_t(r.right) - 1) ||
      s.y2 != edge(std::int64_t(r.bottom) - 1))
    std::abort();
}

// The cells of the selected picture inside the picture memory.
inline std::int64_t cells_inside_memory() {
  const PictureRegion r = current_region();
  // Cells x1 + 1 .. x2 + 1 by y1 + 1 .. y2 + 1.
  const std::int64_t w = std::min<std::int64_t>(std::int64_t(r.x2) + 1, PICTURE_MEMORY_WIDTH) - std::max<std::int64_t>(r.x1, 0);
  const std::int64_t h = std::min<std::int64_t>(std::int64_t(r.y2) + 1, PICTURE_MEMORY_HEIGHT) - std::max<std::int64_t>(r.y1, 0);
  return w > 0 && h > 0 ? w * h : 0;
}

// Pictures with more cells in the memory than this skip the routines that
// visit every such cell (the opaque region, the copy, the cached bitmaps,
// the unloading's clearing): a few of them over the whole memory would take
// a second a run, and the edges they compute are found by the pictures at
// the memory's edges and beyond it.
constexpr std::int64_t kQuickCells = 128 * 128;

// What a program does with a picture it has loaded: selects it, asks for its
// edges, sizes and centring offsets, draws it where it lies, at the window's
// corner and centred, fills its box, and (a picture of few cells in the
// memory) draws it through the cached bitmaps, finds its opaque pixels,
// copies it under a second name at the mirrored place and checks the copy's
// record. Then both are unloaded, which keeps the table empty without
// clearing the whole memory; the look-up of another name then keeps the next
// run from finding a stale cached slot (which would write a statistics block
// every run).
inline void use_picture(std::string_view name, std::int32_t x, std::int32_t y) {
  static const char* const keys[] = {"NUMBER", "MAXX",    "X2",      "MAXY",     "Y2",      "SIZEX",   "SIZEY",
                                     "X",      "Y",       "CENTERX", "CENTERY",  "CENTERX2", "CENTERY2"};
  for (const char* k : keys) picture_attribute(name, k);
  for (int n = 1; n <= 11; ++n) picture_attribute_by_number(locate_picture(name), n);
  draw_picture_in_place(name);
  draw_picture(name, 0, 0);
  draw_picture_centred(name);
  fill_picture_box(name, 5, 5, 0x123456);
  select_picture(name);
  const PictureRegion s = current_region();
  if (cells_inside_memory() > kQuickCells) {
    delete_picture(name);
    locate_picture("none");
    return;
  }
  blit_picture(name, to_int(-std::int64_t(x)), 10);
  blit_picture_centred(name);
  region_from_opaque_pixels(name, x, y);
  // The copy has the selection's size.
  const int dx = to_int(-std::int64_t(x)), dy = y / 2;
  duplicate_picture(name, "copy", dx, dy);
  if (locate_picture("copy")) {
    check_registered("copy", dx, dy, std::int64_t(s.x2) - s.x1 + 1, std::int64_t(s.y2) - s.y1 + 1);
    draw_picture_in_place("copy");
    unload_picture("copy");
  }
  if (locate_picture(name)) unload_picture(name);
  locate_picture("none");
}

}  // namespace picture_fuzz

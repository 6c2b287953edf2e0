// The picture system's fast paths: blitting a 640 x 480 picture with a
// transparent colour against a plain copy of the same pixels, and reading a
// rux1 picture of 640 x 480 pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/headless.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "pictures/rux_reader.h"
#include "platform/kavrounit.h"

namespace {

constexpr int W = 640, H = 480;
// Pixels of this colour are skipped by the transparent blit.
const Colour kKey = 0x007B7B;

void open_window() {
  static bool open = false;
  if (open) return;
  setenv("TELDRUM_BACKEND", "headless", 1);
  host::headless::reset();
  // The window is two pixels larger than the picture, so the row + 1 and column + 1 writes of the
  // plain copy stay inside it.
  open_graphics_window("bench", W + 2, H + 2, 0);
  open = true;
}

void make_picture() {
  picture_system_init();
  reset_pictures();
  // Pixels are addressed from 1; for each i, one j in five gives (i*7 + j) % 5 == 0, and 480 is
  // divisible by 5, so exactly 61,440 pixels take the key colour.
  for (int i = 1; i <= W; ++i)
    for (int j = 1; j <= H; ++j) set_picture_memory_pixel(i, j, ((i * 7 + j) % 5 == 0) ? kKey : Colour(i * 31 + j * 977));
  RUX_INFO info;
  info.name = "BIG";
  info.right = W;
  info.bottom = H;
  insert_picture(info);
  set_transparent_colour(kKey);
}

void BM_blit_transparent_640x480(benchmark::State& state) {
  open_window();
  make_picture();
  // The first blit is left out of the timing.
  blit_picture("big", 0, 0);
  for (auto _ : state) {
    blit_picture("big", 0, 0);
    benchmark::ClobberMemory();
  }
  // One item per pixel: 307,200 per iteration.
  state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_blit_transparent_640x480);

// The same pixels copied row by row into the window, no mask.
void BM_plain_copy_640x480(benchmark::State& state) {
  open_window();
  std::vector<Colour> src(size_t(W) * H);
  for (size_t k = 0; k < src.size(); ++k) src[k] = Colour(k * 977);
  host::Surface& fb = host::framebuffer();
  for (auto _ : state) {
    // Row y of the source goes to framebuffer row y + 1, starting at column 1.
    for (int y = 0; y < H; ++y) std::copy(src.data() + size_t(y) * W, src.data() + size_t(y + 1) * W, fb.row(y + 1) + 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_plain_copy_640x480);

void BM_read_rux1_640x480(benchmark::State& state) {
  open_window();
  const std::string folder = std::filesystem::temp_directory_path() / "rux_bench";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/bench.rux";
  // A header, then one line per column x: a colour entry followed by all 480 "p x,y" points, so
  // every pixel is listed once.
  std::string text = "*format=rux1*\r\n[BK(0,0,0)][LENGTH(640)][WIDTH(480)]\r\n&";
  for (int x = 1; x <= W; ++x) {
    text += "c" + std::to_string(x % 256) + "," + std::to_string((x * 3) % 256) + ",17";
    for (int y = 1; y <= H; ++y) text += "p" + std::to_string(x) + "," + std::to_string(y);
    text += "\r\n";
  }
  text += "}";
  std::ofstream(path, std::ios::binary) << text;
  const std::string name = folder + "/bench";
  for (auto _ : state) {
    // The table is reset before each load, so every pass starts from empty.
    picture_system_init();
    reset_pictures();
    load_rux_file(name);
  }
  // The bytes counted are the size of the generated file.
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_read_rux1_640x480)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Drawing through kavrounit on the headless window: clearing the window and
// a whole-window fill against a plain fill of the same framebuffer, and a
// 40-character Greek line printed with its glyphs cached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/display.h"
#include "host/headless.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

void open_window() {
  static bool open = false;
  if (open) return;
  setenv("TELDRUM_BACKEND", "headless", 1);
  open_graphics_window("bench", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  open = true;
}

void BM_PlainFill(benchmark::State& state) {
  open_window();
  host::Surface& s = host::framebuffer();
  for (auto _ : state) {
    std::fill(s.pixels.begin(), s.pixels.end(), 0x00336699u);
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(BM_PlainFill);

void BM_ClearWindow(benchmark::State& state) {
  open_window();
  set_background_colour(0x00336699);
  for (auto _ : state) {
    clear_window();
    benchmark::DoNotOptimize(host::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_ClearWindow);

void BM_FillRectangleWholeWindow(benchmark::State& state) {
  open_window();
  for (auto _ : state) {
    fill_rectangle(0, 0, 640, 480, 0x00FFFFFF, 0x00336699);
    benchmark::DoNotOptimize(host::framebuffer().pixels.data());
  }
}
BENCHMARK(BM_FillRectangleWholeWindow);

void BM_PrintGreekLine(benchmark::State& state) {
  open_window();
  // 40 characters of Greek text in code page 1253
  const std::string line =
      "Η γραμμή των επαφών και ο ημερολόγιος"_cp;
  set_text_cursor(0, 0);
  print_line(line);  // fills the glyph cache
  for (auto _ : state) {
    set_text_cursor(0, 100);
    print_line(line);
  }
  state.SetLabel(std::to_string(line.size()) + " characters");
}
BENCHMARK(BM_PrintGreekLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

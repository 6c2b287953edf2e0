// Presenting the window's picture on the SDL backend: a changed 640 x 480
// framebuffer converted into the window surface and sent to the X server.
// Needs a display (run under Xvfb); skipped without one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "host/display.h"
#include "host/display_backend.h"

namespace {

bool open_sdl_window(benchmark::State& state) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return false;
  }
  setenv("TELDRUM_BACKEND", "sdl", 1);
  if (host::detail::chosen_backend() != "sdl") {
    state.SkipWithError("the backend was chosen before as headless");
    return false;
  }
  if (!host::window_exists() && !host::create_window("bench", 640, 480)) {
    state.SkipWithError("no window");
    return false;
  }
  host::Message m;
  while (host::peek_message(m)) {
  }
  return true;
}

void BM_PresentChanged(benchmark::State& state) {
  if (!open_sdl_window(state)) return;
  host::Surface& fb = host::framebuffer();
  std::uint32_t v = 0;
  for (auto _ : state) {
    // A whole new picture each time, as after a screen is rebuilt.
    fb.pixels[(v * 7919u) % fb.pixels.size()] = v;
    ++v;
    fb.generation++;
    host::detail::present_now(false);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentChanged)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) {
  if (!open_sdl_window(state)) return;
  host::detail::present_now(true);
  for (auto _ : state) host::present();
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace

BENCHMARK_MAIN();

// The event turn's cost: a turn with the pointer still and one after a
// move (headless, virtual clock), and the processor share of a screen that
// idles in its loop on the real clock and the real window.
//
// The idle measurement needs the SDL backend on an X server:
//   Xvfb :99 & DISPLAY=:99 TELDRUM_BACKEND=sdl ./event_turn_bench --benchmark_filter=Idle
// It runs for 20 seconds and reports cpu_percent, the process's processor
// time over the wall time (one core = 100).
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "host/display.h"
#include "host/headless.h"
#include "platform/kavrounit.h"

namespace {

void open_screen() {
  open_graphics_window("bench", 640, 480, 0);
  while (pump_step_nonblocking()) {
  }
  set_font("arial", "greek", 15, 0, 0, 0);
  reset_objects(0);
  for (int i = 0; i < 40; ++i)
    create_object("b" + std::to_string(i), "BUTTONC", "Button " + std::to_string(i), "", "", "",
                  10 + (i % 8) * 75, 10 + (i / 8) * 40, 0, 0);
  create_object("t", "TEXTBOX", "text", "", "", "", 10, 300, 300, 0);
  draw_all_objects();
  set_screensaver_time(0xFFFFFFFFu);
  set_gui_parameter(4, 2);  // the idle sleep Teldrum sets
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_StillTurn(benchmark::State& state) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  host::headless::reset();
  host::headless::set_script("wait 100000000\nmove 1 1\n");
  open_screen();
  set_gui_parameter(4, 0);  // no sleep: the turn's own work only
  set_mouse_position(630, 470);
  gui_event_turn();
  for (auto _ : state) gui_event_turn();
  window_module_reset();
}
BENCHMARK(BM_StillTurn);

void BM_MovedTurn(benchmark::State& state) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  host::headless::reset();
  host::headless::set_script("wait 100000000\nmove 1 1\n");
  open_screen();
  int k = 0;
  for (auto _ : state) {
    // over the buttons, then over nothing: hover looks drawn and taken away
    set_mouse_position(15 + (k % 8) * 75, (k & 8) ? 400 : 15);
    ++k;
    gui_event_turn();
  }
  window_module_reset();
}
BENCHMARK(BM_MovedTurn);

void BM_IdleScreenCpu(benchmark::State& state) {
  const char* backend = std::getenv("TELDRUM_BACKEND");
  if (!backend || std::string(backend) != "sdl" || !std::getenv("DISPLAY")) {
    state.SkipWithError("needs TELDRUM_BACKEND=sdl and an X display (Xvfb)");
    return;
  }
  open_screen();
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const double cpu0 = cpu_seconds();
    const auto t0 = clock::now();
    std::int64_t turns = 0;
    while (clock::now() - t0 < std::chrono::seconds(20)) {
      gui_event_turn();
      ++turns;
    }
    const double wall = std::chrono::duration<double>(clock::now() - t0).count();
    state.counters["cpu_percent"] = 100.0 * (cpu_seconds() - cpu0) / wall;
    state.counters["turns_per_s"] = double(turns) / wall;
  }
  close_graphics_window();
}
BENCHMARK(BM_IdleScreenCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The month calendar and the name days: drawing a month's grid (every day
// cell with its layer object, the header and the month's name) on the
// headless window, and loading the shipped "namedays.dat".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "contacts/calendar.h"
#include "contacts/namedays.h"
#include "gui/objects.h"
#include "platform/kavrounit.h"

namespace {

namespace fs = std::filesystem;

void open_window() {
  static bool opened = false;
  if (opened) return;
  setenv("TELDRUM_BACKEND", "headless", 1);
  open_graphics_window("bench", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  opened = true;
}

// A month of 31 days over six week rows (March 2009 starts on a Sunday).
void BM_DrawMonthCalendar(benchmark::State& state) {
  open_window();
  for (auto _ : state) {
    // as the screen does: the table back to the bare frame first
    reset_objects(0);
    draw_month_calendar(20, 50, 620, 430, 3, 2009);
  }
  state.counters["objects"] = object_count();
}
BENCHMARK(BM_DrawMonthCalendar)->Unit(benchmark::kMicrosecond);

// The shipped file, in a folder of its own made current.
void BM_LoadNameDays(benchmark::State& state) {
  open_window();
  const fs::path shipped = fs::path(__FILE__).parent_path().parent_path() / "data" / "namedays.dat";
  char tmpl[] = "/tmp/teldrum_namedays_bench_XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  const fs::path folder = tmpl;
  fs::copy_file(shipped, folder / "namedays.dat");
  const fs::path old = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) {
    clear_name_days();
    load_name_days();
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "namedays.dat"));
  if (name_days_of(23, 4).empty()) state.SkipWithError("the shipped file was not read");
  fs::current_path(old);
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadNameDays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The object table and the painters: a screen of 40 objects drawn in the
// default skin, and the hit test under the pointer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

bool started = false;

void start_once() {
  if (started) return;
  started = true;
  setenv("TELDRUM_BACKEND", "headless", 1);
  host::headless::reset();
  host::headless::set_script("wait 100000000\n");
  // The program folder that ships with the sources (or the one named by
  // TELDRUM_PROGRAM_FOLDER), for its resources folder and default skin.
  std::string folder = std::getenv("TELDRUM_PROGRAM_FOLDER") ? std::getenv("TELDRUM_PROGRAM_FOLDER") : "";
  if (folder.empty()) {
    folder = __FILE__;
    folder = folder.substr(0, folder.rfind("bench/")) + "data";
  }
  host::change_folder(folder);
  open_graphics_window("bench", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  start_gui("default");
}

// A screen as the program builds them: its window controls, then 40 objects
// of the kinds the screens use most.
void build_screen_of_40() {
  reset_objects(0);
  create_object("main_window", "WINDOW", "Teldrum", "", "", "", 0, 0, 639, 479);
  delete_object("main_window", "NAME");
  for (int i = 0; i < 10; ++i) {
    const int y = 40 + i * 40;
    create_object("c" + std::to_string(i), "COMMENT", "Ονομα"_cp, "", "", "", 20, y, 0, 0);
    create_object("t" + std::to_string(i), "TEXTBOX", "Κείμενο text"_cp, "", "", "", 100, y, 300, 0);
    create_object("b" + std::to_string(i), "BUTTONC", "Εξοδος"_cp, "", "", "", 320, y, 0, 0);
    create_object("k" + std::to_string(i), "CHECKBOX", "1", "", "", "", 420, y, 0, 0);
  }
}

void BM_DrawAllObjects40(benchmark::State& state) {
  start_once();
  build_screen_of_40();
  for (auto _ : state) draw_all_objects();
  state.counters["objects"] = object_count();
}
BENCHMARK(BM_DrawAllObjects40)->Unit(benchmark::kMicrosecond);

void BM_ObjectAtPoint(benchmark::State& state) {
  start_once();
  build_screen_of_40();
  int x = 1, y = 1, sum = 0;
  for (auto _ : state) {
    sum += object_at_point(x, y);
    x = x * 13 % 640 + 1;
    y = y * 7 % 480 + 1;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ObjectAtPoint);

}  // namespace

BENCHMARK_MAIN();

// The ledger of a full month, 31 days of 35 transactions each, in a
// temporary program folder: the month loaded and totalled, and the finance
// window's month graph drawn from it (which loads the month itself) on the
// headless window.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/finance_window.h"
#include "contacts/ledger.h"
#include "contacts/program_folder.h"
#include "host/headless.h"
#include "platform/kavrounit.h"

namespace fs = std::filesystem;

namespace {

// A program folder of its own with a month of 31 x 35 transactions, and the
// headless window; removed again at the end.
struct MonthFolder {
  fs::path root;
  MonthFolder() {
    char tmpl[] = "/tmp/teldrum_ledger_bench_XXXXXX";
    root = ::mkdtemp(tmpl);
    const fs::path financial = root / "User" / "default" / "Financial";
    fs::create_directories(financial);
    for (int d = 1; d <= 31; ++d) {
      std::ofstream f(financial / ("finance_" + std::to_string(d) + "_5_2009.dat"), std::ios::binary);
      for (int i = 0; i < 35; ++i)
        f << "transact(label " << i << ",,person " << d << ",tag," << (d * 131 + i * 17) % 500 << ","
          << 1 + i % 4 << "," << d << ",5,2009)\r\n";
    }
    fs::current_path(root);
    setenv("TELDRUM_BACKEND", "headless", 1);
    host::headless::reset();
    window_module_reset();
    open_graphics_window("bench", 640, 480, 0);
    set_font("arial", "greek", 15, 0, 0, 0);
    program_folder_reset();
    program_folder_init();
    set_default_user();
    init_field_splitter();
    init_finance_unit();
  }
  ~MonthFolder() {
    fs::current_path("/");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

MonthFolder& month_folder() {
  static MonthFolder folder;
  return folder;
}

void BM_LoadMonth31x35(benchmark::State& state) {
  month_folder();
  for (auto _ : state) {
    load_month_transactions(5, 2009);
    benchmark::DoNotOptimize(month_kind_total(1));
  }
  if (month_kind_total(1) == 0 || transaction_count() != 35) state.SkipWithError("the month was not read");
}
BENCHMARK(BM_LoadMonth31x35)->Unit(benchmark::kMillisecond);

void BM_MonthGraph31x35(benchmark::State& state) {
  month_folder();
  for (auto _ : state) {
    draw_month_graph(40, 51, 300, window_height() - 160, 0, 7, 5, 2009);
    benchmark::ClobberMemory();
  }
  if (kind_maximum(2) == 0) state.SkipWithError("the month was not read");
}
BENCHMARK(BM_MonthGraph31x35)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Wall time of the real teldrum binary on the headless backend, warm, in a
// program folder after a normal run (no box at start):
//   StartToMenu   start-up to the main menu drawn; the script closes the
//                 window as soon as the menu loop waits (the close from
//                 outside ends at once, without the shut-down steps);
//   EmptyScript   the same binary with an empty script, closed from
//                 outside at its first message pump;
//   ManyPersons   StartToMenu in a program folder whose index lists 50 000
//                 persons, each with its file in "Database", the stored
//                 code the last one's (the empty folder's StartToMenu is
//                 the measure beside it);
//   AbnormalEnd   ManyPersons after a run that did not end normally: only
//                 that start looks through "Database" (50 000 names) and the
//                 other folders for the temporaries a stopped run left;
//   AbnormalEmpty AbnormalEnd in the empty program folder;
//   AbnormalRatio the two abnormal starts alternated, one of each per
//                 iteration: `ratio` is the median of the many persons' time
//                 over the empty folder's, so a loaded machine disturbs both
//                 alike;
//   ProcessOnly   fork and exec of /bin/true, the floor under both.
// Besides the wall time, child_ms is the processor time (user and system) of
// the teldrum process per run, which a loaded machine disturbs far less.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

constexpr int kManyPersons = 50000;

// A program folder after a normal run, with `persons` persons listed in the
// index, each with its file.
fs::path make_program_folder(int persons) {
  char tmpl[] = "/tmp/teldrum_startup_bench_XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  fs::path f = fs::path(tmpl) / "Teldrum";
  fs::create_directories(f);
  fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data", f, fs::copy_options::recursive);
  fs::remove(f / "Database" / "empty.txt");
  std::string index;
  for (int i = 1; i <= persons; ++i) {
    const std::string code = std::to_string(i);
    const std::string file = "person_number_" + code + ".dat";
    write_file(f / "Database" / file, "CODE(" + code + ")\r\nNAME(person)\r\nSURNAME(number)\r\nBIRTH(0|0|0)\r\n");
    index += file + "\r\n";
  }
  write_file(f / "Database" / "map.map", index);
  write_file(f / "database.dat", std::to_string(persons) + "\r\n");
  write_file(f / "menu.txt", "wait 1\nclose\n");
  write_file(f / "warned_menu.txt", "answer ok\nwait 1\nclose\n");
  write_file(f / "empty.txt", "");
  return f;
}

// The folders live until the process ends (never destroyed, so that the
// clean-up at exit still has their names).
const fs::path& kept_folder(int persons) {
  const fs::path* f = new fs::path(make_program_folder(persons));
  static std::vector<const fs::path*>* made = nullptr;
  if (!made) {
    made = new std::vector<const fs::path*>;
    std::atexit([] {
      std::error_code ec;
      for (const fs::path* p : *made) fs::remove_all(p->parent_path(), ec);
    });
  }
  made->push_back(f);
  return *f;
}

const fs::path& program_folder() {
  static const fs::path& folder = kept_folder(0);
  return folder;
}

const fs::path& many_persons_folder() {
  static const fs::path& folder = kept_folder(kManyPersons);
  return folder;
}

// The processor time of the runs so far, in ms.
double child_ms = 0;

// One run; the run state says the last run ended normally (or, with
// `abnormal`, that it did not), backed up that day (4 March 2026, a day
// without a flagged name day).
int run_teldrum(const char* script, const fs::path& folder = program_folder(), bool abnormal = false) {
  write_file(folder / "boot", std::string(abnormal ? "1" : "0") + "\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("TELDRUM_BACKEND", "headless", 1);
    ::setenv("TELDRUM_SCRIPT", script, 1);
    ::setenv("TELDRUM_DATE", "2026-03-04 10:00:00", 1);
    ::unsetenv("TELDRUM_TRANSCRIPT");
    std::string binary = std::string(TELDRUM_BINARY_DIR) + "/teldrum";
    char* argv[] = {binary.data(), nullptr};
    ::execv(binary.c_str(), argv);
    ::_exit(121);
  }
  int status = 0;
  struct rusage use {};
  ::wait4(pid, &status, 0, &use);
  child_ms += (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The processor time per run of the measured runs.
void count_child_time(benchmark::State& state, double before) {
  state.counters["child_ms"] = benchmark::Counter((child_ms - before) / static_cast<double>(state.iterations()));
}

void StartToMenu(benchmark::State& state) {
  if (run_teldrum("menu.txt") != 0) state.SkipWithError("teldrum did not end with 0");
  const double before = child_ms;
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("menu.txt"));
  count_child_time(state, before);
}
BENCHMARK(StartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void ManyPersons(benchmark::State& state) {
  const fs::path& folder = many_persons_folder();
  if (run_teldrum("menu.txt", folder) != 0) state.SkipWithError("teldrum did not end with 0");
  const double before = child_ms;
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("menu.txt", folder));
  count_child_time(state, before);
  state.counters["persons"] = kManyPersons;
}
BENCHMARK(ManyPersons)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The abnormal end's warning box is answered, then the menu as above.
void AbnormalEnd(benchmark::State& state) {
  const fs::path& folder = many_persons_folder();
  if (run_teldrum("warned_menu.txt", folder, true) != 0) state.SkipWithError("teldrum did not end with 0");
  const double before = child_ms;
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("warned_menu.txt", folder, true));
  count_child_time(state, before);
  state.counters["persons"] = kManyPersons;
}
BENCHMARK(AbnormalEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void AbnormalEmpty(benchmark::State& state) {
  if (run_teldrum("warned_menu.txt", program_folder(), true) != 0) state.SkipWithError("teldrum did not end with 0");
  const double before = child_ms;
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("warned_menu.txt", program_folder(), true));
  count_child_time(state, before);
}
BENCHMARK(AbnormalEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

double timed_ms(const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  if (run_teldrum("warned_menu.txt", folder, true) != 0) std::abort();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void AbnormalRatio(benchmark::State& state) {
  const fs::path& many = many_persons_folder();
  timed_ms(program_folder());
  timed_ms(many);
  std::vector<double> ratios;
  for (auto _ : state) {
    const double empty = timed_ms(program_folder());
    ratios.push_back(timed_ms(many) / empty);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["persons"] = kManyPersons;
}
BENCHMARK(AbnormalRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void EmptyScript(benchmark::State& state) {
  if (run_teldrum("empty.txt") != 0) state.SkipWithError("teldrum did not end with 0");
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("empty.txt"));
}
BENCHMARK(EmptyScript)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void ProcessOnly(benchmark::State& state) {
  for (auto _ : state) {
    pid_t pid = ::fork();
    if (pid == 0) {
      char t[] = "/bin/true";
      char* argv[] = {t, nullptr};
      ::execv(t, argv);
      ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}
BENCHMARK(ProcessOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

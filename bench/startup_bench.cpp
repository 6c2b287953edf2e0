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
//   ProcessOnly   fork and exec of /bin/true, the floor under both.
#include <sys/wait.h>
#include <unistd.h>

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

// One run; the run state says the last run ended normally, backed up that
// day (4 March 2026, a day without a flagged name day).
int run_teldrum(const char* script, const fs::path& folder = program_folder()) {
  write_file(folder / "boot", "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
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
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StartToMenu(benchmark::State& state) {
  if (run_teldrum("menu.txt") != 0) state.SkipWithError("teldrum did not end with 0");
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("menu.txt"));
}
BENCHMARK(StartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void ManyPersons(benchmark::State& state) {
  const fs::path& folder = many_persons_folder();
  if (run_teldrum("menu.txt", folder) != 0) state.SkipWithError("teldrum did not end with 0");
  for (auto _ : state) benchmark::DoNotOptimize(run_teldrum("menu.txt", folder));
  state.counters["persons"] = kManyPersons;
}
BENCHMARK(ManyPersons)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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

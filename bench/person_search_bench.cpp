// The person search over a persons index of real person files, warm cache:
// one name that matches one person out of 1 000, 5 000 and 10 000, beside
// `grep -r` for the same name over the same files. The 10 000 persons are
// searched also with an index that names every file in upper case (each is
// found without regard to case) and with an index that holds 200 lines
// more whose files are gone; both should cost about what the plain one does. The search runs silent
// (the holidays window's mode: the walk, the reads and the tests, nothing
// drawn). The resident memory after the searches is reported per size, to
// show that a search's memory does not grow with the index.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/person_search.h"
#include "contacts/persons.h"
#include "gui/objects.h"
#include "host/cp1253.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "platform/kavrounit.h"

namespace fs = std::filesystem;

namespace {

std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }

const char* const kFirst[] = {"Γιώργος", "Μαρία", "Ιωάννης", "Ελένη", "Κωνσταντίνος", "Αικατερίνη", "Δημήτριος",
                              "Βασιλική", "Νίκος", "Άννα", "Παναγιώτης", "Σοφία"};
const char* const kLast[] = {"Παπαδόπουλος", "Κωνσταντινίδης", "Γεωργίου", "Νικολάου", "Οικονόμου",
                             "Παπαγεωργίου", "Ιωάννου", "Βλάχος", "Αλεξανδροπούλου", "Ρήγας", "Ζαχαρίου"};
const std::string kSought = "Ξενοφών";

// How the index names the person files.
enum Index { PLAIN, UPPER_CASE, STALE_LINES };
const char* const kIndexName[] = {"plain", "upper", "stale"};
constexpr int kStaleLines = 200;

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// A program folder of its own per index size and kind, made once: n person
// files of the size a filled-in person has, the sought one in the middle.
std::string folder_for(int n, Index kind = PLAIN) {
  const fs::path root = fs::temp_directory_path() / ("teldrum_search_bench_" + std::to_string(::getpid()));
  const fs::path folder = root / (std::to_string(n) + kIndexName[kind]);
  if (fs::exists(folder / "Database" / "map.map")) return folder.string();
  fs::create_directories(folder / "Database");
  std::ofstream index(folder / "Database" / "map.map", std::ios::binary);
  for (int i = 1; i <= n; ++i) {
    const std::string name = i == n / 2 ? kSought : kFirst[i % 12];
    const std::string surname = kLast[(i * 7) % 11];
    const std::string file = "p" + std::to_string(i) + ".dat";
    std::ofstream f(folder / "Database" / file, std::ios::binary);
    f << "CODE(" << i << ")\r\n"
      << cp("NAME(" + name + ")\r\nSURNAME(" + surname + ")\r\nAREA(Θεσσαλονίκη)\r\nAREACODE(54622)\r\n")
      << cp("COUNTRY(Ελλάδα)\r\nTELEPHONE(2310555" + std::to_string(1000 + i % 9000) + ")\r\n")
      << cp("PROFESSION(Εκπαιδευτικός)\r\nCELLPHONE(69455" + std::to_string(10000 + i % 90000) + ")\r\n")
      << cp("ADDRESS(Εγνατίας " + std::to_string(i % 300) + ")\r\nEMAIL(person" + std::to_string(i) +
            "@example.gr)\r\n")
      << "CUSTOM(1|" << cp("Σκάκι,Κολύμβηση") << ")\r\nBIRTH(" << (i % 28 + 1) << "|" << (i % 12 + 1) << "|19"
      << (40 + i % 60) << ")\r\n";
    index << (kind == UPPER_CASE ? upper(file) : file) << "\r\n";
    if (kind == STALE_LINES && i % (n / kStaleLines) == 0) index << "gone" << i << ".dat\r\n";
  }
  return folder.string();
}

long resident_kb() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void search_bench(benchmark::State& state, Index kind) {
  const int n = static_cast<int>(state.range(0));
  const std::string folder = folder_for(n, kind);
  const fs::path old = fs::current_path();
  fs::current_path(folder);
  init_field_splitter();
  init_person_record();
  set_search_silent(true);
  PERSONQUERY query;
  query.name = cp(kSought);
  // warm the cache
  reset_objects(0);
  search_persons(0, query, 0);
  for (auto _ : state) {
    reset_objects(0);
    bool found = search_persons(0, query, 0);
    if (!found || object_count() != 1) state.SkipWithError("the sought person was not found once");
    benchmark::DoNotOptimize(found);
  }
  set_search_silent(false);
  state.counters["files"] = n;
  state.counters["resident_kB"] = static_cast<double>(resident_kb());
  fs::current_path(old);
}

void BM_SearchPersons(benchmark::State& state) { search_bench(state, PLAIN); }
BENCHMARK(BM_SearchPersons)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_SearchPersonsIndexInUpperCase(benchmark::State& state) { search_bench(state, UPPER_CASE); }
BENCHMARK(BM_SearchPersonsIndexInUpperCase)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_SearchPersonsWithStaleLines(benchmark::State& state) { search_bench(state, STALE_LINES); }
BENCHMARK(BM_SearchPersonsWithStaleLines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GrepR(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string folder = folder_for(n);
  const std::string command = "cd '" + folder + "' && LC_ALL=C grep -r -l -F '" + cp("NAME(" + kSought + ")") +
                              "' Database > /dev/null";
  if (std::system(command.c_str()) != 0) state.SkipWithError("grep found nothing");
  for (auto _ : state) {
    int rc = std::system(command.c_str());
    benchmark::DoNotOptimize(rc);
  }
  state.counters["files"] = n;
}
BENCHMARK(BM_GrepR)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  open_graphics_window("bench", 640, 480, 0);
  set_font("arial", "greek", 15, 0, 0, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(fs::temp_directory_path() / ("teldrum_search_bench_" + std::to_string(::getpid())), ec);
  return 0;
}

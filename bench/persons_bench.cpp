// One person of the search: load_person of a full person file (every field,
// 20 custom values, Greek texts longer than a short string) and
// person_matches of a query, with the heap allocations per person counted;
// and the save of that person ("Αποθήκευση": the whole file written beside
// it, synced, given the old file's mode and renamed over it).
// The search over 10 000 persons is this, 10 000 times; what it allocates
// per person is the file's opening and the path, never a field.
// Then "Διαγραφή" and the creation of a person in a folder of 1 000 and of
// 50 000 persons: a delete (the index rewritten without the person's line,
// its scratch copy, the file set aside and erased), and a creation right
// after a delete (the stored code, the new file, the index with its line),
// each with the folder quiet before the run as a user's click finds it;
// and, beside them, the floor of a rewrite of that index with its syncs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <thread>
#include <memory>
#include <string>

#include "bench/allocation_count.h"
#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "platform/files.h"
#include "platform/cp_text.h"

namespace {

namespace fs = std::filesystem;

// A program folder with one full person file, made once.
struct Folder {
  fs::path root;
  Folder() {
    char tmpl[] = "/tmp/teldrum_persons_bench_XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    root = tmpl;
    fs::create_directories(root / "Database");
    fs::current_path(root);
    std::string file;
    auto line = [&](const std::string& text) { file += text + "\r\n"; };
    line("CODE(4711)");
    line("NAME(Κωνσταντίνος)"_cp);
    line("SURNAME(Παπαδόπουλος-Οικονόμου)"_cp);
    line("AREA(Θεσσαλονίκη Καλαμαριά)"_cp);
    line("AREACODE(55132)");
    line("COUNTRY(Ελλάδα)"_cp);
    line("TELEPHONE(2310123456)");
    line("PROFESSION(Πολιτικός Μηχανικός)"_cp);
    line("CELLPHONE(6971234567)");
    line("ADDRESS(Λεωφόρος Βασιλίσσης Όλγας 123)"_cp);
    line("EMOTICON(smile)");
    line("OTHER(Συνάντηση κάθε Τρίτη στο γραφείο της οδού Τσιμισκή)"_cp);
    line("EMAIL(konstantinos.papadopoulos@example.gr)");
    for (int i = 1; i <= MAX_CUSTOM_FIELDS; ++i)
      line("CUSTOM(" + std::to_string(i) + "|" + "ποδόσφαιρο,σκάκι,κολύμβηση,μουσική"_cp + ")");
    line("BIRTH(17|11|1973)");
    std::ofstream(root / "Database" / "person.dat", std::ios::binary) << file;
    init_field_splitter();
    init_person_record();
    set_custom_field_count(MAX_CUSTOM_FIELDS);
  }
  ~Folder() {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(root, ec);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

void run(benchmark::State& state, const PERSONQUERY& query, bool expected) {
  folder();
  load_person("person.dat");  // the record's texts take their room once
  if (person_matches(query) != expected) {
    state.SkipWithError("the query does not give the expected answer");
    return;
  }
  long long before = allocations.load();
  for (auto _ : state) {
    load_person("person.dat");
    bool hit = person_matches(query);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["allocs_per_person"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// A name and surname search that this person passes, every field compared.
void BM_LoadAndMatchAHit(benchmark::State& state) {
  PERSONQUERY q;
  q.name = "ΚΩΝΣΤΑΝΤΙΝΟΣ"_cp;
  q.surname = "παπαδοπουλος-οικονομου"_cp;
  q.area = "Θεσσαλονικη Καλαμαρια"_cp;
  q.telephone = "6971234567";
  q.profession = "ΠΟΛΙΤΙΚΟΣ ΜΗΧΑΝΙΚΟΣ"_cp;
  q.day = "17";
  q.month = "11";
  q.year = "1973";
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i) q.custom[i] = "μουσικη"_cp;
  run(state, q, true);
}
BENCHMARK(BM_LoadAndMatchAHit);

// The common search: a surname that this person does not have.
void BM_LoadAndMatchAMiss(benchmark::State& state) {
  PERSONQUERY q;
  q.surname = "Γεωργίου"_cp;
  run(state, q, false);
}
BENCHMARK(BM_LoadAndMatchAMiss);

// The test alone on a loaded person: every custom category searched.
void BM_MatchOnly(benchmark::State& state) {
  folder();
  load_person("person.dat");
  PERSONQUERY q;
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i) q.custom[i] = "κολυμβηση"_cp;
  long long before = allocations.load();
  for (auto _ : state) {
    bool hit = person_matches(q);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MatchOnly);

// The save of the loaded person over its own file.
void BM_SavePerson(benchmark::State& state) {
  folder();
  load_person("person.dat");
  for (auto _ : state) {
    if (save_person("person.dat") != PersonSave::written) {
      state.SkipWithError("the save failed");
      return;
    }
  }
}
BENCHMARK(BM_SavePerson)->Unit(benchmark::kMicrosecond);

// A program folder of n persons, made once for each n: their files, the
// index that lists them and "database.dat" holding the last code.
struct PersonsFolder {
  fs::path root;
  int next = 0;  // the next code to give
  explicit PersonsFolder(int n) {
    char tmpl[] = "/tmp/teldrum_delete_bench_XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    root = tmpl;
    fs::create_directories(root / "Database");
    std::string index;
    for (int i = 1; i <= n; ++i) {
      const std::string f = "nikos_papadopoulos_" + std::to_string(i) + ".dat";
      std::ofstream(root / "Database" / f, std::ios::binary)
          << "CODE(" << i << ")\r\nNAME(Nikos)\r\nSURNAME(Papadopoulos)\r\n";
      index += f + "\r\n";
    }
    std::ofstream(root / "Database" / "map.map", std::ios::binary) << index;
    std::ofstream(root / "database.dat", std::ios::binary) << n << "\r\n";
    next = n + 1;
  }
  ~PersonsFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The folder of n persons made current, quiet for a moment, as a user's
// "Διαγραφή" finds it.
PersonsFolder& persons_folder(int n) {
  static std::map<int, std::unique_ptr<PersonsFolder>> made;
  auto& f = made[n];
  if (!f) f = std::make_unique<PersonsFolder>(n);
  fs::current_path(f->root);
  program_folder_reset();
  program_folder_init();
  person_index_reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return *f;
}

bool create_next(PersonsFolder& f, std::string& file) {
  const std::string code = std::to_string(f.next++);
  if (!create_person(code, "Ion", "Rigas")) return false;
  commit_person_code();
  file = "ion_rigas_" + code + ".dat";
  return true;
}

// A delete of the person created last (a creation, untimed, before each).
void BM_DeletePerson(benchmark::State& state) {
  PersonsFolder& f = persons_folder(static_cast<int>(state.range(0)));
  std::string file;
  for (auto _ : state) {
    state.PauseTiming();
    if (!create_next(f, file)) {
      state.SkipWithError("the creation failed");
      return;
    }
    state.ResumeTiming();
    if (!delete_person(file)) {
      state.SkipWithError("the delete failed");
      return;
    }
  }
}
BENCHMARK(BM_DeletePerson)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A creation right after a delete (the delete, untimed, before each).
void BM_CreateAfterDelete(benchmark::State& state) {
  PersonsFolder& f = persons_folder(static_cast<int>(state.range(0)));
  std::string file;
  if (!create_next(f, file)) {
    state.SkipWithError("the creation failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!delete_person(file)) {
      state.SkipWithError("the delete failed");
      return;
    }
    state.ResumeTiming();
    if (!create_next(f, file)) {
      state.SkipWithError("the creation failed");
      return;
    }
  }
}
BENCHMARK(BM_CreateAfterDelete)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of both: the index of that many persons written whole beside
// itself, synced, renamed over the old one and its folder synced.
void BM_IndexRewriteFloor(benchmark::State& state) {
  persons_folder(static_cast<int>(state.range(0)));
  std::string index;
  file_read_all("Database\\map.map", index);
  for (auto _ : state) {
    if (!file_write_atomic("Database\\map.map", index)) {
      state.SkipWithError("the write failed");
      return;
    }
  }
}
BENCHMARK(BM_IndexRewriteFloor)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// One person of the search: load_person of a full person file (every field,
// 20 custom values, Greek texts longer than a short string) and
// person_matches of a query, with the heap allocations per person counted;
// and the save of that person ("Αποθήκευση": the whole file written beside
// it, synced, given the old file's mode and renamed over it).
// The search over 10 000 persons is this, 10 000 times; what it allocates
// per person is the file's opening and the path, never a field.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "bench/allocation_count.h"
#include "contacts/fields.h"
#include "contacts/persons.h"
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

}  // namespace

BENCHMARK_MAIN();

// The person search's sound-alike match of two 12-letter Greek names, with
// the heap allocations per call counted, and the split of a 200-character
// record line of 10 fields.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/allocation_count.h"
#include "contacts/fields.h"
#include "platform/cp_text.h"

namespace {

// Konstantinos, as typed with accents and as typed in capitals.
const std::string kTyped = "Κωνσταντίνος"_cp;
const std::string kCapitals = "ΚΩΝΣΤΑΝΤΙΝΟΣ"_cp;
// Konstantines: one letter off.
const std::string kOther = "Κωνσταντίνες"_cp;

void run_match(benchmark::State& state, const std::string& a, const std::string& b) {
  long long before = allocations.load();
  for (auto _ : state) {
    bool alike = sounds_alike(a, b);
    benchmark::DoNotOptimize(alike);
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_SoundsAlikeMatch(benchmark::State& state) { run_match(state, kTyped, kCapitals); }
BENCHMARK(BM_SoundsAlikeMatch);

void BM_SoundsAlikeMiss(benchmark::State& state) { run_match(state, kTyped, kOther); }
BENCHMARK(BM_SoundsAlikeMiss);

void BM_SplitFields(benchmark::State& state) {
  init_field_splitter();
  // 10 fields, 200 characters, with numbers where a ledger line has them.
  const std::string head = "transact(Supermarket weekly shopping";
  const std::string tail = ",,Groceries and house,Cash payment,Paid at the counter,Receipt kept,  1250,-340,$7F";
  std::string line = head + std::string(200 - head.size() - tail.size(), '.') + tail;
  long long before = allocations.load();
  for (auto _ : state) {
    int count = split_fields(line);
    benchmark::DoNotOptimize(count);
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["fields"] = split_fields(line);
  state.counters["length"] = static_cast<double>(line.size());
}
BENCHMARK(BM_SplitFields);

}  // namespace

BENCHMARK_MAIN();

// Adding an account to a company of 20,000 accounts: the add operation of menu 2.3 without
// its screen (a new header, its name placed in the index by InsertNameEntry, the account saved).
//
//   BM_AddAccountNearFreeSlot         the index as 8.1 leaves it: a free slot after every name
//   BM_AddAccountAfterManyInsertions  the same index after 20,000 more names without 8.1, so
//                                     that every free slot is taken and names shift
//   BM_AddAccountInFrontOfEveryName   that worn index and a name sorting before every other
//                                     (runs after the benchmark before, which wears the index)
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "temp_company.h"
#include "ui/reorganize_names.h"

namespace {

using namespace kestrel;

constexpr int kAccounts = 20000;

std::string RandomName(std::mt19937& random) {
  static const char* consonants = "BCDFGHKLMNPRSTVWZ";
  static const char* vowels = "aeiou";
  std::string name;
  int syllables = 2 + static_cast<int>(random() % 3);
  for (int k = 0; k < syllables; ++k) {
    name += consonants[random() % 17];
    name += vowels[random() % 5];
  }
  return name + " " + std::to_string(random() % 100000);
}

// The files a benchmark puts back between runs.
constexpr std::initializer_list<const char*> kIndexFiles = {"LOOKUP.001", "ACCTHDR.001",
                                                            "NMESSAG.001"};

// 20,000 random names, as 8.1 has just left them: in order, a free slot after each.
class Company {
 public:
  Company() : company_("3") {
    std::mt19937 random(20000);
    std::vector<std::string> names;
    for (int i = 0; i < kAccounts; ++i) names.push_back(RandomName(random));
    bench::WritePackedIndex(company_.Session(), names);
    company_.Reopen();
    bench::Check(ui::RebuildNameFile(company_.Session()));
    company_.Reopen();
    Keep("spread");
  }

  void Keep(const std::string& label) { company_.Keep(label, kIndexFiles); }
  void Restore(const std::string& label) { company_.Restore(label, kIndexFiles); }
  // One new account; the records its name moved.
  int64_t Add(const std::string& typed) { return company_.AddAccount(typed).moved; }

 private:
  bench::TempCompany company_;
};

Company& TheCompany() {
  static Company company;
  return company;
}

void Report(benchmark::State& state, int64_t moved) {
  state.counters["records_moved_per_add"] =
      benchmark::Counter(static_cast<double>(moved) / static_cast<double>(state.iterations()));
}

void BM_AddAccountNearFreeSlot(benchmark::State& state) {
  Company& c = TheCompany();
  c.Restore("spread");
  std::mt19937 random(1);
  int64_t moved = 0;
  for (auto _ : state) moved += c.Add(RandomName(random));
  Report(state, moved);
}
// A few hundred additions take a small share of the 20,000 free slots, as a day's work does.
BENCHMARK(BM_AddAccountNearFreeSlot)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_AddAccountAfterManyInsertions(benchmark::State& state) {
  Company& c = TheCompany();
  c.Restore("spread");
  std::mt19937 random(2);
  for (int i = 0; i < kAccounts; ++i) c.Add(RandomName(random));
  c.Keep("worn");
  int64_t moved = 0;
  for (auto _ : state) moved += c.Add(RandomName(random));
  Report(state, moved);
}
BENCHMARK(BM_AddAccountAfterManyInsertions)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AddAccountInFrontOfEveryName(benchmark::State& state) {
  Company& c = TheCompany();
  // The worn index of the benchmark before: a name sorting first moves every record up to the
  // first free slot left.
  c.Restore("worn");
  int64_t moved = 0;
  for (auto _ : state) moved += c.Add("Aaaaaa");
  Report(state, moved);
}
BENCHMARK(BM_AddAccountInFrontOfEveryName)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

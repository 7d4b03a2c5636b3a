// Names added to the look-up index one by one, as the account dialogue adds them, on a new
// company whose index is never reorganized (no 8.1 between the adds). Swept at 2,000 and 20,000
// names in a random order, in ascending order (every name after the last one) and in descending
// order (every name in front of all others, the order that used to move the whole index at
// every add). Counters: the records moved in all, the adds that re-spread part or all of the
// index and those that grew it, and the slowest single add.
//
// Beside it, on the index 20,000 random adds leave: a search of every name (FindByPrefix with
// the whole name) on that index as it is and after 8.1 rebuilt it, and the rebuild itself, so
// that an index spread by the adds can be compared with one spread by 8.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/made_up_names.h"
#include "temp_company.h"
#include "ui/name_index.h"
#include "ui/reorganize_names.h"

namespace {

using namespace kestrel;

using bench::Check;

enum Order { kRandom, kAscending, kDescending };

std::vector<std::string> Names(int count, int order) {
  std::vector<std::string> names = testing::MadeUpNames(count, 2000);
  auto byKey = [](const std::string& a, const std::string& b) {
    return ui::UpperKey(a) < ui::UpperKey(b);
  };
  if (order == kAscending) std::sort(names.begin(), names.end(), byKey);
  if (order == kDescending) std::sort(names.rbegin(), names.rend(), byKey);
  return names;
}

// What the searches and the rebuild put back between runs.
constexpr std::initializer_list<const char*> kIndexFiles = {"LOOKUP.001", "ACCTHDR.001"};

void BM_AddNamesWithoutReorganizing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = Names(count, static_cast<int>(state.range(1)));
  int64_t moved = 0, respreads = 0, grown = 0;
  double slowest = 0;  // milliseconds
  bool lost = false;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::TempCompany company;
      moved = respreads = grown = 0;
      slowest = 0;
      state.ResumeTiming();
      for (const std::string& name : names) {
        const auto start = std::chrono::steady_clock::now();
        const accounts::NamePlacement placement = company.AddAccount(name);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        moved += placement.moved;
        respreads += placement.respread ? 1 : 0;
        grown += placement.grew ? 1 : 0;
      }
      state.PauseTiming();
      lost = lost || company.Session().state.counts.AccountHeaderCount != count;
    }
    state.ResumeTiming();
  }
  if (lost) state.SkipWithError("an add was lost");
  state.counters["records_moved"] = static_cast<double>(moved);
  state.counters["respreads"] = static_cast<double>(respreads);
  state.counters["grown"] = static_cast<double>(grown);
  // The longest wait for one name, as the operator meets it.
  state.counters["slowest_add_ms"] = slowest;
  // Seconds per add.
  state.counters["per_add"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddNamesWithoutReorganizing)
    ->ArgNames({"names", "order"})
    ->ArgsProduct({{2000, 20000}, {kRandom, kAscending, kDescending}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The company of 20,000 random adds, built once, with its files as the adds left them kept.
bench::TempCompany& AddedCompany() {
  static bench::TempCompany* company = [] {
    auto* c = new bench::TempCompany;
    for (const std::string& name : Names(20000, kRandom)) c->AddAccount(name);
    c->Keep("kept", kIndexFiles);
    return c;
  }();
  return *company;
}

// Every name searched by its whole text; arg 0: the index as the adds left it, 1: after 8.1.
void BM_SearchEveryName(benchmark::State& state) {
  bench::TempCompany& company = AddedCompany();
  company.Restore("kept", kIndexFiles);
  data::Session& s = company.Session();
  if (state.range(0) == 1) Check(ui::RebuildNameFile(s));
  const std::vector<std::string> names = Names(20000, kRandom);
  for (auto _ : state) {
    for (const std::string& name : names) {
      const ui::PrefixMatch m = ui::FindByPrefix(s, name);
      if (m.MatchCount != 1) {
        state.SkipWithError(("not found alone: " + name).c_str());
        return;
      }
    }
  }
  state.counters["records"] = static_cast<double>(s.state.counts.LookupCount);
  state.counters["per_search"] = benchmark::Counter(
      static_cast<double>(names.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchEveryName)->ArgName("after_8_1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 8.1 over the index 20,000 random adds left.
void BM_RebuildAfterAdds(benchmark::State& state) {
  bench::TempCompany& company = AddedCompany();
  for (auto _ : state) {
    state.PauseTiming();
    company.Restore("kept", kIndexFiles);
    state.ResumeTiming();
    Check(ui::RebuildNameFile(company.Session()));
  }
}
BENCHMARK(BM_RebuildAfterAdds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

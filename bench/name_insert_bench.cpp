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
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "accounts/name_insert.h"
#include "data/company_files.h"
#include "platform/headless.h"
#include "support/made_up_names.h"
#include "ui/name_index.h"
#include "ui/reorganize_names.h"

namespace {

using namespace kestrel;

void Check(const platform::Status& s) {
  if (!s.ok()) throw std::runtime_error(s.ToString());
}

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

// A new company in a temporary folder, deleted with it.
class NewCompany {
 public:
  NewCompany() : home_(MakeHome()), platform_(home_), session_(platform_.Get()) {
    session_.state.MenuGroup = "2";
    session_.state.MenuItem = "1";
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
  }
  ~NewCompany() {
    session_.CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  data::Session& Session() { return session_; }

  // A copy of the index and the headers to go back to.
  void Keep() { CopyFiles("", "kept-"); }
  void Restore() { CopyFiles("kept-", ""); }

  // One new account, as the add screen makes it once a name is typed, then saved.
  void Add(const std::string& typed, accounts::NamePlacement* placement) {
    accounts::Account account = accounts::NewAccount(session_, accounts::AccountKind::kReceivable);
    std::optional<accounts::IndexName> name = accounts::IndexNameOf(typed);
    if (!name) throw std::runtime_error("refused name " + typed);
    Check(accounts::InsertNameEntry(session_, account, *name, accounts::AccountKind::kReceivable,
                                    placement));
    Check(accounts::SaveAccount(session_, account));
  }

 private:
  static std::string MakeHome() {
    std::string path = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (!::mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed");
    return path;
  }

  void CopyFiles(const std::string& from, const std::string& to) {
    session_.CloseAll();
    for (const char* base : {"LOOKUP.001", "ACCTHDR.001"})
      std::filesystem::copy_file(home_ + "/" + from + base, home_ + "/" + to + base,
                                 std::filesystem::copy_options::overwrite_existing);
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
  }

  std::string home_;
  platform::HeadlessPlatform platform_;
  data::Session session_;
};

void BM_AddNamesWithoutReorganizing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = Names(count, static_cast<int>(state.range(1)));
  int64_t moved = 0, respreads = 0, grown = 0;
  double slowest = 0;  // milliseconds
  bool lost = false;
  for (auto _ : state) {
    state.PauseTiming();
    {
      NewCompany company;
      moved = respreads = grown = 0;
      slowest = 0;
      state.ResumeTiming();
      for (const std::string& name : names) {
        accounts::NamePlacement placement;
        const auto start = std::chrono::steady_clock::now();
        company.Add(name, &placement);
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
NewCompany& AddedCompany() {
  static NewCompany* company = [] {
    auto* c = new NewCompany;
    for (const std::string& name : Names(20000, kRandom)) c->Add(name, nullptr);
    c->Keep();
    return c;
  }();
  return *company;
}

// Every name searched by its whole text; arg 0: the index as the adds left it, 1: after 8.1.
void BM_SearchEveryName(benchmark::State& state) {
  NewCompany& company = AddedCompany();
  company.Restore();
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
  NewCompany& company = AddedCompany();
  for (auto _ : state) {
    state.PauseTiming();
    company.Restore();
    state.ResumeTiming();
    Check(ui::RebuildNameFile(company.Session()));
  }
}
BENCHMARK(BM_RebuildAfterAdds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

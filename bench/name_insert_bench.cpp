// Names added to the look-up index one by one, as the account dialogue adds them, on a new
// company whose index is never reorganized (no 8.1 between the adds): every add after the few
// free slots of a new index are used moves the entries after its place down by one. Swept at
// 2,000 and 20,000 names in a random order of names; the counter is the records moved in all.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "accounts/name_insert.h"
#include "data/company_files.h"
#include "platform/headless.h"

namespace {

using namespace kestrel;

void Check(const platform::Status& s) {
  if (!s.ok()) throw std::runtime_error(s.ToString());
}

std::vector<std::string> RandomNames(int count) {
  std::mt19937 random(2000);
  const char* consonants = "BCDFGHKLMNPRSTVWZ";
  const char* vowels = "AEIOU";
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name;
    const int syllables = 2 + static_cast<int>(random() % 3);
    for (int k = 0; k < syllables; ++k) {
      name += consonants[random() % 17];
      name += static_cast<char>(vowels[random() % 5] - 'A' + 'a');
    }
    names.push_back(name + " " + std::to_string(i));
  }
  return names;
}

void BM_AddNamesWithoutReorganizing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = RandomNames(count);
  int64_t moved = 0;
  bool lost = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::string home = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (!::mkdtemp(home.data())) throw std::runtime_error("mkdtemp failed");
    {
      platform::HeadlessPlatform platform(home);
      data::Session session(platform.Get());
      session.state.MenuGroup = "2";
      session.state.MenuItem = "1";
      Check(data::OpenCompanyFiles(session));
      Check(data::ComputeFileCounts(session));
      moved = 0;
      state.ResumeTiming();
      for (const std::string& name : names) {
        // As the add screen does once a name is typed, then the account saved.
        accounts::Account account =
            accounts::NewAccount(session, accounts::AccountKind::kReceivable);
        std::optional<accounts::IndexName> indexName = accounts::IndexNameOf(name);
        if (!indexName) throw std::runtime_error("refused name " + name);
        int64_t shifted = 0;
        Check(accounts::InsertNameEntry(session, account, *indexName,
                                        accounts::AccountKind::kReceivable, &shifted));
        Check(accounts::SaveAccount(session, account));
        moved += shifted;
      }
      state.PauseTiming();
      lost = lost || session.state.counts.AccountHeaderCount != count;
      session.CloseAll();
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    state.ResumeTiming();
  }
  if (lost) state.SkipWithError("an add was lost");
  state.counters["records_moved"] = static_cast<double>(moved);
  // Seconds per add.
  state.counters["per_add"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddNamesWithoutReorganizing)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

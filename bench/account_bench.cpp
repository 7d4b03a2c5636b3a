// Adding an account to a company of 20,000 accounts: the add operation of menu 2.3 without
// its screen (a new header, its name placed in the index by InsertNameEntry, the account saved).
//
//   BM_AddAccountNearFreeSlot         the index as 8.1 leaves it: a free slot after every name
//   BM_AddAccountAfterManyInsertions  the same index after 20,000 more names without 8.1, so
//                                     that every free slot is taken and names shift
//   BM_AddAccountInFrontOfEveryName   that worn index and a name sorting before every other
//                                     (runs after the benchmark before, which wears the index)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "accounts/name_insert.h"
#include "data/company_files.h"
#include "data/records.h"
#include "platform/headless.h"
#include "ui/reorganize_names.h"

namespace {

using namespace kestrel;

constexpr int kAccounts = 20000;

void Check(const platform::Status& s) {
  if (!s.ok()) throw std::runtime_error(s.ToString());
}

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

class Company {
 public:
  Company() : home_(MakeHome()), headless_(home_), session_(headless_.Get()) {
    session_.state.MenuGroup = "2";
    session_.state.MenuItem = "3";
    Open();
    std::mt19937 random(20000);
    platform::RecordFile& lookup = *session_.File(data::kLookupChannel);
    platform::RecordFile& headers = *session_.File(data::kHeaderChannel);
    Check(lookup.Truncate(0));
    Check(data::WriteRecord(lookup, 1, data::NewLookupRecord(1)));
    for (int i = 0; i < kAccounts; ++i) {
      data::LookupRecord entry;
      entry.LkpKind = "1";
      entry.LkpName = RandomName(random);
      entry.LkpSplit = "00";
      entry.LkpHeaderRecord = i + 1;
      Check(data::WriteRecord(lookup, i + 2, entry));
      data::HeaderRecord header;
      header.HdrLookupRecord = i + 2;
      Check(data::WriteRecord(headers, i + 1, header));
    }
    Check(data::WriteRecord(lookup, kAccounts + 2, data::NewLookupRecord(data::kNewLookupRecords)));
    Open();
    // The company has just run 8.1: names in order, a free slot after each.
    Check(ui::RebuildNameFile(session_));
    Open();
    Keep("spread");
  }
  ~Company() {
    session_.CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  data::Session& Session() { return session_; }

  // Copies of the data set to go back to between benchmarks.
  void Keep(const std::string& label) {
    session_.CloseAll();
    for (const char* base : {"LOOKUP.001", "ACCTHDR.001", "NMESSAG.001"})
      if (std::filesystem::exists(home_ + "/" + base))
        std::filesystem::copy_file(home_ + "/" + base, home_ + "/" + label + "-" + base,
                                   std::filesystem::copy_options::overwrite_existing);
    Open();
  }
  void Restore(const std::string& label) {
    session_.CloseAll();
    for (const char* base : {"LOOKUP.001", "ACCTHDR.001", "NMESSAG.001"})
      if (std::filesystem::exists(home_ + "/" + label + "-" + base))
        std::filesystem::copy_file(home_ + "/" + label + "-" + base, home_ + "/" + base,
                                   std::filesystem::copy_options::overwrite_existing);
    Open();
  }

  // One new account, as the add screen makes it once a name is typed, then saved.
  int64_t Add(const std::string& typed) {
    accounts::Account account = accounts::NewAccount(session_, accounts::AccountKind::kReceivable);
    std::optional<accounts::IndexName> name = accounts::IndexNameOf(typed);
    if (!name) throw std::runtime_error("refused name " + typed);
    int64_t moved = 0;
    Check(accounts::InsertNameEntry(session_, account, *name, accounts::AccountKind::kReceivable,
                                    &moved));
    Check(accounts::SaveAccount(session_, account));
    return moved;
  }

 private:
  void Open() {
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
  }

  static std::string MakeHome() {
    std::string path = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (!::mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed");
    return path;
  }

  std::string home_;
  platform::HeadlessPlatform headless_;
  data::Session session_;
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

// The name index with 20,000 accounts: choosing an account at the account prompt by typing the
// beginning of its name (the index searched after every key, as when typed by hand), one
// search of the index, and the rebuild of menu 8.1 from a worn index (names in no order, no
// free slots).
//
// The index is built the way a company gets one: every name written into LOOKUP as the
// accounts came, then the rebuild of 8.1 sorting them and spreading free slots between them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/records.h"
#include "platform/headless.h"
#include "ui/account_prompt.h"
#include "ui/name_index.h"
#include "ui/reorganize_names.h"

namespace {

using namespace kestrel;

constexpr int kNames = 20000;

// Keys one at a time, never one waiting behind another: the search runs after every key.
class HandTypist : public platform::Keyboard {
 public:
  void Type(const std::string& text) {
    for (char c : text) keys_.push_back(platform::Key::Char(static_cast<uint8_t>(c)));
  }
  std::optional<platform::Key> Poll() override {
    if (keys_.empty()) return std::nullopt;
    return Read();
  }
  platform::Key Read() override {
    if (keys_.empty()) throw std::runtime_error("the prompt wanted more keys");
    platform::Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<platform::Key> ReadFor(int) override { return Poll(); }
  bool Pending() override { return false; }
  void DiscardPending() override { keys_.clear(); }

 private:
  std::deque<platform::Key> keys_;
};

class Company {
 public:
  Company()
      : home_(MakeHome()),
        headless_(home_),
        platform_{headless_.screen, typist_,         headless_.printer,
                  headless_.clock,  headless_.files, headless_.shell},
        session_(platform_) {
    session_.state.MenuGroup = "2";
    session_.state.MenuItem = "1";
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
    BuildIndex();
  }
  ~Company() {
    session_.CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  data::Session& Session() { return session_; }
  HandTypist& Typist() { return typist_; }
  const std::vector<std::string>& Names() const { return names_; }

  // Puts back the worn index the company started with.
  void RestoreWornIndex() {
    session_.CloseAll();
    for (const char* base : {"LOOKUP.001", "ACCTHDR.001"})
      std::filesystem::copy_file(home_ + "/worn-" + base, home_ + "/" + base,
                                 std::filesystem::copy_options::overwrite_existing);
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
  }

  static void Check(const platform::Status& s) {
    if (!s.ok()) throw std::runtime_error(s.ToString());
  }

 private:
  static std::string MakeHome() {
    std::string path = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (!::mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed");
    return path;
  }

  void BuildIndex() {
    std::mt19937 random(20000);
    const char* consonants = "BCDFGHKLMNPRSTVWZ";
    const char* vowels = "AEIOU";
    for (int i = 0; i < kNames; ++i) {
      std::string name;
      int syllables = 2 + static_cast<int>(random() % 3);
      for (int k = 0; k < syllables; ++k) {
        name += consonants[random() % 17];
        name += static_cast<char>(vowels[random() % 5] - 'A' + 'a');
      }
      name += ", " + std::string(1, consonants[random() % 17]) + ". " + std::to_string(i);
      names_.push_back(name);
    }
    platform::RecordFile& lookup = *session_.File(data::kLookupChannel);
    platform::RecordFile& headers = *session_.File(data::kHeaderChannel);
    Check(lookup.Truncate(0));
    Check(data::WriteRecord(lookup, 1, data::NewLookupRecord(1)));
    for (int i = 0; i < kNames; ++i) {
      data::LookupRecord entry;
      entry.LkpKind = "1";
      entry.LkpName = names_[i];
      entry.LkpSplit = "00";
      entry.LkpHeaderRecord = i + 1;
      Check(data::WriteRecord(lookup, i + 2, entry));
      data::HeaderRecord header;
      header.HdrLookupRecord = i + 2;
      Check(data::WriteRecord(headers, i + 1, header));
    }
    Check(data::WriteRecord(lookup, kNames + 2, data::NewLookupRecord(data::kNewLookupRecords)));
    Check(lookup.Sync());
    Check(headers.Sync());
    session_.CloseAll();
    for (const char* base : {"LOOKUP.001", "ACCTHDR.001"})
      std::filesystem::copy_file(home_ + "/" + base, home_ + "/worn-" + base);
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
    Check(ui::RebuildNameFile(session_));
  }

  std::string home_;
  platform::HeadlessPlatform headless_;
  HandTypist typist_;
  platform::Platform platform_;
  data::Session session_;
  std::vector<std::string> names_;
};

Company& TheCompany() {
  static Company company;
  return company;
}

// The shortest beginning of each chosen name that no other name shares.
std::vector<std::pair<std::string, int64_t>> UniquePrefixes(Company& c, int count) {
  std::vector<std::pair<std::string, int64_t>> prefixes;
  std::mt19937 random(7);
  while (static_cast<int>(prefixes.size()) < count) {
    int i = static_cast<int>(random() % kNames);
    const std::string& name = c.Names()[i];
    for (size_t length = 1; length <= name.size(); ++length) {
      ui::PrefixMatch m = ui::FindByPrefix(c.Session(), name.substr(0, length));
      if (m.MatchCount == 1) {
        prefixes.emplace_back(name.substr(0, length), i + 1);
        break;
      }
    }
  }
  return prefixes;
}

void BM_ChooseAccountByTypingItsName(benchmark::State& state) {
  Company& c = TheCompany();
  auto prefixes = UniquePrefixes(c, 200);
  size_t next = 0;
  size_t keys = 0;
  ui::AccountRequest request;
  request.prompt = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";
  for (auto _ : state) {
    const auto& [prefix, record] = prefixes[next++ % prefixes.size()];
    c.Typist().Type(prefix);
    keys += prefix.size();
    ui::AccountAnswer answer = ui::AskAccount(c.Session(), request);
    if (answer.record != record) {
      state.SkipWithError("the typed name chose another account");
      break;
    }
  }
  state.counters["keys_per_choice"] =
      benchmark::Counter(static_cast<double>(keys) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ChooseAccountByTypingItsName)->Unit(benchmark::kMillisecond);

void BM_FindByPrefix(benchmark::State& state) {
  Company& c = TheCompany();
  auto prefixes = UniquePrefixes(c, 200);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui::FindByPrefix(c.Session(), prefixes[next++ % 200].first));
  }
}
BENCHMARK(BM_FindByPrefix)->Unit(benchmark::kMicrosecond);

void BM_ReorganizeNameFile(benchmark::State& state) {
  Company& c = TheCompany();
  for (auto _ : state) {
    state.PauseTiming();
    c.RestoreWornIndex();
    state.ResumeTiming();
    ui::ReorganizeNameFile(c.Session());
    if (c.Session().state.counts.LookupCount != 2 * kNames + 2) {
      state.SkipWithError("the rebuilt index has the wrong size");
      break;
    }
  }
}
BENCHMARK(BM_ReorganizeNameFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The name index with 20,000 accounts: choosing an account at the account prompt by typing the
// beginning of its name (the index searched after every key, as when typed by hand), one
// search of the index, and the rebuild of menu 8.1 from a worn index (names in no order, no
// free slots).
//
// The index is built the way a company gets one: every name written into LOOKUP as the
// accounts came, then the rebuild of 8.1 sorting them and spreading free slots between them.
#include <benchmark/benchmark.h>

#include <deque>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "temp_company.h"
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

// 20,000 made-up names, as 8.1 has just left them; the packed index they were written as first
// (no free slot anywhere) is kept to go back to.
class Company {
 public:
  Company() : company_("1", &typist_) {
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
    bench::WritePackedIndex(company_.Session(), names_);
    company_.Keep("worn", kIndexFiles);
    bench::Check(ui::RebuildNameFile(company_.Session()));
  }

  data::Session& Session() { return company_.Session(); }
  HandTypist& Typist() { return typist_; }
  const std::vector<std::string>& Names() const { return names_; }

  // Puts back the worn index the company started with.
  void RestoreWornIndex() { company_.Restore("worn", kIndexFiles); }

 private:
  static constexpr std::initializer_list<const char*> kIndexFiles = {"LOOKUP.001", "ACCTHDR.001"};
  HandTypist typist_;  // before the company, which types with it
  bench::TempCompany company_;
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

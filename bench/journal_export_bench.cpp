// The plain-text journal export against the tools that read it, on the demonstration company's
// large data sets of about 100,000 and 1,000,000 account entries (2,000 and 20,000 accounts):
//
//   BM_ExportJournal/N     ExportJournal of the whole company to a file (as --export-journal)
//   BM_OwnBalancePass/N    our own balance pass over the same books: every account's balance
//                          from its carried balance and the entries of ACCOUNT, every ledger
//                          account's from its entries, reading the files in blocks
//   BM_HledgerBalance/N    `hledger balance` on the exported journal (a child process)
//   BM_LedgerBalance/N     `ledger balance` on it
// The tools' times are wall-clock times (UseRealTime), as is the rest for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/money.h"
#include "data/records.h"
#include "demo_data_set.h"
#include "ledger/ledger_account.h"
#include "platform/host_text_file.h"
#include "reports/journal_export.h"

namespace {

using namespace kestrel;

using bench::Check;

int64_t AccountsFor(int64_t entries) { return entries / 50; }

std::string JournalPath(int64_t entries) {
  return bench::DemoDataSetHome(AccountsFor(entries), entries) + "/books.journal";
}

void Export(int64_t entries) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(AccountsFor(entries), entries));
  data::Session s(platform.Get());
  bench::OpenDemoDataSet(s);
  std::unique_ptr<platform::HostTextFile> out;
  Check(platform::HostTextFile::Create(JournalPath(entries), &out));
  Check(reports::ExportJournal(s, [&](std::string_view text) { return out->Write(text); }));
  Check(out->Commit());
}

const std::string& JournalOf(int64_t entries) {
  static std::map<int64_t, std::string> made;
  auto it = made.find(entries);
  if (it == made.end()) {
    Export(entries);
    it = made.emplace(entries, JournalPath(entries)).first;
  }
  return it->second;
}

void BM_ExportJournal(benchmark::State& state) {
  const int64_t entries = state.range(0);
  bench::DemoDataSetHome(AccountsFor(entries), entries);
  for (auto _ : state) Export(entries);
  state.counters["MB"] =
      static_cast<double>(std::filesystem::file_size(JournalPath(entries))) / (1 << 20);
}

void BM_OwnBalancePass(benchmark::State& state) {
  const int64_t entries = state.range(0);
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(AccountsFor(entries), entries));
  data::Session s(platform.Get());
  bench::OpenDemoDataSet(s);
  int64_t total = 0;
  for (auto _ : state) {
    std::vector<int64_t> balances;
    Check(data::ScanRecords<data::HeaderRecord>(*s.File(data::kHeaderChannel), 1,
                                                s.state.counts.AccountHeaderCount,
                                                [&](int64_t, const data::HeaderRecord& h) {
                                                  balances.push_back(h.HdrCarriedBalance);
                                                  return true;
                                                }));
    Check(data::ScanRecords<data::EntryRecord>(
        *s.File(data::kAccountChannel), 2, s.state.counts.EntryCountInUse,
        [&](int64_t, const data::EntryRecord& e) {
          if (e.EntHeaderRecord >= 1 && e.EntHeaderRecord <= static_cast<int64_t>(balances.size()))
            balances[e.EntHeaderRecord - 1] += data::CentsOf(e.EntAmount);
          return true;
        }));
    for (const char* code : {"CHECK", "SAVE"}) {
      ledger::LedgerAccount account;
      Check(ledger::OpenLedgerFiles(s, code, &account));
      int64_t cents = 0;
      Check(data::ScanRecords<ledger::LedgerEntryRecord>(
          *account.entries, 2, account.NextFree() - 1,
          [&](int64_t, const ledger::LedgerEntryRecord& e) {
            cents -= data::CentsOf(e.GlAmount);
            return true;
          }));
      balances.push_back(cents);
      ledger::CloseLedgerAccount(account);
    }
    for (int64_t b : balances) total += b;
    benchmark::DoNotOptimize(total);
  }
}

void RunTool(benchmark::State& state, const std::string& command) {
  const std::string& journal = JournalOf(state.range(0));
  const std::string line = command + " -f '" + journal + "' balance >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + line).c_str());
}

void BM_HledgerBalance(benchmark::State& state) { RunTool(state, "hledger"); }
void BM_LedgerBalance(benchmark::State& state) { RunTool(state, "ledger"); }

BENCHMARK(BM_ExportJournal)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_OwnBalancePass)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_HledgerBalance)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_LedgerBalance)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

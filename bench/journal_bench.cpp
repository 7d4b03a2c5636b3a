// The journals pass (menu 9.1) over the large data sets of the demonstration company's
// generator: the four journals, the disbursement journal of the checking account, the cash
// flow statement, the budget and the productivity report, printed to a file, as one operator
// pass; beside it the plain block read of the same files, which bounds it.
//
//   BM_JournalPass/E/M     the pass over the data set of E account entries; M = 0 prints only
//                          the totals (summary lines), M = 1 prints every entry (detail lines)
//   BM_BlockRead/E         ACCOUNT and the checking account's entry file read in blocks,
//                          nothing decoded
//
// Counters: entries and ledger entries of the data set, the resident set before the pass and
// its peak during the pass (MB; the peak is reset before each run, so the generator's own
// memory is not counted in it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data/session.h"
#include "demo_data_set.h"
#include "ledger/ledger_account.h"
#include "platform/file_printer.h"
#include "reports/journal_pass.h"

namespace {

using namespace kestrel;

// Accounts of a data set: one for every ten entries, as the generator's large sets have.
int64_t AccountsFor(int64_t entries) { return entries / 10; }

// A field of /proc/self/status in MB.
double StatusMegabytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string wanted = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(wanted, 0) == 0) return std::stod(line.substr(wanted.size())) / 1024.0;
  return 0;
}

// Resets the peak resident set, so that VmHWM afterwards tells the peak of what follows.
void ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

void BM_JournalPass(benchmark::State& state) {
  const int64_t entries = state.range(0);
  const auto mode =
      state.range(1) == 1 ? reports::PaperMode::kDetail : reports::PaperMode::kSummary;
  const bench::DemoDataSet& set = bench::DemoData(AccountsFor(entries), entries);
  platform::HeadlessPlatform headless(set.Home());
  const std::string printed = set.Home() + "/JOURNALS.PRN";
  platform::FilePrinter printer(printed, set.Home());
  platform::Platform platform{headless.screen, headless.keyboard, printer,
                              headless.clock,  headless.files,    headless.shell};
  data::Session session(platform);
  bench::OpenDemoDataSet(session);
  session.state.PrinterReady = true;
  malloc_trim(0);
  const double before = StatusMegabytes("VmRSS");
  ResetPeakResident();
  for (auto _ : state) {
    std::remove(printed.c_str());
    platform::Status st = reports::PrintJournalPass(session, "12-01-25", "11-30-26", mode,
                                                    {start::kDemoCheckingCode});
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
  }
  state.counters["entries"] = static_cast<double>(set.Report().entries);
  state.counters["ledger"] = static_cast<double>(set.Report().checkingEntries);
  state.counters["rss_MB"] = before;
  state.counters["peak_MB"] = StatusMegabytes("VmHWM");
}
BENCHMARK(BM_JournalPass)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_BlockRead(benchmark::State& state) {
  const int64_t entries = state.range(0);
  const bench::DemoDataSet& set = bench::DemoData(AccountsFor(entries), entries);
  platform::HeadlessPlatform headless(set.Home());
  data::Session session(headless.Get());
  bench::OpenDemoDataSet(session);
  ledger::LedgerAccount checking;
  if (!ledger::OpenLedgerFiles(session, start::kDemoCheckingCode, &checking).ok()) {
    state.SkipWithError("no checking account");
    return;
  }
  int64_t sum = 0;
  for (auto _ : state) {
    for (platform::RecordFile* file :
         {session.File(data::kAccountChannel), checking.entries.get()}) {
      data::RecordScan scan(*file);
      while (scan.Next()) sum += scan.Bytes()[0];
    }
  }
  benchmark::DoNotOptimize(sum);
  ledger::CloseLedgerAccount(checking);
}
BENCHMARK(BM_BlockRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

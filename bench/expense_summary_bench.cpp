// The expense and deposit summary (menu 9.2) over the checking account of the large data sets
// of the demonstration company's generator: the block scan of the whole entry file with the
// lines of every listed entry made, as the screen, the paper and the export file get them.
//
//   BM_ExpenseSummary/E/F   the data set of E account entries; F = 0 lists every entry of the
//                           year, F = 1 only those whose payee holds "DEPOSIT" (every entry
//                           passes the date test, most of them the payee), F = 2 the entries
//                           of one month (the others are settled by their date alone)
//
// Counters: the ledger entries of the checking account and the entries listed.
#include <benchmark/benchmark.h>

#include <string>

#include "data/session.h"
#include "demo_data_set.h"
#include "ledger/ledger_account.h"
#include "reports/expense_summary.h"

namespace {

using namespace kestrel;

void BM_ExpenseSummary(benchmark::State& state) {
  const int64_t entries = state.range(0);
  const bench::DemoDataSet& set = bench::DemoData(entries / 10, entries);
  platform::HeadlessPlatform headless(set.Home());
  data::Session session(headless.Get());
  bench::OpenDemoDataSet(session);
  ledger::LedgerAccount checking;
  if (!ledger::OpenLedgerFiles(session, start::kDemoCheckingCode, &checking).ok()) {
    state.SkipWithError("no checking account");
    return;
  }
  data::ExpenseSummaryCriteria criteria;
  criteria.LedgerCode = start::kDemoCheckingCode;
  criteria.StartDate = "12-01-25";
  criteria.EndDate = "11-30-26";
  if (state.range(1) == 1) criteria.Payees = {"DEPOSIT"};
  if (state.range(1) == 2) {
    criteria.StartDate = "06-01-26";
    criteria.EndDate = "06-30-26";
  }
  int64_t listed = 0;
  for (auto _ : state) {
    listed = 0;
    int64_t total = 0;
    bool stopped = false;
    platform::Status st = reports::ScanExpenseSummary(
        session, checking, criteria,
        [&](const reports::SummaryEntry& e) {
          listed += 1;
          benchmark::DoNotOptimize(e.lines.data());
          return true;
        },
        [] { return true; }, &total, &stopped);
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
    benchmark::DoNotOptimize(total);
  }
  state.counters["ledger"] = static_cast<double>(checking.EntryCount());
  state.counters["listed"] = static_cast<double>(listed);
  ledger::CloseLedgerAccount(checking);
}
BENCHMARK(BM_ExpenseSummary)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The printed listing of the checking account (1.5 with "Paper printout?" answered Y) over the
// whole year of the data sets of 10,000, 100,000 and 1,000,000 entries, through the real
// dialogue on the headless platform, the report going to the captured printer: from the last
// answer (the printer ready) to the listing's end. The register holds the receipts, payments,
// checks and deposits of the year (entries counted in `ledger_entries`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ledger/ledger_account.h"
#include "ledger/ledger_listing.h"
#include "scripted_dialogue.h"
#include "start/demo_company.h"

namespace kestrel {
namespace {

void BM_PrintedLedgerListing(benchmark::State& state) {
  bench::Dialogue d(bench::DemoDataSetHome(state.range(0), state.range(1)));
  d.session.state.MenuGroup = "1";
  d.session.state.MenuItem = "5";
  ledger::LedgerAccount account;
  if (!ledger::OpenLedgerFiles(d.session, start::kDemoCheckingCode, &account).ok()) {
    state.SkipWithError("no checking account");
    return;
  }
  const int64_t entries = account.NextFree() - 2;
  ledger::CloseLedgerAccount(account);
  size_t lines = 0;
  for (auto _ : state) {
    d.headless.printer.Clear();
    d.session.state.PrinterReady = false;
    d.Type(start::kDemoCheckingCode);
    d.Press(platform::KeyCode::kEnter);
    d.Type("120125");
    d.Press(platform::KeyCode::kEnter);
    d.Press(platform::KeyCode::kEnter);  // to today, the books' last day
    d.Type("Y");
    d.Press(platform::KeyCode::kEnter);  // the printer is ready
    d.Run([](data::Session& s) { ledger::ListLedger(s); });
    // The last key taken is the printer's; the listing ends where the next ledger code is asked,
    // past the script.
    state.SetIterationTime(d.keys.SinceLastKey(d.ended));
    lines = d.headless.printer.Lines().size();
  }
  if (lines < static_cast<size_t>(entries)) state.SkipWithError("fewer lines than entries");
  state.counters["ledger_entries"] = static_cast<double>(entries);
  state.counters["printed_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PrintedLedgerListing)
    ->Args({2000, 10000})
    ->Args({2000, 100000})
    ->Args({2000, 1000000})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

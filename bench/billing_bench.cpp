// The bill run and the aging report over the demonstration company's generator at size: a final
// run (scan, bills composed into the work file, every due account billed in journaled updates,
// then the work file printed to a file) and the receivables aging report, at 2,000 and 20,000
// accounts with ten entries an account.
//
//   BM_FinalBillRun/N    each iteration on a fresh copy of the data set; printer: a file
//   BM_ReceivablesAging/N     receivables, printed to a file
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "billing/aging.h"
#include "billing/bill_run.h"
#include "demo_data_set.h"
#include "platform/file_printer.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// Two weeks after the year of business: every customer's first bill is due.
constexpr char kToday[] = "12-15-2026";

// A copy of the data set of `accounts` accounts for one iteration.
std::string FreshCopy(int64_t accounts) {
  const std::string& home = bench::DemoDataSetHome(accounts, accounts * 10);
  const std::string run = home + "-run";
  fs::remove_all(run);
  fs::copy(home, run, fs::copy_options::recursive);
  return run;
}

void BM_FinalBillRun(benchmark::State& state) {
  const int64_t accounts = state.range(0);
  int64_t bills = 0, printed = 0;
  double scanSeconds = 0, printSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string run = FreshCopy(accounts);
    {
      platform::HeadlessPlatform headless(run);
      headless.keyboard.SetIdleLimit(1 << 30);
      platform::FilePrinter printer(run + "/bills.prn", run);
      platform::Platform p{headless.screen, headless.keyboard, printer,
                           headless.clock,  headless.files,    headless.shell};
      data::Session s(p);
      bench::OpenDemoDataSet(s);
      s.state.profile[76] = kToday;
      s.state.PrinterReady = true;
      state.ResumeTiming();
      if (!s.platform.files.WriteLines(s.DataFileName(billing::kWorkFileBase), {}).ok())
        state.SkipWithError("no work file");
      const auto start = std::chrono::steady_clock::now();
      const billing::ScanResult scan =
          billing::ScanAndCompose(s, billing::BillSettingsOf(s.state.profile, /*draft=*/false));
      const auto scanned = std::chrono::steady_clock::now();
      const billing::PrintResult print = billing::PrintWorkFile(s, 0);
      scanSeconds += std::chrono::duration<double>(scanned - start).count();
      printSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - scanned).count();
      bills = scan.bills;
      printed = print.bills;
      state.PauseTiming();
    }
    fs::remove_all(run);
    state.ResumeTiming();
  }
  state.counters["bills"] = static_cast<double>(bills);
  state.counters["printed"] = static_cast<double>(printed);
  // Milliseconds per run of the scan (composing and billing) and of the print pass.
  state.counters["scan_ms"] = 1000 * scanSeconds / static_cast<double>(state.iterations());
  state.counters["print_ms"] = 1000 * printSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FinalBillRun)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReceivablesAging(benchmark::State& state) {
  const int64_t accounts = state.range(0);
  const std::string run = FreshCopy(accounts);
  int printedAccounts = 0;
  {
    platform::HeadlessPlatform headless(run);
    headless.keyboard.SetIdleLimit(1 << 30);
    platform::FilePrinter printer(run + "/aging.prn", run);
    platform::Platform p{headless.screen, headless.keyboard, printer,
                         headless.clock,  headless.files,    headless.shell};
    data::Session s(p);
    bench::OpenDemoDataSet(s);
    s.state.profile[76] = kToday;
    s.state.PrinterReady = true;
    for (auto _ : state) {
      const billing::AgingRun aging = billing::AgingReport(s, accounts::AccountKind::kReceivable);
      printedAccounts = aging.accounts;
    }
  }
  fs::remove_all(run);
  state.counters["accounts"] = printedAccounts;
}
BENCHMARK(BM_ReceivablesAging)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

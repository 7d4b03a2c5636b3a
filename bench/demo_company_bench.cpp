// The demonstration company's generator: how long `make run` waits for the demonstration
// company on its first start, how long the large data set of the other benchmarks takes to
// write, and one posting into that large company.
//
//   BM_BuildDemoCompany     the company of `make run` (about 50 accounts, 2,400 entries)
//   BM_BuildLargeDataSet    20,000 accounts and about 200,000 entries, written once
//   BM_PostIntoLargeCompany one receivable charge written with WriteEntry into that data set
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "accounts/account_file.h"
#include "accounts/posting_draft.h"
#include "accounts/write_entry.h"
#include "demo_data_set.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

void BM_BuildDemoCompany(benchmark::State& state) {
  const fs::path home =
      fs::temp_directory_path() /
      ("kestrel-bench-demo-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(home);
    fs::create_directories(home);
    state.ResumeTiming();
    platform::HeadlessPlatform platform(home.string());
    data::Session session(platform.Get());
    platform::Status st = start::BuildDemoCompany(session, start::DemoCompanySize());
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
  }
  fs::remove_all(home);
}
BENCHMARK(BM_BuildDemoCompany)->Unit(benchmark::kMillisecond);

void BM_BuildLargeDataSet(benchmark::State& state) {
  for (auto _ : state) {
    const bench::DemoDataSet set(20000, 200000);
    state.counters["entries"] = static_cast<double>(set.Report().entries);
    state.counters["ledger"] =
        static_cast<double>(set.Report().checkingEntries + set.Report().savingsEntries);
  }
}
BENCHMARK(BM_BuildLargeDataSet)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PostIntoLargeCompany(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(20000, 200000));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  const accounts::PostingFunction charges = *accounts::PostingFunctionOf("2", "1");
  accounts::PostingDraft draft;
  // A customer from the middle of the header file.
  draft.headerRecord = session.state.counts.AccountHeaderCount / 2;
  for (accounts::Account account;; ++draft.headerRecord) {
    if (!accounts::LoadAccount(session, draft.headerRecord, &account).ok()) {
      state.SkipWithError("no customer in the data set");
      return;
    }
    if (account.lookup.LkpKind == "1") {
      draft.accountId = account.lookup.LkpAccountId;
      break;
    }
  }
  draft.date = "11-30-26";
  draft.item = 20;
  draft.amount = 42.95;
  for (auto _ : state) {
    platform::Status st = accounts::WriteEntry(session, accounts::BuildEntry(charges, draft));
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
  }
}
BENCHMARK(BM_PostIntoLargeCompany)->Unit(benchmark::kMicrosecond);

}  // namespace

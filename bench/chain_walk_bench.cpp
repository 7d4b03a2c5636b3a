// The passes that walk every account's chain of entries, against the floor of reading the same
// file in large blocks, at growing sizes: the aging report (printed to the captured printer),
// the chain repair, and the plain block read of ACCOUNT summing its amounts (every field of each
// entry decoded, then the amount alone); and the balance walk of the longest account.
#include <benchmark/benchmark.h>

#include <cmath>

#include "accounts/account_balance.h"
#include "accounts/account_kind.h"
#include "billing/aging.h"
#include "data/company_files.h"
#include "data/entry_record.h"
#include "data/record_codec.h"
#include "demo_data_set.h"
#include "maintenance/chain_repair.h"
#include "platform/keys.h"

namespace kestrel {
namespace {

// (accounts, entries) of the sweep.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({2000, 10000})->Args({2000, 100000})->Args({2000, 1000000});
}

void BM_AgingReport(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(state.range(0), state.range(1)));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  session.state.PrinterReady = true;
  // The report tests the keyboard between lines; nobody types here.
  platform.keyboard.SetIdleLimit(1 << 30);
  for (auto _ : state) {
    platform.printer.Clear();
    billing::AgingRun run = billing::AgingReport(session, accounts::AccountKind::kReceivable);
    if (run.stopped) state.SkipWithError("the report stopped");
    benchmark::DoNotOptimize(run.totalBalance);
    // The report leaves its files closed for the menu; the next round opens them again.
    bench::OpenDemoDataSet(session);
  }
  state.counters["entries"] =
      static_cast<double>(session.File(data::kAccountChannel)->RecordCount() - 1);
}
BENCHMARK(BM_AgingReport)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_ChainRepair(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(state.range(0), state.range(1)));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  for (auto _ : state) {
    maintenance::ChainRepairResult result;
    platform::Status st = maintenance::RepairChains(session, &result);
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
    benchmark::DoNotOptimize(result.headersChanged);
  }
}
BENCHMARK(BM_ChainRepair)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The floor: every entry of ACCOUNT read in large blocks and its amount summed.
void BM_BlockReadFloor(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(state.range(0), state.range(1)));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  platform::RecordFile& file = *session.File(data::kAccountChannel);
  for (auto _ : state) {
    double sum = 0;
    platform::Status st =
        data::ScanRecords<data::EntryRecord>(file, 2, 0,
                                             std::function<bool(int64_t, const data::EntryRecord&)>(
                                                 [&](int64_t, const data::EntryRecord& e) {
                                                   sum += e.EntAmount;
                                                   return true;
                                                 }));
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BlockReadFloor)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The raw floor: the same blocks with only the amount field of each entry decoded.
void BM_BlockReadAmountsOnly(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(state.range(0), state.range(1)));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  platform::RecordFile& file = *session.File(data::kAccountChannel);
  const data::FieldSelection<data::EntryRecord> amount(&data::EntryRecord::EntAmount);
  for (auto _ : state) {
    double sum = 0;
    data::EntryRecord entry;
    data::RecordScan scan(file, 2);
    while (scan.Next()) {
      amount.Decode(scan.Bytes(), &entry);
      sum += entry.EntAmount;
    }
    if (!scan.status().ok()) state.SkipWithError(scan.status().ToString().c_str());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BlockReadAmountsOnly)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The walk of one account's chain that every drawing of an account's header screen runs, on the
// longest account of the set.
void BM_LongAccountBalanceWalk(benchmark::State& state) {
  platform::HeadlessPlatform platform(bench::DemoDataSetHome(state.range(0), state.range(1)));
  data::Session session(platform.Get());
  bench::OpenDemoDataSet(session);
  data::HeaderRecord longest;
  int64_t most = -1;
  platform::Status st = data::ScanRecords<data::HeaderRecord>(
      *session.File(data::kHeaderChannel), 1, session.state.counts.AccountHeaderCount,
      std::function<bool(int64_t, const data::HeaderRecord&)>(
          [&](int64_t, const data::HeaderRecord& h) {
            accounts::BalanceWalk walk;
            if (accounts::ComputeBalanceWalk(session, h, &walk).ok() && walk.entries > most) {
              most = walk.entries;
              longest = h;
            }
            return true;
          }));
  if (!st.ok()) state.SkipWithError(st.ToString().c_str());
  for (auto _ : state) {
    accounts::BalanceWalk walk;
    st = accounts::ComputeBalanceWalk(session, longest, &walk);
    if (!st.ok()) state.SkipWithError(st.ToString().c_str());
    benchmark::DoNotOptimize(walk.running);
  }
  state.counters["entries"] = static_cast<double>(most);
}
BENCHMARK(BM_LongAccountBalanceWalk)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

// Posting into a ledger account that holds 100,000 entries (WriteLedgerEntry: the place found by
// InsertLedgerEntry, the later entries moved down one record, the entry, its memo and record 1).
//
//   BM_PostDatedToday      an entry of the newest date: it goes last, nothing moves
//   BM_PostBackDated/N     an entry dated so that N entries lie after it and are moved
//                          (each iteration adds one entry before those N, so N stays the same)
//   BM_PostBackDatedRecordByRecord/N
//                          the same through a file that writes one record per call (the
//                          forwarding wrapper of the fault tests, never failing), for comparison
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/company_files.h"
#include "data/record_codec.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"
#include "platform/fault_file_system.h"
#include "platform/headless.h"

namespace {

using namespace kestrel;

constexpr int kEntries = 100000;
constexpr int kEntriesPerDay = 50;

using bench::Check;
using bench::MakeHome;

// Day d counted from 01-01-90, in months of 28 days (enough for an ordered spread of dates).
std::string DateOfDay(int day) {
  int year = (90 + day / 336) % 100;
  int month = 1 + (day / 28) % 12;
  int dom = 1 + day % 28;
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, dom, year);
  return text;
}

class LedgerCompany {
 public:
  explicit LedgerCompany(bool recordByRecord = false)
      : home_(MakeHome()),
        headless_(home_),
        forwarding_(headless_.files),
        platform_{headless_.screen,
                  headless_.keyboard,
                  headless_.printer,
                  headless_.clock,
                  recordByRecord ? static_cast<platform::FileSystem&>(forwarding_)
                                 : static_cast<platform::FileSystem&>(headless_.files),
                  headless_.shell},
        session_(platform_) {
    session_.state.MenuGroup = "1";
    session_.state.MenuItem = "1";
    Check(data::OpenCompanyFiles(session_));
    Check(data::ComputeFileCounts(session_));
    Check(ledger::OpenLedgerFiles(session_, "CHK", &account_));
    Check(ledger::CreateLedgerAccount(account_));

    // The entries are written in large blocks through the layout, as a long-kept account would
    // hold them: dates in order, 50 to a day.
    std::vector<uint8_t> block;
    const size_t length = ledger::LedgerEntryRecord::kRecordLength;
    for (int i = 0; i < kEntries; ++i) {
      ledger::LedgerEntryRecord r;
      r.GlAmount = -1.25;
      r.GlDate = DateOfDay(i / kEntriesPerDay);
      r.GlPayee = "ENTRY " + std::to_string(i);
      std::vector<uint8_t> bytes(length, ' ');
      Check(data::EncodeRecord(r, std::span<uint8_t>(bytes)));
      block.insert(block.end(), bytes.begin(), bytes.end());
    }
    Check(account_.entries->WriteBlock(ledger::kFirstEntryRecord, kEntries, block));
    account_.control.GlNextFree = ledger::kFirstEntryRecord + kEntries;
    Check(ledger::WriteLedgerControl(account_));
  }
  ~LedgerCompany() {
    ledger::CloseLedgerAccount(account_);
    session_.CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  ledger::LedgerAccount& Account() { return account_; }

 private:
  std::string home_;
  platform::HeadlessPlatform headless_;
  platform::FaultFileSystem forwarding_;
  platform::Platform platform_;
  data::Session session_;
  ledger::LedgerAccount account_;
};

void Post(ledger::LedgerAccount& account, const std::string& date) {
  ledger::LedgerEntry e;
  e.amount = 10;
  e.date = date;
  e.payee = "BENCHMARK";
  e.memo = "A MEMO";
  Check(ledger::WriteLedgerEntry(account, e));
}

void BM_PostDatedToday(benchmark::State& state) {
  LedgerCompany company;
  const std::string today = DateOfDay(kEntries / kEntriesPerDay);
  for (auto _ : state) Post(company.Account(), today);
  state.counters["entries"] = static_cast<double>(company.Account().EntryCount());
}
BENCHMARK(BM_PostDatedToday)->Unit(benchmark::kMicrosecond);

void PostBackDated(benchmark::State& state, bool recordByRecord) {
  LedgerCompany company(recordByRecord);
  const int after = static_cast<int>(state.range(0));
  // The last day whose entries all lie before the `after` newest ones.
  const int day = (kEntries - after) / kEntriesPerDay - 1;
  const std::string date = DateOfDay(day);
  for (auto _ : state) Post(company.Account(), date);
  state.counters["moved"] = after;
  state.SetBytesProcessed(state.iterations() * after *
                          static_cast<int64_t>(ledger::LedgerEntryRecord::kRecordLength));
}
void BM_PostBackDated(benchmark::State& state) { PostBackDated(state, false); }
BENCHMARK(BM_PostBackDated)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(kEntries - kEntriesPerDay)
    ->Unit(benchmark::kMillisecond);

void BM_PostBackDatedRecordByRecord(benchmark::State& state) { PostBackDated(state, true); }
BENCHMARK(BM_PostBackDatedRecordByRecord)
    ->Arg(10000)
    ->Arg(kEntries - kEntriesPerDay)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Moving old account entries to the history files (menu 8.2's MoveAccountEntriesToHistory) in a
// company of 20,000 accounts and 1,000,000 entries, half of them dated on or before the
// cut-off: the scan, the history records, the two work files, the headers and the switch.
//
//   BM_MoveHalfOfAMillionEntries   each iteration starts from a fresh copy of the files
//
// The company is written once with the codec: entry i (from 0) belongs to account
// i % 20,000 + 1, is dated on day i / 1,370 from 01-01-94 (so the dates rise in file order) and
// every 20th has a one-line free-text description.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/company_files.h"
#include "data/date_key.h"
#include "data/record_codec.h"
#include "data/records.h"
#include "maintenance/account_history.h"
#include "platform/headless.h"

namespace {

using namespace kestrel;

constexpr int64_t kAccounts = 20000;
constexpr int64_t kEntries = 1000000;
constexpr int64_t kEntriesPerDay = 1370;

using bench::Check;
using bench::MakeHome;

// MMDDYY of day d from 01-01-94 in months of 28 days.
int64_t DateOfDay(int64_t day) {
  const int64_t year = (94 + day / 336) % 100;
  return (1 + (day / 28) % 12) * 10000 + (1 + day % 28) * 100 + year;
}

template <class T>
void Append(std::vector<uint8_t>& block, const T& record) {
  std::vector<uint8_t> bytes(T::kRecordLength, ' ');
  Check(data::EncodeRecord(record, std::span<uint8_t>(bytes)));
  block.insert(block.end(), bytes.begin(), bytes.end());
}

template <class T>
void WriteFile(data::Session& s, const std::string& base, const std::vector<uint8_t>& block) {
  std::unique_ptr<platform::RecordFile> file;
  Check(s.platform.files.OpenRecordFile(s.DataFileName(base), T::kRecordLength, &file));
  Check(file->WriteBlock(1, static_cast<int64_t>(block.size()) / T::kRecordLength, block));
  Check(file->Sync());
}

class MillionEntries {
 public:
  MillionEntries() : home_(MakeHome()) {
    std::filesystem::create_directories(home_ + "/company");
    platform::HeadlessPlatform platform(home_ + "/company");
    data::Session s(platform.Get());
    std::vector<uint8_t> entries, headers, descriptions;
    data::EntryRecord control;
    control.EntAmount = static_cast<double>(kEntries + 1);
    control.EntNextEntry = kAccounts;
    control.EntEmployeeInitials = data::kInitialsMarker;
    control.EntHours = data::MarkedNumber::Marker(data::kHoursMarker);
    control.EntInvoiceRecord = data::MarkedNumber::Marker(data::kInvoiceMarker);
    Append(entries, control);
    data::DescriptionRecord first;
    Append(descriptions, first);
    int64_t lines = 1;
    std::vector<int64_t> cents(kAccounts + 1, 0);
    for (int64_t i = 0; i < kEntries; ++i) {
      const int64_t account = i % kAccounts + 1;
      data::EntryRecord e;
      e.EntAccountId = "A" + std::to_string(account);
      e.EntHeaderRecord = account;
      e.EntAmount = static_cast<double>(i % 997) + 0.25;
      e.EntBilledDate = 999999;
      e.EntDate = DateOfDay(i / kEntriesPerDay);
      e.EntKind = "1";
      e.EntItemNumber = i % 20 == 0 ? 0 : 5;
      if (e.EntItemNumber == 0) {
        data::DescriptionRecord line;
        line.DescText = "Entry " + std::to_string(i);
        line.DescContinued = "0";
        Append(descriptions, line);
        e.EntReference = ++lines;
      }
      e.EntEmployeeInitials = "***";
      e.EntNextEntry = i + kAccounts < kEntries ? i + kAccounts + 2 : 0;
      Append(entries, e);
      cents[account] += static_cast<int64_t>(i % 997) * 100 + 25;
    }
    for (int64_t h = 1; h <= kAccounts; ++h) {
      data::HeaderRecord header;
      header.HdrFirstEntry = h + 1;
      header.HdrLastEntry = kEntries - kAccounts + h + 1;
      header.HdrBalance = cents[h];
      Append(headers, header);
    }
    WriteFile<data::EntryRecord>(s, data::kAccountBase, entries);
    WriteFile<data::HeaderRecord>(s, data::kHeaderBase, headers);
    WriteFile<data::DescriptionRecord>(s, data::kDescriptionBase, descriptions);
    // Day kEntries / 2 / kEntriesPerDay ends just past the middle entry.
    cutoff_ = data::DateTextOfNumber(static_cast<double>(DateOfDay(kEntries / 2 / kEntriesPerDay)));
  }
  ~MillionEntries() {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  const std::string& Home() const { return home_; }
  const std::string& Cutoff() const { return cutoff_; }

 private:
  std::string home_;
  std::string cutoff_;
};

void BM_MoveHalfOfAMillionEntries(benchmark::State& state) {
  static MillionEntries company;
  namespace fs = std::filesystem;
  const std::string run = company.Home() + "/run";
  int64_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(run);
    fs::copy(company.Home() + "/company", run, fs::copy_options::recursive);
    {
      platform::HeadlessPlatform platform(run);
      data::Session s(platform.Get());
      Check(data::OpenDataFile(s, data::kAccountFile));
      Check(data::OpenCompanyFiles(s));
      Check(data::ComputeFileCounts(s));
      state.ResumeTiming();
      maintenance::AccountHistoryResult result;
      Check(maintenance::MoveAccountEntriesToHistory(s, company.Cutoff(), &result));
      moved = result.moved;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(BM_MoveHalfOfAMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

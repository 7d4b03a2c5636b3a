// Large data sets for the benchmarks, made by the demonstration company's generator: the same
// operations and the same seed as the company of `make run`, only more accounts and entries
// (and, when asked, one account of a given length: the first customer's). Each set is written
// once per run of kestrel_bench into a temporary program directory that is removed when the
// program ends; a benchmark opens it with OpenDemoDataSet.
//
// With KESTREL_BENCH_DATA set to a folder, the sets are kept there instead
// (<folder>/<accounts>-<entries>-<long>) and taken again by the next run, so that a run of one
// benchmark does not wait for a million entries to be written, and the pseudo-terminal driver
// finds the same books on disk. Empty the folder when the generator changes.
//
//   const std::string& home = kestrel::bench::DemoDataSetHome(20000, 200000);
//   kestrel::platform::HeadlessPlatform platform(home);
//   kestrel::data::Session session(platform.Get());
//   kestrel::bench::OpenDemoDataSet(session);   // company .001, its files open and counted
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "data/company_files.h"
#include "data/profile.h"
#include "data/session.h"
#include "platform/headless.h"
#include "start/demo_company.h"

namespace kestrel::bench {

class DemoDataSet {
 public:
  DemoDataSet(int64_t accounts, int64_t entries, int64_t longAccount = 0) {
    namespace fs = std::filesystem;
    const std::string name = std::to_string(accounts) + "-" + std::to_string(entries) + "-" +
                             std::to_string(longAccount);
    start::DemoSize size = start::LargeDemoSize(accounts, entries);
    size.longAccountEntries = longAccount;
    if (const char* kept = std::getenv("KESTREL_BENCH_DATA"); kept != nullptr && *kept != 0) {
      home_ = (fs::path(kept) / name).string();
      keep_ = true;
      // The profile is written last: a set that has one is complete.
      if (fs::exists(fs::path(home_) / "BILLH.001")) return;
    } else {
      const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
      home_ = (fs::temp_directory_path() / ("kestrel-bench-" + std::to_string(stamp) + "-" + name))
                  .string();
    }
    fs::remove_all(home_);
    fs::create_directories(home_);
    platform::HeadlessPlatform platform(home_);
    data::Session session(platform.Get());
    platform::Status st = start::BuildDemoCompany(session, size, &report_);
    if (!st.ok()) throw std::runtime_error("demo data set: " + st.ToString());
  }
  ~DemoDataSet() {
    if (keep_) return;
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  DemoDataSet(const DemoDataSet&) = delete;

  const std::string& Home() const { return home_; }
  // What the generator reported; empty for a set kept from an earlier run.
  const start::DemoReport& Report() const { return report_; }

 private:
  std::string home_;
  bool keep_ = false;
  start::DemoReport report_;
};

// The data set of `accounts` accounts and about `entries` entries (the first customer's account
// `longAccount` entries long when above 0), built on first use.
inline const DemoDataSet& DemoData(int64_t accounts, int64_t entries, int64_t longAccount = 0) {
  static std::map<std::tuple<int64_t, int64_t, int64_t>, std::unique_ptr<DemoDataSet>> sets;
  std::unique_ptr<DemoDataSet>& set = sets[{accounts, entries, longAccount}];
  if (!set) set = std::make_unique<DemoDataSet>(accounts, entries, longAccount);
  return *set;
}
inline const std::string& DemoDataSetHome(int64_t accounts, int64_t entries,
                                          int64_t longAccount = 0) {
  return DemoData(accounts, entries, longAccount).Home();
}

// Loads the profile of company .001 and opens its files as a step does.
inline void OpenDemoDataSet(data::Session& s) {
  platform::Status st = data::LoadProfile(s);
  if (st.ok()) st = data::OpenDataFile(s, data::kAccountFile);
  if (st.ok()) st = data::OpenCompanyFiles(s);
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (!st.ok()) throw std::runtime_error("demo data set: " + st.ToString());
}

}  // namespace kestrel::bench

// Large data sets for the benchmarks, made by the demonstration company's generator: the same
// operations and the same seed as the company of `make run`, only more accounts and entries.
// Each set is written once per run of kestrel_bench into a temporary program directory that is
// removed when the program ends; a benchmark opens it with OpenDemoDataSet.
//
//   const std::string& home = kestrel::bench::DemoDataSetHome(20000, 200000);
//   kestrel::platform::HeadlessPlatform platform(home);
//   kestrel::data::Session session(platform.Get());
//   kestrel::bench::OpenDemoDataSet(session);   // company .001, its files open and counted
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/company_files.h"
#include "data/profile.h"
#include "data/session.h"
#include "platform/headless.h"
#include "start/demo_company.h"

namespace kestrel::bench {

class DemoDataSet {
 public:
  DemoDataSet(int64_t accounts, int64_t entries) {
    namespace fs = std::filesystem;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    home_ = (fs::temp_directory_path() /
             ("kestrel-bench-" + std::to_string(stamp) + "-" + std::to_string(accounts)))
                .string();
    fs::remove_all(home_);
    fs::create_directories(home_);
    platform::HeadlessPlatform platform(home_);
    data::Session session(platform.Get());
    platform::Status st =
        start::BuildDemoCompany(session, start::LargeDemoSize(accounts, entries), &report_);
    if (!st.ok()) throw std::runtime_error("demo data set: " + st.ToString());
  }
  ~DemoDataSet() {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  DemoDataSet(const DemoDataSet&) = delete;

  const std::string& Home() const { return home_; }
  const start::DemoReport& Report() const { return report_; }

 private:
  std::string home_;
  start::DemoReport report_;
};

// The data set of `accounts` accounts and about `entries` entries, built on first use.
inline const DemoDataSet& DemoData(int64_t accounts, int64_t entries) {
  static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<DemoDataSet>> sets;
  std::unique_ptr<DemoDataSet>& set = sets[{accounts, entries}];
  if (!set) set = std::make_unique<DemoDataSet>(accounts, entries);
  return *set;
}
inline const std::string& DemoDataSetHome(int64_t accounts, int64_t entries) {
  return DemoData(accounts, entries).Home();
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

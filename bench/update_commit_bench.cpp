// What a journaled update costs on the disk: the commit of one update (journal written and made
// durable, the files written and synced, the journal marked empty), and the look at the journal
// that every open of a company file makes first. Run it on a real disk (the temporary folder
// must not be a tmpfs). Each run makes kUpdates updates after creating its F files (one fsync
// of the folder and one fdatasync each), so the syncs per update are counted from outside:
//
//   strace -f -c -e trace=fdatasync,fsync build/kestrel_bench --benchmark_filter=CommitUpdate/1/2/0/
//
//   BM_CommitUpdate/R/F/A  one update that changes R records (58 bytes) in each of F files;
//                          A = 0 rewrites records the files hold, A = 1 appends them (the files
//                          grow, as an entry posted does)
//   BM_OpenCompanyFile     one open of a company file with its look at the journal, and its close
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/company_files.h"
#include "data/journaled.h"
#include "platform/headless.h"

namespace {

using namespace kestrel;

constexpr int kRecordLength = 58;
constexpr int64_t kRecordsAtStart = 1000;
// Updates per run, fixed so that syscalls counted from outside divide by a known number.
constexpr int kUpdates = 400;

using bench::Check;

// A program directory of its own, removed at the end.
class BenchFolder {
 public:
  BenchFolder() : path_(bench::MakeHome()) {}
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Files F1.001 ... Fn.001 of kRecordsAtStart records each, open through the session.
struct CommitCompany {
  explicit CommitCompany(int count) : headless(folder.path()), session(headless.Get()) {
    const std::vector<uint8_t> blank(static_cast<size_t>(kRecordsAtStart) * kRecordLength, ' ');
    for (int i = 1; i <= count; ++i) {
      std::unique_ptr<platform::RecordFile> file;
      Check(data::OpenRecordFileWaiting(session, session.DataFileName("F" + std::to_string(i)),
                                        kRecordLength, &file));
      Check(file->WriteBlock(1, kRecordsAtStart, blank));
      Check(file->Sync());
      files.push_back(std::move(file));
    }
  }
  BenchFolder folder;
  platform::HeadlessPlatform headless;
  data::Session session;
  std::vector<std::unique_ptr<platform::RecordFile>> files;
};

void BM_CommitUpdate(benchmark::State& state) {
  const int64_t records = state.range(0);
  const bool append = state.range(2) == 1;
  CommitCompany company(static_cast<int>(state.range(1)));
  std::vector<uint8_t> image(kRecordLength, ' ');
  int64_t round = 0;
  for (auto _ : state) {
    ++round;
    // Every round changes what it writes, so that no record is written unchanged.
    std::fill(image.begin(), image.end(), static_cast<uint8_t>('A' + round % 26));
    Check(data::Journaled(company.session, [&] {
      for (auto& file : company.files) {
        const int64_t first = append ? file->RecordCount() + 1 : 1 + (round * 7) % 500;
        for (int64_t n = first; n < first + records; ++n) {
          platform::Status s = file->Write(n, image);
          if (!s.ok()) return s;
        }
      }
      return platform::Status::Ok();
    }));
  }
  state.counters["records"] = static_cast<double>(records * state.range(1));
}
BENCHMARK(BM_CommitUpdate)
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({1, 2, 1})
    ->Args({128, 2, 0})
    ->Args({128, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kUpdates);

void BM_OpenCompanyFile(benchmark::State& state) {
  CommitCompany company(1);
  // One update first, so that the journal file is there as after any day's work.
  Check(data::Journaled(company.session, [&] {
    return company.files[0]->Write(1, std::vector<uint8_t>(kRecordLength, 'x'));
  }));
  const std::string name = company.session.DataFileName("F1");
  for (auto _ : state) {
    std::unique_ptr<platform::RecordFile> file;
    Check(data::OpenRecordFileWaiting(company.session, name, kRecordLength, &file));
  }
}
BENCHMARK(BM_OpenCompanyFile)->Unit(benchmark::kMicrosecond);

}  // namespace

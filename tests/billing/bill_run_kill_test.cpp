// The final bill run killed outright (SIGKILL) at moments spread over its length, in a child
// process on real files: after each kill the company is opened again (which finishes or drops
// the update the kill cut into), every account must be billed wholly or not at all, and a run
// after it must leave the very files of a run that was never killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "accounts/account_balance.h"
#include "billing/bill_fixture.h"
#include "billing/bill_run.h"
#include "data/company_files.h"
#include "data/money.h"

namespace kestrel::billing {
namespace {

using bill_test::BillCompany;
using bill_test::EntrySpec;
using testing::TestSession;

namespace fs = std::filesystem;

constexpr int kDueAccounts = 300;  // more than one update's worth
constexpr int kKills = 24;

// The accounts: each owes one unbilled charge of (i + 1) dollars on a billed 10.00.
std::vector<int64_t> AddAccounts(BillCompany& c) {
  std::vector<int64_t> accounts;
  for (int i = 0; i < kDueAccounts; ++i) {
    const int64_t n = c.AddDue(0, "1", 19950601, "Customer " + std::to_string(1000 + i));
    c.AddEntries(n, {{10.00, 40195, 51595, 20}, {1.00 + i, 60195, 999999, 20}});
    data::HeaderRecord h = c.Header(n);
    h.HdrBalance = 1000 + 100 * (i + 1);
    c.WriteHeader(n, h);
    accounts.push_back(n);
  }
  int64_t total = 0;
  for (int64_t n : accounts) total += c.Header(n).HdrBalance;
  c.SetTotal(1, total);
  return accounts;
}

std::vector<uint8_t> AccountFiles(const TestSession& t) {
  std::vector<uint8_t> all;
  for (const char* f : {"ACCOUNT.001", "ACCTHDR.001", "BALSHT.001"}) {
    const std::vector<uint8_t> b = t.FileBytes(f);
    all.insert(all.end(), b.begin(), b.end());
  }
  return all;
}

void Bill(TestSession& t, data::Session& s) {
  ASSERT_TRUE(t.Platform().files.WriteLines(s.DataFileName(kWorkFileBase), {}).ok());
  ScanAndCompose(s, BillSettingsOf(s.state.profile, /*draft=*/false));
}

// Copies every file of `from` into `to`, replacing what is there.
void CopyFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
  for (const auto& entry : fs::directory_iterator(from))
    fs::copy(entry.path(), fs::path(to) / entry.path().filename(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST(BillRunKillSweep, KilledAnywhereEveryAccountIsWholeOrUntouched) {
  TestSession t;
  BillCompany c(t);
  const std::vector<int64_t> accounts = AddAccounts(c);
  std::vector<data::HeaderRecord> before;
  for (int64_t n : accounts) before.push_back(c.Header(n));
  c.S().CloseAll();
  const testing::TempDir saved;
  CopyFiles(t.Home(), saved.path());

  // The run never killed, and how long it takes.
  c.Open();
  const auto start = std::chrono::steady_clock::now();
  Bill(t, c.S());
  const auto length = std::chrono::steady_clock::now() - start;
  c.S().CloseAll();
  const std::vector<uint8_t> wanted = AccountFiles(t);
  std::vector<int64_t> billedBalance;
  c.Open();
  for (int64_t n : accounts) billedBalance.push_back(c.Header(n).HdrBalance);
  c.S().CloseAll();

  int untouched = 0, whole = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    CopyFiles(saved.path(), t.Home());
    // A child starts slower than the run in this process: the kills spread over three lengths,
    // from at once to a last child that is left to finish.
    const auto delay = length * 3 * k / (kKills - 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      data::Session op(t.Platform().Get());
      op.state = t.State();
      if (!data::OpenCompanyFiles(op).ok() || !data::ComputeFileCounts(op).ok()) _exit(2);
      Bill(t, op);
      _exit(0);
    }
    if (k + 1 < kKills) {
      std::this_thread::sleep_for(delay);
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (k + 1 == kKills) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    c.Open();  // finishes or drops what the journal holds
    int64_t total = 0;
    for (size_t i = 0; i < accounts.size(); ++i) {
      const data::HeaderRecord h = c.Header(accounts[i]);
      total += h.HdrBalance;
      const std::vector<data::EntryRecord> chain = c.Chain(accounts[i]);
      if (h == before[i]) {
        ++untouched;
        ASSERT_EQ(chain.size(), 2u) << accounts[i];
        EXPECT_EQ(chain[1].EntBilledDate, 999999);
      } else {
        ++whole;
        EXPECT_EQ(h.HdrBalance, billedBalance[i]) << accounts[i];
        EXPECT_EQ(h.HdrNextMonth, 7) << accounts[i];
        ASSERT_EQ(chain.size(), 3u) << accounts[i];
        EXPECT_EQ(chain[1].EntBilledDate, bill_test::kToday);
        int64_t walked = h.HdrCarriedBalance;
        for (const data::EntryRecord& e : chain) walked += data::CentsOf(e.EntAmount);
        EXPECT_EQ(walked, h.HdrBalance);
      }
    }
    EXPECT_EQ(c.Total(1), total);

    Bill(t, c.S());
    c.S().CloseAll();
    EXPECT_EQ(AccountFiles(t), wanted);
  }
  // The sweep met both: accounts left for the next run and accounts billed before the kill.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace kestrel::billing

/*
 * Plays the operator's keys through items 2 and 3 of menu group 8, which move old entries to a
 * history disk, then checks the screen and the data files. Each case builds a fresh Company, and
 * Run sets the menu state, queues the keys and hands the session to ReorganizeMenuItem. When the
 * keys run out at a prompt the run ends there, so the rows still show the question being asked.
 * Files are compared as raw bytes, which needs the session closed first.
 */
#include "maintenance/history_dialogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "maintenance/file_maintenance.h"
#include "support/harness.h"

namespace kestrel::maintenance {
namespace {

using accounts::test::PostingCompany;
using testing::TestSession;

// ADAMS with entries of 01-05-95 and 03-01-95; the ledger account CHECK with entries of
// 01-10-95 and 04-01-95.
struct Company {
  // Declared before c, which is built from it; members are initialised in this order.
  TestSession t;
  PostingCompany c{t};
  int64_t adams = 0;

  Company() {
    adams = c.AddAccount("1", "ADAMS", "AD");
    // Dates are stored as month, day and year digits in one number, so 10595 is 01-05-95 with its
    // leading zero gone, and 30195 is 03-01-95.
    for (int64_t date : {10595, 30195}) {
      accounts::NewEntry e;
      e.entry.EntAccountId = "AD";
      e.entry.EntHeaderRecord = adams;
      e.entry.EntAmount = 25;
      e.entry.EntBilledDate = accounts::kNotBilled;
      e.entry.EntDate = date;
      e.entry.EntKind = "1";
      e.entry.EntItemNumber = 5;
      e.total = accounts::CachedTotal::kReceivables;
      EXPECT_TRUE(accounts::WriteEntry(t.Session(), e).ok());
    }
    c.AddLedger("CHECK", "Operating account");
    c.PostLedger("CHECK", 10, "01-10-95", "", "Stamps");
    c.PostLedger("CHECK", 20, "04-01-95", "", "Paper");
  }
  // The closing CloseAll also covers scripts that stop in mid-dialogue, so a test can look at the
  // files on the host straight afterwards.
  void Run(int item, const std::string& keys) {
    c.ReadyForMenu();
    t.State().MenuGroup = "8";
    t.State().MenuItem = std::to_string(item);
    t.Keys(keys);
    t.Run([&](data::Session& s) { ReorganizeMenuItem(s, item); });
    t.Session().CloseAll();
  }
  // The receivables files and the CHECK ledger file are taken together, so a test of one item also
  // notices a change to the files of the other.
  std::map<std::string, std::vector<uint8_t>> Files() {
    t.Session().CloseAll();
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* name : {"ACCOUNT.001", "ACCTHDR.001", "ADEMESS.001", "!CHECK.001"})
      files[name] = t.FileBytes(name);
    return files;
  }
  // Drive A is the folder A below the test's own directory, so the history disk starts out empty
  // for each new Company.
  bool OnHistoryDisk(const std::string& name) {
    return std::filesystem::exists(t.HostPath("A/" + name));
  }
};

TEST(MaintenanceHistoryDialogue, EachQuestionWaitsOnThePromptLine) {
  struct Case {
    int item;
    const char* keys;
    const char* prompt;
  };
  // Later rows repeat the keys of an earlier one and add an answer, so each row stops one question
  // further on.
  const Case cases[] = {
      {2, "", kBackupQuestion},
      {2, R"("Y")", "8.2.1  Insert a NEW HISTORY FILE disk in drive A.  Press C/R when ready"},
      {2, R"("Y" Enter)", "8.2.2  Enter date "},
      {3, R"("Y")", "8.3.1 Remove protect tab and place G/L HISTORY disk in drive A. Press C/R"},
      {3, R"("Y" Enter)", "8.3.2  Enter date "},
      {3, R"("Y" Enter "02-15-95" Enter)",
       "8.3.3  Enter LEDGER ACCOUNT CODE of account to be deleted F6=LB"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    Company co;
    co.Run(k.item, k.keys);
    // Just the start of row 25 is compared, since input or other text may follow the prompt.
    EXPECT_EQ(co.t.RowTrimmed(25).substr(0, std::string(k.prompt).size()), k.prompt);
  }
}

TEST(MaintenanceHistoryDialogue, TheDatePromptExplainsTheMoveAndNamesTheFolder) {
  Company co;
  co.Run(2, R"("Y" Enter)");
  EXPECT_EQ(co.t.RowTrimmed(18).substr(0, 22), "Drive A is the folder ");
  EXPECT_NE(co.t.RowTrimmed(18).find(co.t.HostPath("A")), std::string::npos);
  EXPECT_EQ(co.t.RowTrimmed(20),
            "Detail entries posted to the active accounts receivable and/or accounts payable");
  EXPECT_EQ(co.t.RowTrimmed(21),
            "file will be removed to a history file disk.  Enter the date through which");
  EXPECT_EQ(co.t.RowTrimmed(22), "detail entries are to be removed to history file disk.");
}

// Esc or F10 at any prompt before the move returns without touching a file.
TEST(MaintenanceHistoryDialogue, LeavingBeforeTheMoveChangesNothing) {
  // The last case has already given a date when it leaves, which shows that typing the cut-off
  // moves nothing by itself.
  const std::pair<int, const char*> cases[] = {{2, R"("N")"},
                                               {2, R"("Y" Esc)"},
                                               {2, R"("Y" F10)"},
                                               {2, R"("Y" Enter Esc)"},
                                               {3, R"("Y" Esc)"},
                                               {3, R"("Y" Enter F10)"},
                                               {3, R"("Y" Enter "02-15-95" Enter Esc Esc)"}};
  for (const auto& [item, keys] : cases) {
    SCOPED_TRACE(keys);
    Company co;
    const auto before = co.Files();
    co.Run(item, keys);
    EXPECT_EQ(co.Files(), before);
    EXPECT_FALSE(co.OnHistoryDisk("HACCOUNT.001"));
    EXPECT_FALSE(co.OnHistoryDisk("H!CHECK.001"));
  }
}

TEST(MaintenanceHistoryDialogue, AccountEntriesMoveAndTheLabelIsShown) {
  Company co;
  // The cut-off falls between the two entries of ADAMS: 01-05-95 goes to the disk and 03-01-95
  // stays.
  co.Run(2, R"("Y" Enter "02-28-95" Enter)");
  EXPECT_EQ(co.t.RowTrimmed(5), "1.  Remove drive A disk.");
  EXPECT_EQ(co.t.RowTrimmed(6), "2.  Label disk as follows:");
  const std::string label =
      "    HISTORY FILE OF DELETED ACCOUNTS RECEIVABLE/PAYABLE DETAIL ENTRIES ";
  // Row is used instead of RowTrimmed because the expected label ends in a space that trimming
  // would drop.
  EXPECT_EQ(co.t.Row(7).substr(0, label.size()), label);
  // The range runs from the date of the oldest moved entry to the date typed, not to the date of
  // the last entry moved.
  EXPECT_EQ(co.t.RowTrimmed(8), "    DATE: 01-05-95 to 02-28-95");
  EXPECT_EQ(co.t.RowTrimmed(9), "3.  Place write protect tab on Drive A disk.");
  EXPECT_EQ(co.t.RowTrimmed(25), "8.2.4  Press C/R when above steps completed");
  EXPECT_TRUE(co.OnHistoryDisk("HACCOUNT.001"));
  // Run left all files closed, so the company is opened again before its counts and header are
  // read.
  co.c.ReadyForMenu();
  PostingCompany::Open(co.t.Session());
  EXPECT_EQ(co.t.State().counts.EntryCountInUse, 2);
  // Header amounts are in hundredths: the moved 25.00 becomes the carried 2500, and with the 25.00
  // still on file the balance stays 5000.
  EXPECT_EQ(co.c.Header(co.adams).HdrCarriedBalance, 2500);
  EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 5000);
}

TEST(MaintenanceHistoryDialogue, LedgerEntriesMoveOnceToADisk) {
  Company co;
  // The account code is typed in small letters, yet the label and the history file name carry
  // CHECK.
  co.Run(3, R"("Y" Enter "02-15-95" Enter "check" Enter)");
  const std::string label = "    CHECK GENERAL LEDGER ACCOUNT HISTORY FILE OF DELETED ENTRIES ";
  EXPECT_EQ(co.t.Row(7).substr(0, label.size()), label);
  EXPECT_EQ(co.t.RowTrimmed(8), "    DATE: 01-10-95 to 02-15-95");
  EXPECT_EQ(co.t.RowTrimmed(25), "8.3.4  Press C/R when above steps completed");
  EXPECT_TRUE(co.OnHistoryDisk("H!CHECK.001"));

  // The same disk again: refused, nothing written.
  const auto before = co.Files();
  // This cut-off would take the remaining entry of 04-01-95, so the refusal comes from the used
  // disk and not from having nothing to move.
  co.Run(3, R"("Y" Enter "06-15-95" Enter "CHECK" Enter)");
  EXPECT_EQ(co.t.RowTrimmed(12), kUsedLedgerDiskMessage);
  EXPECT_EQ(co.t.RowTrimmed(25), "Press C/R to continue");
  EXPECT_EQ(co.Files(), before);
}

}  // namespace
}  // namespace kestrel::maintenance

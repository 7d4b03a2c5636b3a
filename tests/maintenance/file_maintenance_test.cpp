/*
 * Runs the maintenance selections with scripted keys and checks what they leave on the screen, on
 * the printer and in the company's files. A typical test builds a Company, lets Run close the
 * session and feed the keys to FileMaintenance, then reopens the files and compares balances,
 * chains and totals, or raw bytes where nothing may change. The power-loss and failing-printer
 * tests instead build a second session over the same files, with one faulty part in its platform.
 * A session is closed before its files are read as bytes or handed to the other session.
 */
#include "maintenance/file_maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/item_record.h"
#include "inventory/item_file.h"
#include "maintenance/file_maintenance_ops.h"
#include "menu/routes.h"
#include "platform/fault_file_system.h"
#include "support/failing_printer.h"
#include "support/harness.h"

namespace kestrel::maintenance {
namespace {

using accounts::CachedTotal;
using accounts::NewEntry;
using accounts::test::AccountSetup;
using accounts::test::PostingCompany;
using testing::TestSession;

constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kBalances[] = "BALSHT.001";
constexpr char kItems[] = "PR2.001";

// ADAMS (receivable, carried 10.00) with entries of 100.00 and -40.00, BAKER (payable) with
// 5.00; the totals agree with the balances.
struct Company {
  TestSession t;
  // Built from t, so t must stay declared before it: members are initialised in the order of their
  // declaration.
  PostingCompany c{t};
  int64_t adams = 0, baker = 0;

  Company() {
    adams =
        c.AddAccount(AccountSetup{.kind = "1", .id = "AD", .name = "ADAMS", .balanceCents = 1000});
    baker = c.AddAccount("2", "BAKER", "BK");
    Post(adams, "AD", 100, CachedTotal::kReceivables);
    Post(baker, "BK", 5, CachedTotal::kPayables);
    Post(adams, "AD", -40, CachedTotal::kReceivables);
    // Brings the cached receivables to 7000 whatever the postings left there, because the total
    // must also hold the carried 1000 of ADAMS: 1000 + 10000 - 4000 = 7000 cents.
    EXPECT_TRUE(
        accounts::AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 7000 - c.Total(1)).ok());
    // A failed ASSERT in Post leaves only Post and the constructor runs on, so the balances are
    // checked here to show a half-built fixture at once.
    for (int64_t h : {adams, baker}) EXPECT_EQ(c.Header(h).HdrBalance, h == adams ? 7000 : 500);
  }
  // Amounts are given in whole currency units while headers and totals count cents: 100 here adds
  // 10000 to HdrBalance. The order of the calls fixes the record numbers the tests rely on. Record
  // 1 is the control record, so ADAMS gets 2 and 4 and BAKER gets 3.
  void Post(int64_t header, const std::string& id, double amount, CachedTotal total) {
    NewEntry e;
    e.entry.EntAccountId = id;
    e.entry.EntHeaderRecord = header;
    e.entry.EntAmount = amount;
    e.entry.EntBilledDate = accounts::kNotBilled;
    e.entry.EntDate = 61595;
    e.entry.EntKind = "1";
    e.entry.EntItemNumber = 5;
    e.total = total;
    ASSERT_TRUE(accounts::WriteEntry(t.Session(), e).ok());
  }
  // Closes the session on both sides of the run, so that the selection opens the files itself and
  // a test afterwards reads what was stored. A test that needs records after this has to open the
  // company again first.
  void Run(const std::string& keys, char selection) {
    t.Session().CloseAll();
    t.Keys(keys);
    t.Run([&](data::Session& s) { FileMaintenance(s, selection); });
    t.Session().CloseAll();
  }
  // Leaves the session closed. The map compares by name and content, so one changed byte in any of
  // the four files makes two snapshots differ.
  std::map<std::string, std::vector<uint8_t>> Files() {
    t.Session().CloseAll();
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* name : {kAccount, kHeaders, kBalances, kItems})
      files[name] = t.FileBytes(name);
    return files;
  }
  // The count includes record 1: a new Company gives 4, and an ACCOUNT without entries gives 1.
  int64_t EntriesInUse() {
    PostingCompany::Open(t.Session());
    return t.State().counts.EntryCountInUse;
  }
};

// Whatever the selection, an answer other than Y to the backup question touches no file.
TEST(MaintenanceFileMaintenance, WithoutABackupNothingIsTouched) {
  for (char selection : {'&', '!', '$', '%'}) {
    for (const char* answer : {R"("N")", R"("n")", "Enter", "Esc"}) {
      SCOPED_TRACE(std::string(1, selection) + " " + answer);
      Company co;
      // Gives the & selection a file it could delete; without it the check at the end of the loop
      // would prove nothing.
      co.t.WriteFileBytes("SLSGN.001", {'x'});
      const auto before = co.Files();
      // The keys after the refusal would answer the later questions, so a selection that went on
      // despite it would change files and be caught.
      co.Run(std::string(answer) + R"( "Y" "Y" "5" Enter)", selection);
      EXPECT_EQ(co.Files(), before);
      EXPECT_TRUE(co.t.Printed().empty());
      EXPECT_EQ(co.t.Beeps(), 1);  // the warning's own
      EXPECT_TRUE(std::filesystem::exists(co.t.HostPath("SLSGN.001")));
    }
  }
}

// Each question as it waits on the prompt line (the keys run out there).
TEST(MaintenanceFileMaintenance, EachQuestionWaitsOnThePromptLine) {
  struct Case {
    char selection;
    const char* keys;
    const char* question;
  };
  const Case cases[] = {
      {'%', "", kBackupQuestion},
      {'&', R"("Y")", "Deleting invoice and sales history files.  Are you sure? [Y/N]"},
      {'%', R"("Y")", "Delete all detail entries?  [Y/N]"},
      {'%', R"("Y" "Y")", "Zero out all account balances?  [Y/N]"},
      {'$', R"("Y" "2" "7")", "  Enter highest item number to be retained in pricelist file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.question);
    Company co;
    co.Run(k.keys, k.selection);
    // Compares just the start of the prompt line, cut to the question's length, so whatever
    // follows the question there is left open.
    EXPECT_EQ(co.t.RowTrimmed(25).substr(0, std::string(k.question).size()), k.question);
    // The item number being typed is echoed on row 1, not on the prompt line. Offset 69 counts
    // from zero, so the digits 2 and 7 stand in columns 70 and 71.
    if (k.selection == '$') {
      EXPECT_EQ(co.t.Row(1).substr(69, 2), "27");
    }
    // Row 1 is left out for $ because it holds the typed digits; the remaining rows above the
    // prompt line must be blank.
    for (int row = k.selection == '$' ? 2 : 1; row < 25; ++row)
      EXPECT_EQ(co.t.RowTrimmed(row), "") << row;
  }
}

TEST(MaintenanceFileMaintenance, DeletingAllEntriesCarriesOrZeroesTheBalances) {
  struct Case {
    const char* second;
    int64_t adams, baker;  // balances (and carried balances) afterwards
  };
  // The answer to the second question decides between carrying and zeroing. With N, ADAMS keeps
  // 7000 as carried balance although its entries are gone; with Y, balance and carried balance
  // both become 0. Either case of the letter counts.
  for (const Case& k : {Case{R"("N")", 7000, 500}, Case{R"("n")", 7000, 500}, Case{R"("Y")", 0, 0},
                        Case{R"("y")", 0, 0}}) {
    SCOPED_TRACE(k.second);
    Company co;
    co.Run(std::string(R"("Y" "Y" )") + k.second, '%');
    // Record 1 still counts itself, so 1 means that no entry is left.
    EXPECT_EQ(co.EntriesInUse(), 1);
    for (int64_t h : {co.adams, co.baker}) {
      const data::HeaderRecord header = co.c.Header(h);
      const int64_t want = h == co.adams ? k.adams : k.baker;
      EXPECT_EQ(header.HdrBalance, want) << h;
      EXPECT_EQ(header.HdrCarriedBalance, want) << h;
      EXPECT_EQ(header.HdrFirstEntry, 0);
      EXPECT_EQ(header.HdrLastEntry, 0);
    }
    EXPECT_EQ(co.c.Total(1), k.adams);
    EXPECT_EQ(co.c.Total(2), k.baker);
    // ACCOUNT record 1 keeps its markers and the header count beside the new count.
    EXPECT_EQ(co.c.Bytes(kAccount, 58, 1, 39, 3), "***");
    EXPECT_EQ(co.c.Bytes(kAccount, 58, 1, 42, 4), "####");
    // The next posting starts ADAMS's chain afresh at record 2.
    co.Post(co.adams, "AD", 1, CachedTotal::kReceivables);
    EXPECT_EQ(co.c.Header(co.adams).HdrFirstEntry, 2);
    EXPECT_EQ(co.c.Entry(2).EntNextEntry, 0);
  }
}

TEST(MaintenanceFileMaintenance, DeletingAllEntriesAnsweredNoKeepsEverything) {
  Company co;
  const auto before = co.Files();
  // The last Y would confirm the zeroing of the balances if that question were still asked after
  // the N.
  co.Run(R"("Y" "N" "Y")", '%');
  EXPECT_EQ(co.Files(), before);
}

TEST(MaintenanceFileMaintenance, DeletingTheHistoryTakesOnlyTheFilesOfTheInventoryForm) {
  struct Case {
    const char* answer;
    bool deleted;
  };
  // Enter alone counts as a no, so deleting takes an explicit Y or y.
  for (const Case& k :
       {Case{R"("n")", false}, Case{"Enter", false}, Case{R"("y")", true}, Case{R"("Y")", true}}) {
    SCOPED_TRACE(k.answer);
    Company co;
    for (const char* name : {"SLSGN.001", "INVOIC1.001", "INVOIC2.001", "SLSGN.002"})
      co.t.WriteFileBytes(name, {'x'});
    co.Run(std::string(R"("Y" )") + k.answer, '&');
    EXPECT_EQ(std::filesystem::exists(co.t.HostPath("SLSGN.001")), !k.deleted);
    // Without inventory control the invoices are INVOIC1.
    EXPECT_EQ(std::filesystem::exists(co.t.HostPath("INVOIC1.001")), !k.deleted);
    EXPECT_TRUE(std::filesystem::exists(co.t.HostPath("INVOIC2.001")));
    EXPECT_TRUE(std::filesystem::exists(co.t.HostPath("SLSGN.002")));  // another company's
  }
}

TEST(MaintenanceFileMaintenance, DeletingTheHistoryWhenThereIsNoneIsNoFailure) {
  Company co;
  co.Run(R"("Y" "Y")", '&');
  EXPECT_EQ(co.t.ExitCode(), 0);
  // The selection must not leave an empty history file behind where there was none.
  EXPECT_FALSE(std::filesystem::exists(co.t.HostPath("SLSGN.001")));
}

TEST(MaintenanceFileMaintenance, ShorteningTheItemFileKeepsAtLeastTwentyItems) {
  struct Case {
    const char* typed;
    int64_t kept;
  };
  // The result is the typed number held between 20 and the 30 items of the file: 5 and 0 give 20,
  // 25 stays 25, and 999 gives 30 because the file is not lengthened. A letter among the digits is
  // dropped, so 2x4 reads as 24.
  for (const Case& k : {Case{R"("5")", 20}, Case{R"("0")", 20}, Case{R"("25")", 25},
                        Case{R"("30")", 30}, Case{R"("999")", 30}, Case{R"("2x4")", 24}}) {
    SCOPED_TRACE(k.typed);
    Company co;
    co.c.NameItem(24, "WIDGET");
    co.c.NameItem(30, "GADGET");
    co.t.Session().CloseAll();
    const std::vector<uint8_t> before = co.t.FileBytes(kItems);
    co.Run(std::string(R"("Y" )") + k.typed + " Enter", '$');
    const std::vector<uint8_t> after = co.t.FileBytes(kItems);
    const size_t length = data::ItemRecord::kShortLength;
    // An ASSERT, because the comparison below steps over the first record and would run out of
    // bounds on a shorter file.
    ASSERT_EQ(after.size(), static_cast<size_t>(k.kept) * length);
    // Every kept record but the count in record 1 is as it was.
    EXPECT_TRUE(std::equal(after.begin() + length, after.end(), before.begin() + length));
    PostingCompany::Open(co.t.Session());
    EXPECT_EQ(inventory::HighestItemNumber(co.t.Session()), k.kept);
    EXPECT_EQ(co.t.State().counts.ItemCount, k.kept);
    data::ItemRecord item;
    // With 20 items kept, item 24 lies past the new end and its read may fail; in the other cases
    // it must succeed. At 24 kept, it is the last item and shows that the cut is not one record
    // too early.
    ASSERT_TRUE(inventory::ReadItem(co.t.Session(), 24, &item).ok() || k.kept < 24);
    if (k.kept >= 24) {
      EXPECT_EQ(item.ItemDescription.substr(0, 6), "WIDGET");
    }
  }
}

TEST(MaintenanceFileMaintenance, TheChainRepairShowsItsWorkAndPrintsWhatItFound) {
  Company co;
  PostingCompany::Open(co.t.Session());
  const int64_t lookups = co.t.State().counts.LookupCount;
  data::HeaderRecord h = co.c.Header(co.baker);
  // Two kinds of damage in one header: a name link past the last lookup record, which the repair
  // can only report, and a last entry of 0 although record 3 is on BAKER's chain, which it can
  // mend.
  h.HdrLookupRecord = lookups + 3;
  h.HdrLastEntry = 0;
  ASSERT_TRUE(accounts::WriteHeader(co.t.Session(), co.baker, h).ok());
  co.Run(R"("Y" Enter)", '!');
  EXPECT_EQ(co.t.RowTrimmed(1), "Accounting File maintenance in progress.  Stand by...");
  PostingCompany::Open(co.t.Session());
  EXPECT_EQ(co.c.Header(co.baker).HdrLastEntry, 3);
  const std::vector<std::string> printed = co.t.Printed();
  const std::string line =
      "account header has bad NAME POINTER:  account no. " + std::to_string(co.baker);
  // The first line follows the printer's reset to normal print.
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), "\x12" + line);
  // Exactly one printed line speaks of an account, so the mended last entry was put right without
  // a line of its own.
  EXPECT_EQ(
      std::count_if(printed.begin(), printed.end(),
                    [](const std::string& l) { return l.find("account") != std::string::npos; }),
      1);
}

TEST(MaintenanceFileMaintenance, TheChainRepairOnConsistentFilesPrintsNothing) {
  Company co;
  const auto before = co.Files();
  co.Run(R"("Y")", '!');
  EXPECT_EQ(co.Files(), before);
  EXPECT_TRUE(co.t.Printed().empty());
  // The one beep belongs to the backup warning; a repair with nothing to report adds none.
  EXPECT_EQ(co.t.Beeps(), 1);
}

TEST(MaintenanceFileMaintenance, TheHiddenSelectionsOfMenu8AreRouted) {
  const std::pair<const char*, menu::StepFunction> routes[] = {{"&", &DeleteSalesHistoryStep},
                                                               {"!", &RepairChainsStep},
                                                               {"$", &ShortenItemFileStep},
                                                               {"%", &DeleteAllEntriesStep}};
  for (const auto& [choice, run] : routes) {
    const menu::ChoiceRoute* route = menu::RouteChoice("8", choice);
    // Stops the test on a choice without a route, before the pointer is used on the next line.
    ASSERT_NE(route, nullptr) << choice;
    EXPECT_EQ(route->run, run) << choice;
  }
}

// Deleting every entry cut off by a power loss at any call: running it again finishes it, and
// no balance is lost or counted twice.
TEST(MaintenanceFileMaintenance, DeletingAllEntriesCutOffAnywhereIsFinishedByRunningItAgain) {
  // Moves the failure one call later on each pass. The loop ends at the first n beyond the calls
  // the operation makes, when no fault was injected and the deletion ran to its end.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    co.t.Session().CloseAll();
    platform::CrashFileSystem crashy(co.t.Platform().files);
    // The calls of op pass through dying first and then crashy, so a call that dying fails does
    // not reach the files beneath.
    platform::FaultFileSystem dying(crashy);
    platform::Platform p = co.t.Session().platform;
    platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
    data::Session op(onDying);
    op.state = co.t.State();
    PostingCompany::Open(op);
    // Armed after the opening, so that n counts the calls of the deletion itself.
    dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    const bool ok = DeleteAllEntries(op, false).ok();
    const bool injected = dying.FaultsInjected() > 0;
    // Holds in both directions: an injected fault must come back as a failure, and without one the
    // deletion must succeed.
    EXPECT_EQ(ok, !injected);
    // The crash comes before CloseAll, while op still has its files open, so closing them cannot
    // complete work that the power loss should have cut off.
    crashy.Crash();
    op.CloseAll();
    PostingCompany::Open(co.t.Session());
    // Also runs when the first deletion was complete, which shows that a repetition does no harm.
    // Adding the entries to the carried balance a second time would give ADAMS 7000 + 6000 =
    // 13000.
    ASSERT_TRUE(DeleteAllEntries(co.t.Session(), false).ok());
    EXPECT_EQ(co.EntriesInUse(), 1);
    EXPECT_EQ(co.c.Header(co.adams).HdrCarriedBalance, 7000);
    EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 7000);
    EXPECT_EQ(co.c.Header(co.baker).HdrCarriedBalance, 500);
    EXPECT_EQ(co.c.Header(co.adams).HdrFirstEntry, 0);
    EXPECT_EQ(co.c.Total(1), 7000);
    EXPECT_EQ(co.c.Total(2), 500);
    if (!injected) break;
    // A bound against a loop without end, should faults go on being injected however large n
    // grows.
    ASSERT_LT(n, 60);
  }
}

// A company opened with ACCOUNT cut short: the damage is named on the prompt line with the
// offer of the repair; Y (and Y to the backup question) repairs and prints what was lost, any
// other answer leaves every byte and has the main menu name the damage again.
TEST(MaintenanceFileMaintenance, DamageFoundAtTheOpeningIsNamedAndTheRepairOffered) {
  struct Case {
    const char* keys;
    bool repaired;
  };
  for (const Case& k :
       {Case{R"("Y" "Y" Enter)", true}, Case{R"("N")", false}, Case{R"("Y" "N")", false}}) {
    SCOPED_TRACE(k.keys);
    Company co;
    co.t.Session().CloseAll();
    std::vector<uint8_t> account = co.t.FileBytes(kAccount);
    // Three records of 58 bytes stay: the control record, ADAMS's 100.00 and BAKER's 5.00. Record
    // 1 still counts 4, which is the mismatch named in the question.
    account.resize(3 * 58);  // ADAMS's -40.00 in record 4 is lost
    co.t.WriteFileBytes(kAccount, account);
    const auto before = co.Files();
    // Without keys the question stays up.
    co.t.Run([&](data::Session& s) {
      PostingCompany::Open(s);
      OfferRepairOfDamage(s);
    });
    EXPECT_EQ(co.t.RowTrimmed(25), "ACCOUNT counts 4 records, holds 3.  Repair now?  [Y/N]");
    co.t.Session().CloseAll();
    co.t.Keys(k.keys);
    co.t.Run([&](data::Session& s) {
      PostingCompany::Open(s);
      OfferRepairOfDamage(s);
    });
    if (!k.repaired) {
      // A no to either question must leave the files alone, including the Y to the repair followed
      // by N to the backup.
      EXPECT_EQ(co.Files(), before);
      EXPECT_EQ(co.t.State().PromptNote,
                "ACCOUNT counts 4 records, holds 3.  Repair: menu 8, then !");
      continue;
    }
    PostingCompany::Open(co.t.Session());
    EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 7000);
    // The balance stays at 7000 while the 10000 of record 2 is the one entry left on the chain, so
    // 7000 - 10000 = -3000 is carried. That is the old 1000 with the lost -4000 added.
    EXPECT_EQ(co.c.Header(co.adams).HdrCarriedBalance, -3000);
    EXPECT_EQ(co.t.State().counts.EntryCountInUse, 3);
    const std::vector<std::string> printed = co.t.Printed();
    ASSERT_GE(printed.size(), 2u);
    // The literal is split after \x12 because a hex escape takes in all hex digits that follow,
    // and the A, C, C of ACCOUNT are such digits.
    EXPECT_EQ(printed[0],
              "\x12"
              "ACCOUNT is missing records:  counted 4, held 3");
    EXPECT_EQ(printed[1], "entries lost past the end of ACCOUNT:  account no. " +
                              std::to_string(co.adams) + ",  -40.00 carried forward");
    EXPECT_TRUE(co.t.State().PromptNote.empty());
  }
}

// A printer that fails while the repair's report prints: the files are repaired, the failure is
// said on the prompt line and the run goes on.
TEST(MaintenanceFileMaintenance, AFailingPrinterLosesTheRepairsReportButNothingElse) {
  Company co;
  co.t.Session().CloseAll();
  std::vector<uint8_t> account = co.t.FileBytes(kAccount);
  account.resize(3 * 58);
  co.t.WriteFileBytes(kAccount, account);
  platform::Platform p = co.t.Session().platform;
  testing::FailingPrinter printer(3);  // the reset byte and the first line go through
  platform::Platform failing{p.screen, p.keyboard, printer, p.clock, p.files, p.shell};
  // The printer is part of the platform a session is built on, so the failing one needs a session
  // of its own. The run below ignores the session it is handed and works on op.
  data::Session op(failing);
  op.state = co.t.State();
  co.t.Keys(R"("Y" Enter)");
  // The run must end because the keys ran out, not because the printer's failure stopped it.
  EXPECT_EQ(co.t.Run([&](data::Session&) { FileMaintenance(op, '!'); }),
            TestSession::Ended::kScriptEnded);
  // Searching backwards from position 0 can match only at the start of the line, which makes this
  // a test of the prefix.
  EXPECT_EQ(co.t.RowTrimmed(25).rfind("NOT PRINTED: printer: out of paper", 0), 0u)
      << co.t.RowTrimmed(25);
  EXPECT_EQ(printer.output_,
            "\x12"
            "ACCOUNT is missing records:  counted 4, held 3\n");
  // Closes the files of op before the fixture's own session opens them to check the repair.
  op.CloseAll();
  PostingCompany::Open(co.t.Session());
  EXPECT_EQ(co.t.State().counts.EntryCountInUse, 3);
  EXPECT_EQ(co.c.Header(co.adams).HdrCarriedBalance, -3000);
}

}  // namespace
}  // namespace kestrel::maintenance

// A new company: profile defaults, the standard chart word for word, the CONFIG.SYS check on a
// hard disk and on a two-diskette system, and the end messages.
#include "data/new_company.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/ledger_account_record.h"
#include "support/harness.h"

namespace kestrel::data {
namespace {

using Ended = testing::TestSession::Ended;

// A failed read is recorded with the file name but does not stop the test, so a caller has to
// check the size before it indexes the result.
std::vector<std::string> FileLines(testing::TestSession& t, const std::string& name) {
  std::vector<std::string> lines;
  EXPECT_TRUE(t.Session().platform.files.ReadLines(name, &lines).ok()) << name;
  return lines;
}

// The profile is filled in beforehand to show what survives: element 1 is kept, while the old name
// in element 27 is cleared. Element 16 set to "Y" selects the hard disk, and so C:CONFIG.SYS.
TEST(DataNewCompany, DefaultsChartAndConfigOnAHardDisk) {
  testing::TestSession t;
  Profile& p = t.State().profile;
  p[16] = "Y";
  p[27] = "Old name";
  p[1] = "kept";
  EXPECT_EQ(t.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }), Ended::kProgramExit);

  std::vector<std::string> lines = FileLines(t, "BILLH.001");
  ASSERT_EQ(lines.size(), 80u);
  std::map<int, std::string> defaults = {
      {1, "kept"}, {5, "N"},  {6, "C"},   {7, "10"}, {8, ".18"}, {9, "11"}, {12, "NN"}, {18, "F"},
      {27, ""},    {28, "L"}, {42, "9"},  {43, "0"}, {44, "10"}, {45, "0"}, {46, "11"}, {47, "0"},
      {48, "12"},  {49, "0"}, {50, "13"}, {51, "0"}, {52, "14"}, {53, "0"}};
  // Elements count from 1 and file lines from 0, so element 5 is at lines[4]. Elements missing
  // from the map are not checked here.
  for (const auto& [element, value] : defaults) EXPECT_EQ(lines[element - 1], value) << element;

  // The standard chart, 104 records, every budget 0.
  std::map<int, std::string> named = {{1, "Returns and allowances"},
                                      {2, "Inventory purchases"},
                                      {6, "Advertising"},
                                      {7, "Bad debts from sales"},
                                      {8, "Bank service charges"},
                                      {9, "Car and truck expenses"},
                                      {10, "Commissions"},
                                      {11, "Depletion"},
                                      {12, "Depreciation"},
                                      {13, "Dues and publications"},
                                      {14, "Employee benefit programs"},
                                      {15, "Freight"},
                                      {16, "Insurance (other than health)"},
                                      {17, "Mortgage interest"},
                                      {18, "Other interest"},
                                      {19, "Legal and professional svcs"},
                                      {20, "Office expense"},
                                      {21, "Pension & profit sharing plan"},
                                      {22, "Rent or lease-machnry & eqpmnt"},
                                      {23, "Rent or lease-other property"},
                                      {24, "Repairs"},
                                      {25, "Supplies"},
                                      {26, "Payroll Taxes"},
                                      {27, "Travel"},
                                      {28, "Meals & entertainment"},
                                      {29, "Utilities"},
                                      {30, "Wages"},
                                      {31, "Federal Income Taxes"},
                                      {32, "State Income Taxes"},
                                      {33, "Local Income Taxes"},
                                      {34, "Real Estste Taxes"},
                                      {101, "Income from sales & operations"},
                                      {102, "Interest income"},
                                      {103, "Short term capital gain income"},
                                      {104, "Long term capital gain income"}};
  std::vector<uint8_t> chart = t.FileBytes("EXPACC2.001");
  // 104 records of 38 bytes make 3952 bytes. This has to stop the test on a mismatch, because the
  // loop below takes spans straight from the buffer.
  ASSERT_EQ(chart.size(), 104u * 38);
  for (int n = 1; n <= 104; ++n) {
    LedgerAccountRecord r;
    // Record n starts at byte (n - 1) * 38, so record 101 starts at 3800. The account number is
    // the position in the file.
    DecodeRecord<LedgerAccountRecord>(std::span<const uint8_t>(chart.data() + (n - 1) * 38, 38),
                                      &r);
    // Numbers without an entry in the map, 35 to 100, must still exist as records with an empty
    // description.
    EXPECT_EQ(r.LedDescription, named.count(n) ? named[n] : "") << n;
    EXPECT_EQ(r.LedBudget, 0) << n;
    EXPECT_EQ(r.LedReserved, 0) << n;
  }

  // No CONFIG.SYS on C: counts as no FILES line: the two lines are added and a re-boot asked.
  EXPECT_EQ(FileLines(t, "C:CONFIG.SYS"), (std::vector<std::string>{"FILES=20", "BUFFERS=20"}));
  EXPECT_EQ(t.RowTrimmed(1),
            "A DOS System RE-BOOT is required.  After re-booting, restart KESTREL LEDGER");
  EXPECT_EQ(t.RowTrimmed(2), "to continue with the system setup process.  RE-BOOT now.");
  EXPECT_EQ(t.RowTrimmed(3), "(Hold down Alt-Ctrl-Del keys simultaneously to re-boot.)");
  EXPECT_EQ(t.ExitCode(), 0);
}

// A setting of 30 is high enough, so the file must come back line for line, lower-case "files"
// included. The run then ends with the restart message instead of asking for a re-boot.
TEST(DataNewCompany, EnoughFilesLeavesConfigAlone) {
  testing::TestSession t;
  t.State().profile[16] = "Y";
  std::vector<std::string> config = {"DEVICE=ANSI.SYS", "files=30", "BUFFERS=40"};
  ASSERT_TRUE(t.Session().platform.files.WriteLines("C:CONFIG.SYS", config).ok());
  EXPECT_EQ(t.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }), Ended::kProgramExit);
  EXPECT_EQ(FileLines(t, "C:CONFIG.SYS"), config);
  EXPECT_EQ(t.RowTrimmed(1), kRestartMessage);
}

// The result is 0 when no line gives a usable number. The name matches in either case but must
// start the line and touch the equals sign, and the number ends at the first character that is not
// a digit, so "Files=20 /X" gives 20.
TEST(DataNewCompany, FilesSettingOfConfigLines) {
  struct Case {
    std::vector<std::string> lines;
    int files;
  } cases[] = {
      {{"FILES=30"}, 30},
      {{"files=30"}, 30},
      {{"FILES=10", "FILES=40"}, 40},  // the last counts
      {{"FILES=40", "FILES=10"}, 10},
      {{"BUFFERS=20"}, 0},
      {{}, 0},
      {{"FILES=abc"}, 0},
      {{"FILES = 30"}, 0},  // not a FILES= line
      {{"  FILES=30"}, 0},
      {{"FILES=14"}, 14},
      {{"Files=20 /X"}, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesSetting(c.lines), c.files);
}

// Each session feeds a different number of Enter keys to stop the dialog one step further on. With
// none it waits for the diskette, with one it shows the preparing text, with two the file is
// written and the tab message is up, and with three the program exits.
TEST(DataNewCompany, TwoDisketteSystemUsesTheDisketteInDriveA) {
  // Before the diskette is in, only the instruction shows.
  testing::TestSession waiting;
  waiting.State().profile[16] = "N";
  // kScriptEnded means the keys ran out while the program was still waiting for one, so the screen
  // can be examined as it stood at that prompt.
  EXPECT_EQ(waiting.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }),
            Ended::kScriptEnded);
  EXPECT_EQ(waiting.RowTrimmed(25), kPlaceSystemDiskette);
  EXPECT_FALSE(waiting.Session().platform.files.Exists("A:CONFIG.SYS"));

  // After Enter: the write-protect instructions, each waiting for Enter (other keys ignored).
  testing::TestSession t;
  t.State().profile[16] = "N";
  // FILES=8 is too low, so both lines are added. The old line stays in place, and the new one
  // takes effect because it comes later and the last FILES line counts.
  ASSERT_TRUE(t.Session().platform.files.WriteLines("A:CONFIG.SYS", {"FILES=8"}).ok());
  // The "x" falls at the second prompt. If it passed for Enter, the final Enter would answer the
  // third prompt and the run would end in kProgramExit.
  t.Keys(R"(Enter "x" Enter)");
  EXPECT_EQ(t.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }), Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(1),
            "If write protect tab was removed from Drive A DOS system diskette replace it");
  EXPECT_EQ(t.RowTrimmed(2), "now, then reinsert DOS system diskette in Drive A.");
  EXPECT_EQ(t.RowTrimmed(3), "Press C/R to proceed.");
  EXPECT_EQ(FileLines(t, "A:CONFIG.SYS"),
            (std::vector<std::string>{"FILES=8", "FILES=20", "BUFFERS=20"}));
  EXPECT_FALSE(t.Session().platform.files.Exists("C:CONFIG.SYS"));

  // This session has no A:CONFIG.SYS at all, and the missing file leads to the same preparing step
  // as a setting that is too low.
  testing::TestSession preparing;
  preparing.State().profile[16] = "N";
  preparing.Keys("Enter");
  EXPECT_EQ(preparing.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }),
            Ended::kScriptEnded);
  EXPECT_EQ(preparing.RowTrimmed(1),
            "Preparing to add FILES=20 and BUFFERS=20 to CONFIG.SYS file.");
  EXPECT_EQ(preparing.RowTrimmed(2),
            "Check Drive A DOS system diskette for write protect tab and remove if present.");
  EXPECT_EQ(preparing.RowTrimmed(3),
            "Reinsert DOS system diskette in Drive A and press C/R when ready.");

  // The third Enter answers the last prompt, and the diskette path then ends with the same re-boot
  // text as the hard disk.
  testing::TestSession done;
  done.State().profile[16] = "N";
  done.Keys("Enter Enter Enter");
  EXPECT_EQ(done.Run([](Session& s) { InitializeCompany(s).IgnoreError(); }), Ended::kProgramExit);
  EXPECT_EQ(done.RowTrimmed(3), "(Hold down Alt-Ctrl-Del keys simultaneously to re-boot.)");
}

}  // namespace
}  // namespace kestrel::data

/*
 * Runs the whole program through RunProgram, with a command line and a key script, over profiles
 * written to BILLH files beforehand. A start that succeeds usually ends here with kScriptEnded,
 * because the menu then waits for a key the script no longer has. As a password question left open
 * ends the same way, the tests also look at the screen to see where the program stopped. Files
 * stay in the session's directory between runs, so one test can start the program twice.
 */
#include "start/run_program.h"

#include <gtest/gtest.h>

#include "menu/leave.h"
#include "menu/routes.h"
#include "menu/step_codes.h"
#include "setup/security_password.h"
#include "start/start_fixture.h"

namespace kestrel::start {
namespace {

using testing::TestSession;
using Ended = TestSession::Ended;

// Row 25 is read as it stood when the run stopped, so this tells which screen was waiting for a
// key.
bool OnMainMenu(const TestSession& t) { return t.Row(25).find("MAIN MENU") != std::string::npos; }

TEST(StartCommandLineTest, BOrCapitalBEndsWithTheCommandError) {
  for (const char* commandLine : {"b", "B"}) {
    TestSession t;
    WriteProfileFile(t, ".001", SetUpCompany("ACME SUPPLY"));
    ProgramRun run = RunWithKeys(t, commandLine, "");
    EXPECT_EQ(run.ended, Ended::kReturned) << commandLine;
    // RunWithKeys leaves -1 here when RunProgram does not return, so 1 is the program's own
    // result.
    EXPECT_EQ(run.returned, 1) << commandLine;
    EXPECT_EQ(t.RowTrimmed(1), "PROGRAM EXECUTION COMMAND ERROR.") << commandLine;
    EXPECT_FALSE(t.RowTrimmed(2).empty());
    // Nothing of the data set was touched.
    EXPECT_TRUE(t.FileBytes("ACCOUNT.001").empty()) << commandLine;
  }
}

TEST(StartCommandLineTest, AnyOtherCommandLineStarts) {
  // The command line must be exactly one letter to be refused: "bb" and "b b" contain it and still
  // start.
  for (const char* commandLine : {"", "bb", "x", "b b"}) {
    TestSession t;
    WriteProfileFile(t, ".001", SetUpCompany("ACME SUPPLY"));
    ProgramRun run = RunWithKeys(t, commandLine, "");
    EXPECT_EQ(run.ended, Ended::kScriptEnded) << commandLine;
    EXPECT_TRUE(OnMainMenu(t)) << commandLine;
  }
}

// The test framework builds a new object for each test, so each one gets its own directory with
// company 001 already set up. A test body may write the profile again before it starts the
// program.
class StartMainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteProfileFile(t, ".001", SetUpCompany("ACME SUPPLY")); }
  TestSession t;
};

TEST_F(StartMainMenuTest, SetUpCompanyOpensOnTheMainMenu) {
  ProgramRun run = RunWithKeys(t, "", "");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  // The heading is centred: its 22 characters leave 58 of 80 columns, 29 of them on the left.
  EXPECT_EQ(t.RowTrimmed(1), std::string(29, ' ') + "Co/div 001-ACME SUPPLY");
  // The literal is split because a hex escape takes in every hex digit that follows, and the C of
  // CHECKBOOK is one. The frame characters and the 24 letters between them make 26.
  EXPECT_EQ(t.Row(4).substr(0, 26),
            "\xBA"
            "CHECKBOOK/GENERAL LEDGER"
            "\xBA");
  EXPECT_EQ(t.Row(21).substr(27, 26),
            "\xBA"
            "Q QUIT SYSTEM (also Esc)"
            "\xBA");
  EXPECT_TRUE(t.State().SystemStarted);
  // The company's files exist, and none is held while the menu waits.
  EXPECT_EQ(t.FileBytes("ACCOUNT.001").size(), 58u);
  for (auto& channel : t.Session().channels) EXPECT_EQ(channel, nullptr);
  // The state file was written for this company.
  EXPECT_FALSE(t.FileBytes("CLFL.001").empty());
}

TEST_F(StartMainMenuTest, TwoThenThreeChoosesAccountMaintenanceWithoutEnter) {
  ProgramRun run = RunWithKeys(t, "", R"("2" "3")");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  // Asking the route table keeps the test right in both cases: with a route for 2.3 the menu must
  // be left, without one it must stay.
  if (menu::RouteChoice("2", "3") == nullptr) {
    // Not built yet: a beep, and the menu stays with 2.3 highlighted.
    EXPECT_EQ(t.Beeps(), 1);
    EXPECT_TRUE(OnMainMenu(t));
    EXPECT_EQ(t.AttributeAt(7, 29), 112);
  } else {
    EXPECT_EQ(t.State().MenuGroup, "2");
    EXPECT_EQ(t.State().MenuItem, "3");
    EXPECT_FALSE(OnMainMenu(t));
  }
}

TEST_F(StartMainMenuTest, QuitEndsWithTheEndOfRunMessage) {
  for (const char* keys : {"\"Q\"", "Esc"}) {
    // A quit ends the program, so each key gets a session of its own instead of the fixture's.
    TestSession t2;
    WriteProfileFile(t2, ".001", SetUpCompany("ACME SUPPLY"));
    ProgramRun run = RunWithKeys(t2, "", keys);
    EXPECT_EQ(run.ended, Ended::kProgramExit) << keys;
    EXPECT_EQ(t2.ExitCode(), 0);
    EXPECT_EQ(t2.RowTrimmed(1), "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!");
  }
}

// The change has to prepare the files of the second company as a start does: ACCOUNT.002 ends up
// with 58 bytes, as ACCOUNT.001 does in the first test.
TEST_F(StartMainMenuTest, ChangeToAnotherCompanyRedrawsTheMenuForIt) {
  WriteProfileFile(t, ".002", SetUpCompany("SECOND DIVISION"));
  t.WriteFileBytes("PR1.002", std::vector<uint8_t>(104, ' '));
  ProgramRun run = RunWithKeys(t, "", R"(F7 "002" Enter)");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  EXPECT_EQ(t.State().CompanySuffix, ".002");
  EXPECT_EQ(t.RowTrimmed(1), std::string(27, ' ') + "Co/div 002-SECOND DIVISION");
  EXPECT_TRUE(OnMainMenu(t));
  EXPECT_EQ(t.FileBytes("ACCOUNT.002").size(), 58u);
}

TEST_F(StartMainMenuTest, PasswordIsAskedBeforeTheMenu) {
  std::map<int, std::string> elements = SetUpCompany("ACME SUPPLY");
  elements[25] = setup::MakePasswordVerifier("KEY");
  WriteProfileFile(t, ".001", elements);
  ProgramRun run = RunWithKeys(t, "", R"("xyzkey")");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  EXPECT_TRUE(OnMainMenu(t));

  // Both halves of this test end with kScriptEnded. Row 25 tells them apart: the menu after the
  // full password, the prompt after "xy".
  TestSession locked;
  WriteProfileFile(locked, ".001", elements);
  run = RunWithKeys(locked, "", R"("xy")");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  EXPECT_EQ(locked.RowTrimmed(25), "0.0.0  Type your SECURITY PASSWORD");
}

TEST_F(StartMainMenuTest, PasswordKeptInTheClearIsReplacedByItsVerifierAtStart) {
  std::map<int, std::string> elements = SetUpCompany("ACME SUPPLY");
  elements[25] = "Secret";
  WriteProfileFile(t, ".001", elements);
  ProgramRun run = RunWithKeys(t, "", R"("SECRET")");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  EXPECT_TRUE(OnMainMenu(t));
  std::vector<std::string> lines = ProfileLines(t, ".001");
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_TRUE(setup::IsPasswordVerifier(lines[24])) << lines[24];
  EXPECT_EQ(lines[24].find("Secret"), std::string::npos);
  EXPECT_TRUE(setup::VerifySecurityPassword(t.State().profile, "secret"));
}

TEST(StartProfileTest, CompanyWithoutNameGoesToSetUp) {
  // A new company is first given its defaults and standard chart; the program ends asking to
  // be started again, and the next start goes into the set-up.
  TestSession t;
  // Only element 16 is given, and the other 79 lines are empty. It must still be "Y" after the
  // defaults are filled in.
  WriteProfileFile(t, ".001", {{16, "Y"}});
  ProgramRun first = RunWithKeys(t, "", "");
  EXPECT_EQ(first.ended, Ended::kProgramExit);
  EXPECT_EQ(t.RowTrimmed(1).substr(0, 33), "A DOS System RE-BOOT is required.");
  // The standard chart has 38 records of 104 bytes, 3952 in all. The same size after the second
  // start shows that it was not added again.
  EXPECT_EQ(t.FileBytes("EXPACC2.001").size(), 104u * 38u);
  std::vector<std::string> lines = ProfileLines(t, ".001");
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[5 - 1], "N");
  EXPECT_EQ(lines[7 - 1], "10");
  EXPECT_EQ(lines[16 - 1], "Y");
  EXPECT_EQ(lines[62 - 1], "");

  ProgramRun second = RunWithKeys(t, "", "");
  EXPECT_EQ(second.ended, Ended::kScriptEnded);
  EXPECT_EQ(t.State().MenuGroup, "S");
  EXPECT_EQ(t.FileBytes("EXPACC2.001").size(), 104u * 38u);
  EXPECT_EQ(ProfileLines(t, ".001").size(), 80u);
}

TEST(StartProfileTest, CompanyWithANameIsNeverResetForAMissingChart) {
  // Only a company without a name and without accounts is new: one whose chart has gone keeps
  // its profile and starts as before.
  for (bool named : {true, false}) {
    TestSession t;
    std::map<int, std::string> elements = SetUpCompany("ACME SUPPLY");
    // Differs from the default of 10 seen in the test above, so a reset of the profile would show.
    elements[7] = "25";
    // Without the name, the account header written below is all that marks the company as one in
    // use.
    if (!named) elements.erase(27);
    WriteProfileFile(t, ".001", elements);
    // One account header on file.
    t.WriteFileBytes("ACCTHDR.001", std::vector<uint8_t>(174, ' '));
    ProgramRun run = RunWithKeys(t, "", "");
    EXPECT_EQ(run.ended, Ended::kScriptEnded) << named;
    EXPECT_TRUE(OnMainMenu(t)) << named;
    std::vector<std::string> lines = ProfileLines(t, ".001");
    ASSERT_EQ(lines.size(), 80u);
    EXPECT_EQ(lines[7 - 1], "25") << named;
    EXPECT_EQ(lines[27 - 1], named ? "ACME SUPPLY" : "") << named;
    EXPECT_TRUE(t.FileBytes("EXPACC2.001").empty()) << named;
  }
}

}  // namespace
}  // namespace kestrel::start

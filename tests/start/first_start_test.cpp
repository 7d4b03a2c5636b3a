/*
 * Tests the steps of a start one at a time, then whole starts and the state file. A test puts
 * elements into the profile or writes files, queues its keys, runs one step in a TestSession and
 * then reads screen, state and files. The way the run ended carries the result: kReturned means
 * the step let the start go on, kProgramExit that it stopped the program, and kScriptEnded that it
 * was still waiting for a key.
 */
#include "start/first_start.h"

#include <gtest/gtest.h>

#include "data/record_codec.h"
#include "data/records.h"
#include "menu/leave.h"
#include "menu/state_file.h"
#include "menu/step_codes.h"
#include "platform/fault_file_system.h"
#include "platform/platform.h"
#include "setup/security_password.h"
#include "start/start_fixture.h"

namespace kestrel::start {
namespace {

using testing::TestSession;
using Ended = TestSession::Ended;

// The last keys typed are what counts, so a wrong beginning needs no correction. After "KE" Enter
// "Y" the last three keys are E, Enter and Y, which is no match, and the question waits until the
// script runs out.
TEST(StartPasswordTest, LastTypedKeysUnlockAndTooManyKeysEndTheRun) {
  struct Case {
    const char* keys;
    Ended ended;
  };
  // The password KEY has 3 characters: more than 9 keys typed before it matches end the run.
  const Case cases[] = {
      {"\"KEY\"", Ended::kReturned},
      {"\"key\"", Ended::kReturned},                // letter case does not matter
      {"\"xyzKEY\"", Ended::kReturned},             // wrong keys before the password do no harm
      {"\"abcdefgKEY\"", Ended::kReturned},         // 10 keys: the 10th completes it in time
      {"\"abcdefghKEY\"", Ended::kProgramExit},     // 10 keys typed, still no match
      {"\"KE\" Enter \"Y\"", Ended::kScriptEnded},  // Enter is a key, not nothing
      {"\"KE\" Enter \"KEY\"", Ended::kReturned},
      {"\"K\" F1 \"EY\"", Ended::kScriptEnded},
  };
  for (const Case& c : cases) {
    TestSession t;
    // The profile is indexed by element number, counted from 1. Element 25 holds a verifier made
    // from the password, not the password itself.
    t.State().profile[25] = setup::MakePasswordVerifier("KEY");
    t.Keys(c.keys);
    Ended ended = t.Run([](data::Session& s) { AskSecurityPassword(s); });
    EXPECT_EQ(ended, c.ended) << c.keys;
    // The prompt fills 34 of the 80 columns, so the other branch expects the remaining 46 to be
    // blank.
    if (ended == Ended::kProgramExit) {
      EXPECT_EQ(t.RowTrimmed(1), menu::kEndOfRunMessage) << c.keys;
    } else {
      // Nothing typed is shown after the prompt.
      EXPECT_EQ(t.Row(25).substr(34), std::string(46, ' ')) << c.keys;
    }
  }
}

TEST(StartPasswordTest, PromptAndNoQuestionWithoutPassword) {
  TestSession t;
  t.State().profile[25] = setup::MakePasswordVerifier("KEY");
  t.Keys("\"x\"");
  EXPECT_EQ(t.Run([](data::Session& s) { AskSecurityPassword(s); }), Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "0.0.0  Type your SECURITY PASSWORD");
  EXPECT_EQ(t.AttributeAt(25, 1), 112);

  // Without element 25 the step must return at once. No keys are queued here, so reading even one
  // would give kScriptEnded instead.
  TestSession open;
  EXPECT_EQ(open.Run([](data::Session& s) { AskSecurityPassword(s); }), Ended::kReturned);
  EXPECT_EQ(open.RowTrimmed(25), "");
}

TEST(StartDateCheckTest, YearsUpTo1987EndTheProgram) {
  struct Case {
    const char* today;
    bool ends;
  };
  // The year alone decides: one day separates the first two cases, and 31-12-1980 ends the program
  // although 31 is no month.
  const Case cases[] = {
      {"12-31-1987", true}, {"01-01-1988", false}, {"31-12-1980", true}, {"06-15-2024", false}};
  for (const Case& c : cases) {
    TestSession t;
    // The date is taken from element 76. The session's clock stands in 1995 for all the cases, so
    // it cannot be what ends the 1987 one.
    t.State().profile[76] = c.today;
    Ended ended = t.Run([](data::Session& s) { CheckSystemDate(s); });
    EXPECT_EQ(ended, c.ends ? Ended::kProgramExit : Ended::kReturned) << c.today;
    if (c.ends) {
      EXPECT_EQ(t.RowTrimmed(1),
                "SYSTEM DATE IS NOT SET CORRECTLY.  RE-START KESTREL LEDGER AFTER SETTING SYSTEM");
      EXPECT_EQ(t.RowTrimmed(2), "DATE.  RE-DO NOW.");
    }
  }
}

// SetUpCompany leaves element 76 out, so in a whole start the date has to come from the clock.
TEST(StartDateCheckTest, ClockIn1987StopsTheStart) {
  TestSession t(platform::DateTime{1987, 12, 31, 9, 0, 0});
  WriteProfileFile(t, ".001", SetUpCompany("ACME SUPPLY"));
  ProgramRun run = RunWithKeys(t, "", "");
  EXPECT_EQ(run.ended, Ended::kProgramExit);
  EXPECT_EQ(t.RowTrimmed(2), "DATE.  RE-DO NOW.");
}

TEST(StartRoutingTest, SetUpOrMainMenu) {
  struct Case {
    const char* name;     // element 27
    int headers;          // ACCTHDR records
    const char* keyRows;  // element 62
    int step;
    bool started;
  };
  // Without a name and without accounts the set-up begins from the start, whatever element 62
  // holds. With either of them but an empty element 62 it begins at the first question. The main
  // menu needs a name or an account, and element 62 filled.
  const Case cases[] = {
      {"", 0, "", menu::kSetupFromStartStep, false},
      {"", 0, "D", menu::kSetupFromStartStep, false},
      {"", 2, "", menu::kSetupFirstQuestionStep, false},
      {"ACME", 0, "", menu::kSetupFirstQuestionStep, false},
      {"ACME", 0, "S", menu::kMainMenuStep, true},
      {"", 1, "D", menu::kMainMenuStep, true},
  };
  for (const Case& c : cases) {
    TestSession t;
    t.State().profile[27] = c.name;
    t.State().profile[62] = c.keyRows;
    // Each header is 174 blank bytes, so two make a file of 348. With none the file is not written
    // at all.
    if (c.headers) t.WriteFileBytes("ACCTHDR.001", std::vector<uint8_t>(174 * c.headers, ' '));
    // A step set beforehand, so that the check below sees what RouteAfterStart stored and not a
    // starting value.
    t.State().StepCode = 777;
    ASSERT_EQ(t.Run([](data::Session& s) { RouteAfterStart(s); }), Ended::kReturned);
    EXPECT_EQ(t.State().StepCode, c.step) << c.name << "/" << c.headers << "/" << c.keyRows;
    EXPECT_EQ(t.State().SystemStarted, c.started);
    if (!c.started) {
      EXPECT_EQ(t.State().MenuGroup, "S");
    }
  }
}

TEST(StartFilesTest, FirstRecordsThatCannotBeWrittenEndTheStart) {
  // A LOOKUP left without its sentinels, or a BALSHT without its two totals, would be taken for
  // a working index and total lines: the start must not go on past such a failure.
  for (const char* base : {"LOOKUP", "BALSHT"}) {
    TestSession t;
    for (const auto& [element, value] : SetUpCompany("ACME SUPPLY"))
      t.State().profile[element] = value;
    // Everything else of the set is there already, so the first file write is the one of `base`.
    for (const char* other :
         {"ACCTHDR", "NMESSAG", "ADEMESS", "EXPACC2", "PR1", "LOOKUP", "BALSHT"})
      t.WriteFileBytes(std::string(other) + ".001", {});
    // LOOKUP comes before BALSHT, so an empty LOOKUP would take the injected failure itself. Four
    // encoded records of 44 bytes, 176 in all, replace the empty file written above.
    if (std::string(base) == "BALSHT") {
      std::vector<uint8_t> lookup;
      for (int n = 1; n <= 4; ++n) {
        std::vector<uint8_t> bytes(44, ' ');
        data::EncodeRecord(data::NewLookupRecord(n), std::span(bytes)).IgnoreError();
        lookup.insert(lookup.end(), bytes.begin(), bytes.end());
      }
      t.WriteFileBytes("LOOKUP.001", lookup);
    }
    // A complete 58-byte ACCOUNT record, so that the start has no reason to write this file before
    // `base`.
    std::vector<uint8_t> control(58, ' ');
    for (int i = 0; i < 3; ++i) control[39 + i] = '*';
    for (int i = 0; i < 4; ++i) control[42 + i] = '#';
    for (int i = 0; i < 4; ++i) control[54 + i] = '%';
    t.WriteFileBytes("ACCOUNT.001", control);

    platform::HeadlessPlatform& hp = t.Platform();
    // Only the file system is exchanged: the second session shares screen, keyboard, printer,
    // clock and shell with `t`, and its file calls pass through the fault layer to the same
    // directory.
    platform::FaultFileSystem faulty(hp.files);
    platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
    data::Session broken(p);
    // Hands over the profile elements set above, which exist only in memory as no BILLH file is
    // written.
    broken.state = t.State();
    faulty.FailAt(1);
    Ended ended = Ended::kReturned;
    // TestSession::Run would pass the session of `t`, not `broken`, so the exit is caught here.
    try {
      RunFirstStart(broken);
    } catch (const platform::ProgramExit&) {
      ended = Ended::kProgramExit;
    }
    broken.CloseAll();
    EXPECT_EQ(ended, Ended::kProgramExit) << base;
    // Shows that the start did reach the failing write and did not end for some other reason.
    EXPECT_EQ(faulty.FaultsInjected(), 1) << base;
    EXPECT_NE(platform::LastFatalReport().find("cannot prepare the company files"),
              std::string::npos)
        << base << ": " << platform::LastFatalReport();
  }
}

TEST(StartStateFileTest, ReadAtStartAndRewrittenWithMarkerA) {
  TestSession t;
  WriteProfileFile(t, ".001", SetUpCompany("ACME SUPPLY"));
  // The old file has bare line feeds, leading blanks and values left from an earlier run. The
  // start clears the first four values, keeps 17 and 23 without their blanks, sets the marker to
  // "A" and ends the lines with CR LF.
  std::string old = "0\n1\n\"2\"\n\"8\"\n 17\n 23\n\"N\"\n";
  t.WriteFileBytes("CLFL.001", std::vector<uint8_t>(old.begin(), old.end()));
  ProgramRun run = RunWithKeys(t, "", "");
  EXPECT_EQ(run.ended, Ended::kScriptEnded);
  EXPECT_TRUE(t.State().PrinterReady);
  std::vector<uint8_t> bytes = t.FileBytes("CLFL.001");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "0\r\n0\r\n\"\"\r\n\"\"\r\n17\r\n23\r\n\"A\"\r\n");
}

TEST(StartStateFileTest, BillRunMarksTheFileWithTheMenuChoice) {
  TestSession t;
  std::string old = "0,0,\"\",\"\",4,5,\"A\"\n";  // one line, as another release may write it
  t.WriteFileBytes("CLFL.001", std::vector<uint8_t>(old.begin(), old.end()));
  t.State().MenuGroup = "2";
  t.State().MenuItem = "8";
  // Marking puts the menu choice 2 and 8 into the third and fourth values and turns the marker
  // from "A" to "N", while 4 and 5 stay as they were.
  ASSERT_EQ(t.Run([](data::Session& s) { menu::MarkStateFileForBillRun(s); }), Ended::kReturned);
  std::optional<menu::StateFile> now;
  t.Run([&](data::Session& s) { now = menu::ReadStateFile(s); });
  ASSERT_TRUE(now);
  EXPECT_EQ(*now, (menu::StateFile{0, 0, "2", "8", "4", "5", "N"}));
}

}  // namespace
}  // namespace kestrel::start

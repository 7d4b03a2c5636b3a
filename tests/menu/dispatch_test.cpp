#include "menu/dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "menu/leave.h"
#include "menu/routes.h"
#include "menu/step_codes.h"
#include "support/harness.h"

namespace kestrel::menu {
namespace {

using testing::TestSession;

// What the start-up hooks saw. The hooks are plain functions, so they report here.
struct HookLog {
  // Taken on entry to a hook, before it opens a file or changes the step code, so it shows the
  // state Dispatch handed over.
  struct Call {
    const char* hook;
    int stepCode;
    bool accountOpen;
    bool headerOpen;
  };
  std::vector<Call> calls;
  // The step codes the first-start hook leaves, one per call; 10 when they run out.
  std::vector<int> nextCodes;
};
// Shared by all tests in the program, so SetUp must empty it or calls from an earlier test would
// be counted.
HookLog gLog;

void Record(data::Session& s, const char* hook) {
  gLog.calls.push_back({hook, s.state.StepCode, s.File(data::kAccountChannel) != nullptr,
                        s.File(data::kHeaderChannel) != nullptr});
}

// Stands for any step: it opens a second file, as functions do, and leaves the next code.
void FakeFirstStart(data::Session& s) {
  Record(s, "firstStart");
  platform::Status st = s.platform.files.OpenRecordFile(s.DataFileName("ACCTHDR"), 174,
                                                        &s.channels[data::kHeaderChannel]);
  ASSERT_TRUE(st.ok());
  // Record has already added this call, so its index is the size less one: the first call gives 0
  // and takes nextCodes[0].
  size_t n = gLog.calls.size() - 1;
  s.state.StepCode = n < gLog.nextCodes.size() ? gLog.nextCodes[n] : kReloadProfileStep;
}
// Leaving the reload code ends Dispatch after this one call, so a test sees a single log entry.
void FakeChangeCompany(data::Session& s) {
  Record(s, "changeCompany");
  s.state.StepCode = kReloadProfileStep;
}
void FakeNewCompany(data::Session& s) {
  Record(s, "newCompany");
  s.state.StepCode = kReloadProfileStep;
}

const StartSteps kHooks{&FakeFirstStart, &FakeChangeCompany, &FakeNewCompany};

// The fixture's memory outlives a single Run, so a test that calls Run twice carries its menu
// memory over along with the session state.
class MenuDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = HookLog{};
    t.State().profile[0] = "ACME SUPPLY";
    t.State().profile[17] = "Y";
  }
  TestSession::Ended Run(std::string_view keys) {
    t.Keys(keys);
    return t.Run([&](data::Session& s) { Dispatch(s, memory, kHooks); });
  }
  // ASSERT_TRUE returns from this helper alone; the calling test goes on after a failure here.
  void OpenAccount() {
    ASSERT_TRUE(
        t.Platform()
            .files.OpenRecordFile("ACCOUNT.001", 58, &t.Session().channels[data::kAccountChannel])
            .ok());
  }
  bool AnyFileOpen() {
    for (auto& c : t.Session().channels)
      if (c) return true;
    return false;
  }

  TestSession t;
  MenuMemory memory;
};

// The first hook leaves ACCTHDR open and sets 777. The second call must find it closed again,
// which tells a real close and reopen apart from files simply left as they were.
TEST_F(MenuDispatcherTest, EachStepStartsWithOnlyAccountFreshlyOpened) {
  OpenAccount();
  gLog.nextCodes = {777, kReloadProfileStep};
  EXPECT_EQ(Run(""), TestSession::Ended::kReturned);
  ASSERT_EQ(gLog.calls.size(), 2u);
  // Entered from the outer loop with ACCOUNT open: the first start runs as it is.
  EXPECT_EQ(gLog.calls[0].stepCode, kMainMenuStep);
  EXPECT_TRUE(gLog.calls[0].accountOpen);
  // Step 777 (nobody's) starts the first-start sequence, after all files were closed and
  // ACCOUNT reopened.
  EXPECT_EQ(gLog.calls[1].stepCode, 777);
  EXPECT_TRUE(gLog.calls[1].accountOpen);
  EXPECT_FALSE(gLog.calls[1].headerOpen);
  // Step 10 left by a step goes back to the outer loop.
  EXPECT_EQ(t.State().StepCode, kReloadProfileStep);
}

// After the first hook sets 777, Dispatch returns with that code still in place instead of calling
// the hook again, and it has closed both ACCOUNT and the ACCTHDR file the hook opened.
TEST_F(MenuDispatcherTest, NetworkInstallationLeavesForTheOuterLoopBeforeEveryStep) {
  t.State().profile[68] = "Y";
  OpenAccount();
  gLog.nextCodes = {777};
  EXPECT_EQ(Run(""), TestSession::Ended::kReturned);
  ASSERT_EQ(gLog.calls.size(), 1u);
  EXPECT_EQ(t.State().StepCode, 777);
  EXPECT_FALSE(AnyFileOpen());
}

// ACCOUNT is opened beforehand, so the check proves that the menu closes it while waiting for a
// key.
TEST_F(MenuDispatcherTest, IdleMainMenuHoldsNoFile) {
  t.State().SystemStarted = true;
  OpenAccount();
  EXPECT_EQ(Run(""), TestSession::Ended::kScriptEnded);
  EXPECT_NE(t.Row(25).find("MAIN MENU"), std::string::npos);
  EXPECT_FALSE(AnyFileOpen());
}

TEST_F(MenuDispatcherTest, ChoiceWithoutFunctionBeepsAndStaysOnMenu) {
  t.State().SystemStarted = true;
  // Group 6 takes any item, but there is no function 6.9.
  ASSERT_EQ(RouteChoice("6", "9"), nullptr);
  // The keys after 69 show that the menu is still reading input; the single beep belongs to the
  // refused choice.
  EXPECT_EQ(Run(R"("69" "1.")"), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(t.State().StepCode, kMainMenuStep);
  EXPECT_TRUE(gLog.calls.empty());
}

TEST_F(MenuDispatcherTest, F7HandsOverToTheChangeOfCompany) {
  t.State().SystemStarted = true;
  EXPECT_EQ(Run("F7"), TestSession::Ended::kReturned);
  ASSERT_EQ(gLog.calls.size(), 1u);
  EXPECT_STREQ(gLog.calls[0].hook, "changeCompany");
  EXPECT_EQ(t.State().StepCode, kReloadProfileStep);
}

// SystemStarted is not set here, so the step code must win over the first-start sequence.
TEST_F(MenuDispatcherTest, NewCompanyStepRunsItsHook) {
  t.State().StepCode = kNewCompanyStep;
  EXPECT_EQ(Run(""), TestSession::Ended::kReturned);
  ASSERT_EQ(gLog.calls.size(), 1u);
  EXPECT_STREQ(gLog.calls[0].hook, "newCompany");
}

// The same step code has two outcomes: with SystemStarted unset the program exits with its closing
// message, and with it set the main menu returns.
TEST_F(MenuDispatcherTest, GivingUpTheWaitEndsBeforeTheMenuAndReturnsToItAfter) {
  t.State().StepCode = kGaveUpWaitingStep;
  EXPECT_EQ(Run(""), TestSession::Ended::kProgramExit);
  EXPECT_EQ(t.RowTrimmed(1), kEndOfRunMessage);

  t.State().StepCode = kGaveUpWaitingStep;
  t.State().SystemStarted = true;
  EXPECT_EQ(Run(""), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.State().StepCode, kMainMenuStep);
  EXPECT_NE(t.Row(25).find("MAIN MENU"), std::string::npos);
}

// The last script types a group digit before q, so quitting must also work with a choice half
// entered. State and step code are set again on each pass because the session is reused.
TEST_F(MenuDispatcherTest, QuitAndEscEndTheRun) {
  for (const char* keys : {"\"Q\"", "\"q\"", "Esc", "\"9\" \"q\""}) {
    t.State().SystemStarted = true;
    t.State().StepCode = kMainMenuStep;
    EXPECT_EQ(Run(keys), TestSession::Ended::kProgramExit) << keys;
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_EQ(t.RowTrimmed(1), kEndOfRunMessage) << keys;
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(t.RowTrimmed(r), "") << keys << " row " << r;
  }
}

// The shell as the operator meets it: it records the directory it was started in.
class DirectoryShell : public platform::Shell {
 public:
  explicit DirectoryShell(platform::PosixFileSystem& files) : files_(files) {}
  platform::Status RunInteractive() override {
    startedIn.push_back(files_.Mapper().CurrentDirectory());
    return platform::Status::Ok();
  }
  std::vector<std::string> startedIn;

 private:
  platform::PosixFileSystem& files_;
};

// The platform is put together by hand to swap in DirectoryShell, and Dispatch is called directly,
// so the end of the keys arrives as a ScriptEnded exception instead of an Ended value. Starting in
// WORK makes the two cases differ: Y moves to the program directory, N stays in WORK.
TEST(MenuDosShellTest, ShellRunsFromRootAndResumesInProgramDirectoryOnHardDisk) {
  for (const char* location : {"Y", "N"}) {
    testing::TempDir dir;
    platform::HeadlessPlatform hp(dir.path());
    DirectoryShell shell(hp.files);
    platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, hp.files, shell};
    data::Session s(p);
    s.state.profile[16] = location;
    s.state.SystemStarted = true;
    std::filesystem::create_directories(dir.path() + "/WORK");
    ASSERT_TRUE(hp.files.ChangeDirectory("WORK").ok());
    hp.keyboard.Push(testing::ParseKeys(R"("D")"));
    MenuMemory memory;
    EXPECT_THROW(Dispatch(s, memory, kHooks), platform::ScriptEnded);
    ASSERT_EQ(shell.startedIn.size(), 1u) << location;
    // "\" and "\KSLDIR" are both the program directory; a diskette system stays where it was.
    std::string expected = std::string(location) == "Y" ? dir.path() : dir.path() + "/WORK";
    EXPECT_EQ(shell.startedIn[0], expected) << location;
    // The directory is checked again after the shell returns, since the menu must resume in the
    // same place the shell was started from.
    EXPECT_EQ(hp.files.Mapper().CurrentDirectory(), expected) << location;
    // Back on the menu, the highlight on D.
    EXPECT_EQ(memory.highlight, (MenuPosition{7, 4})) << location;
    EXPECT_EQ(hp.screen.At(19, 29).attr, 112) << location;
    EXPECT_NE(hp.screen.RowText(25).find("MAIN MENU"), std::string::npos);
  }
}

TEST(MenuDosShellTest, ShellShowsItsLineFirst) {
  TestSession t;
  t.Keys("");
  t.Run([](data::Session& s) { DosShell(s); });
  EXPECT_EQ(t.RowTrimmed(1), "DOS SHELL.  Type EXIT C/R to return to KESTREL LEDGER.");
  EXPECT_EQ(t.Platform().shell.Runs(), 1);
}

// Guards both tables against duplicates: insert reports false for a key already present, so a
// second row for one choice or step code fails by name.
TEST(MenuRoutesTest, EveryRouteNamesAMenuChoiceOnceAndEveryStepCodeOnce) {
  std::set<std::string> seen;
  for (const ChoiceRoute& r : ChoiceRoutes()) {
    std::string key(r.choice);
    EXPECT_TRUE(seen.insert(key).second) << "two rows for " << key;
    EXPECT_NE(r.run, nullptr) << key;
    // Splits a key at its dot: "8.2" gives group "8" and item "2", while a single letter such as
    // "D" gives an empty item.
    Choice c{key.substr(0, 1), key.size() > 2 ? key.substr(2) : ""};
    EXPECT_TRUE(IsValidChoice(c, {}) && (c.group.size() == 1)) << key;
    // Groups 1 to 5 must also have a menu entry; for the other groups a valid choice is enough.
    if (c.group[0] >= '1' && c.group[0] <= '5') {
      EXPECT_TRUE(FindEntry(c)) << key;
    }
  }
  std::set<int> codes;
  for (const StepRoute& r : StepRoutes()) {
    EXPECT_TRUE(codes.insert(r.code).second) << "two rows for step " << r.code;
    EXPECT_NE(r.run, nullptr) << r.code;
    // The dispatcher's own codes cannot be taken over.
    EXPECT_NE(r.code, kMainMenuStep);
    EXPECT_NE(r.code, kRunChoiceStep);
    EXPECT_NE(r.code, kReloadProfileStep);
    EXPECT_NE(r.code, kNewCompanyStep);
    EXPECT_NE(r.code, kGaveUpWaitingStep);
  }
  EXPECT_NE(RouteChoice("D", ""), nullptr);
  EXPECT_NE(RouteChoice("Q", ""), nullptr);
}

// The account is cleared when the group differs from the last one noted, so the first "2" sets it
// to 0 and the repeated "2" keeps 12.
TEST(MenuDispatchTest, GroupChangeForgetsTheSelectedAccount) {
  data::RunState st;
  st.SelectedAccount = 12;
  NoteGroupOfChoice(st, "2");
  EXPECT_EQ(st.SelectedAccount, 0);
  st.SelectedAccount = 12;
  NoteGroupOfChoice(st, "2");
  EXPECT_EQ(st.SelectedAccount, 12);
  NoteGroupOfChoice(st, "9");  // groups 7-9 and letters leave it
  NoteGroupOfChoice(st, "S");
  EXPECT_EQ(st.SelectedAccount, 12);
  NoteGroupOfChoice(st, "3");
  EXPECT_EQ(st.SelectedAccount, 0);
  EXPECT_EQ(st.LastGroup, "3");
}

}  // namespace
}  // namespace kestrel::menu

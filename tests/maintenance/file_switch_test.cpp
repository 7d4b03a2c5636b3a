#include "maintenance/file_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/crash_session.h"
#include "support/harness.h"

namespace kestrel::maintenance {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::TestSession;

// A file of 4-byte records "HDR1 HDR2" whose record 2 the switch rewrites, an active file and
// its complete work file.
struct Files {
  TestSession t;
  FileSwitch change;

  Files() {
    t.WriteFileBytes("HDR.001", Bytes{'h', 'd', 'r', '1', 'h', 'd', 'r', '2'});
    t.WriteFileBytes("ACTIVE.001", Bytes{'o', 'l', 'd', '!'});
    t.WriteFileBytes("WORK.001", Bytes{'n', 'e', 'w', '!', 'n', 'e', 'w', '2'});
    change.images.push_back(RecordImage{"HDR.001", 4, 2, Bytes{'N', 'E', 'W', 0}});
    change.replacements.push_back({"WORK.001", "ACTIVE.001"});
  }
  bool IsOld() {
    return t.FileBytes("HDR.001") == Bytes{'h', 'd', 'r', '1', 'h', 'd', 'r', '2'} &&
           t.FileBytes("ACTIVE.001") == Bytes{'o', 'l', 'd', '!'};
  }
  bool IsNew() {
    return t.FileBytes("HDR.001") == Bytes{'h', 'd', 'r', '1', 'N', 'E', 'W', 0} &&
           t.FileBytes("ACTIVE.001") == Bytes{'n', 'e', 'w', '!', 'n', 'e', 'w', '2'} &&
           !std::filesystem::exists(t.HostPath("WORK.001")) &&
           !std::filesystem::exists(t.HostPath("HMOVE.001"));
  }
};

TEST(MaintenanceFileSwitch, TheNoteReadsBackAsWritten) {
  Files f;
  f.change.images.push_back(RecordImage{"A:H!CHECK.001", 3, 1, Bytes{0, 255, ' '}});
  f.change.replacements.push_back({"H#CHECK.001", "%#CHECK.001"});
  FileSwitch back;
  ASSERT_TRUE(ParseSwitchNote(SwitchNoteLines(f.change), &back).ok());
  ASSERT_EQ(back.images.size(), 2u);
  EXPECT_EQ(back.images[1].file, "A:H!CHECK.001");
  EXPECT_EQ(back.images[1].bytes, (Bytes{0, 255, ' '}));
  EXPECT_EQ(back.images[0].record, 2);
  ASSERT_EQ(back.replacements.size(), 2u);
  EXPECT_EQ(back.replacements[1].active, "%#CHECK.001");
}

// A note cut short, or not ours, is refused and nothing is touched.
TEST(MaintenanceFileSwitch, AnIncompleteNoteIsLeftAlone) {
  Files f;
  std::vector<std::string> lines = SwitchNoteLines(f.change);
  const std::vector<std::vector<std::string>> notes = {
      {lines.begin(), lines.end() - 1}, {"hello"}, {lines[0], "R\tWORK.001", "END"}};
  for (const auto& note : notes) {
    ASSERT_TRUE(f.t.Platform().files.WriteLines("HMOVE.001", note).ok());
    EXPECT_EQ(FinishFileSwitch(f.t.Session()).code(), platform::Status::Code::kCorrupt);
    EXPECT_TRUE(f.IsOld());
    EXPECT_TRUE(std::filesystem::exists(f.t.HostPath("HMOVE.001")));
  }
}

// A power loss at any call of the switch, or of a finish that was itself cut off, then one
// finish: the old files when the note had not been written, else the new ones.
TEST(MaintenanceFileSwitch, APowerLossAnywhereIsFinishedOrLeavesTheOldFiles) {
  for (bool cutTheFinishToo : {false, true}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(cutTheFinishToo ? "finish cut too, " : "") + "call " +
                   std::to_string(n));
      Files f;
      testing::CrashSession dying(f.t);
      bool ok = false;
      if (cutTheFinishToo) {
        // The switch got as far as its note; the finish at the next start is cut at call n.
        ASSERT_TRUE(f.t.Platform().files.WriteLines("HMOVE.001", SwitchNoteLines(f.change)).ok());
        dying.FailFrom(n);
        FinishFileSwitch(dying.session).IgnoreError();
      } else {
        dying.FailFrom(n);
        ok = CommitFileSwitch(dying.session, f.change).ok();
      }
      const bool injected = dying.Injected();
      dying.Crash();
      const bool noted = std::filesystem::exists(f.t.HostPath("HMOVE.001"));
      ASSERT_TRUE(FinishFileSwitch(f.t.Session()).ok());
      EXPECT_TRUE(noted || ok || cutTheFinishToo ? f.IsNew() : f.IsOld());
      if (!injected) {
        EXPECT_TRUE(ok || cutTheFinishToo);
        break;
      }
      ASSERT_LT(n, 50);
    }
  }
}

}  // namespace
}  // namespace kestrel::maintenance

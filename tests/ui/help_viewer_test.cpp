/*
 * Checks the help window that F1 opens over a prompt. The tests install the help hook, write a
 * fixture manual into a session, and let AskLine meet F1 followed by the viewer's keys. When the
 * script of keys runs out, the screen stays as the last key left it, and the tests read the window
 * from there. Further tests cover closing the window, a missing manual, the record format and the
 * page estimate.
 */
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "help_fixture.h"
#include "support/harness.h"
#include "ui/colours.h"
#include "ui/line_editor.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// Manual text shown in the window at row r (columns 2-79), trailing blanks removed.
std::string WindowText(const TestSession& t, int row) {
  std::string text = t.Row(row).substr(1, kManualTextWidth);
  // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an
  // empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHelpHook();
    Fresh();
  }
  // A new session with the manual, the screen under the window blank.
  void Fresh() {
    // The manual lives in the session's own files, so each new session needs it written again.
    // Settings made in the old session's state are lost as well.
    t = std::make_unique<TestSession>();
    WriteManual(*t, FixtureManual(200, {{40, "2.1  POSTINGS"},
                                        {50, "2.1.4  TRANSACTION DATE"},
                                        {60, "2.1.7  AMOUNT"},
                                        {120, "3.1.7  PAYABLE AMOUNT"}}));
  }
  // F1 (and then `keys`) at `prompt` of function group.item.
  void AskAt(const std::string& group, const std::string& item, const std::string& prompt,
             const std::string& keys) {
    t->State().MenuGroup = group;
    t->State().MenuItem = item;
    // The script normally ends with the question still open, which is what keeps the window on the
    // screen for the checks.
    t->Keys("F1 " + keys);
    LineRequest request;
    request.prompt = prompt;
    t->Run([&](data::Session& s) { AskLine(s, request); });
  }
  std::unique_ptr<TestSession> t;
};

TEST_F(HelpViewerTest, PayablePromptShowsReceivableTopic) {
  AskAt("3", "1", "4  Enter TRANSACTION DATE", "");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "2.1.4  TRANSACTION DATE");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow + 11), "line 61");
  Fresh();
  AskAt("3", "1", "7  Enter AMOUNT", "");  // its own topic wins over the receivables'
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "3.1.7  PAYABLE AMOUNT");
}

TEST_F(HelpViewerTest, StepWithoutTopicShowsNearestLowerStep) {
  AskAt("2", "1", "6  Enter CHECK NUMBER", "");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "2.1.4  TRANSACTION DATE");
  // Payables read as receivables first: 3.1.9 comes to 2.1.7 before 3.1.7.
  Fresh();
  // F3 closes the first window and the second F1 opens it afresh, so this also shows that a
  // repeated request arrives at the same topic.
  AskAt("3", "1", "9  Enter TIME", "F3 F1");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "2.1.7  AMOUNT");
}

TEST_F(HelpViewerTest, WindowLayout) {
  const std::string underneath = t->Row(10);
  AskAt("2", "1", "4  Enter TRANSACTION DATE", "");
  EXPECT_EQ(t->Row(kViewerTop)[0], '\xDA');
  EXPECT_EQ(t->Row(kViewerTop)[79], '\xBF');
  EXPECT_EQ(t->Row(kViewerBottom)[0], '\xC0');
  EXPECT_EQ(t->Row(kViewerBottom).substr(1, 78), std::string(78, '\xC4'));
  EXPECT_EQ(t->Row(6).substr(1, 49), kManualTitle);
  EXPECT_EQ(t->Row(6).substr(69, 6), "Page 1");  // line 50: 50 x 0.01834862 + 1
  EXPECT_EQ(t->Row(kViewerKeyRow).substr(21, 38), "F1=PgUp         F3=Close       F5=PgDn");
  EXPECT_EQ(t->AttributeAt(kViewerFirstTextRow, 2), kReverseVideo);
  EXPECT_EQ(t->AttributeAt(kViewerFirstTextRow + 11, 79), kReverseVideo);
  EXPECT_NE(t->AttributeAt(kViewerFirstTextRow + 12, 2), kReverseVideo);
  EXPECT_NE(t->Row(10), underneath);
}

TEST_F(HelpViewerTest, PagingKeys) {
  struct Case {
    const char* keys;
    const char* top;
  } cases[] = {
      {"Down Down", "line 52"},
      {"Up", "line 49"},
      {"F5", "line 62"},
      {"PgDn PgDn", "line 74"},
      {"F1", "line 38"},
      {"PgUp", "line 38"},
      {"F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5", "line 189"},  // the last window
  };
  for (const Case& c : cases) {
    Fresh();
    AskAt("2", "1", "4  Enter TRANSACTION DATE", c.keys);
    EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), c.top) << c.keys;
  }
}

TEST_F(HelpViewerTest, PageUpAtLineFiveShowsLineOne) {
  // Line 5 is reached from the beginning of the manual (line 7) with two lines up.
  AskAt("7", "1", "1  Enter something", "Up Up");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "line 5");
  Fresh();
  AskAt("7", "1", "1  Enter something", "Up Up F1");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "line 1");
  Fresh();
  AskAt("7", "1", "1  Enter something", "Up Up F1 Up PgUp");
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "line 1");
}

TEST_F(HelpViewerTest, CloseRestoresScreenAndPromptGoesOn) {
  t->State().MenuGroup = "2";
  t->State().MenuItem = "1";
  LineResult result;
  // "AB" is typed before the window opens and "C" after it closes. The "x" between them is
  // swallowed by the viewer, and the answer keeps its text and cursor across the interruption.
  t->Keys(R"("AB" F1 Down "x" F3 "C" Enter)");
  const std::string before = t->Row(12);
  t->Run([&](data::Session& s) {
    LineRequest request;
    request.prompt = "4  Enter TRANSACTION DATE";
    result = AskLine(s, request);
  });
  EXPECT_EQ(result.text, "ABC");  // keys other than the viewer's do not reach the answer
  EXPECT_EQ(t->Row(12), before);
  EXPECT_EQ(t->Row(kViewerTop), std::string(80, ' '));
}

TEST_F(HelpViewerTest, EscClosesOnlyTheWindow) {
  t->State().MenuGroup = "2";
  t->State().MenuItem = "1";
  LineResult result;
  // The viewer consumes the Esc. If it reached the prompt, the question would end there and "7"
  // would never be read.
  t->Keys(R"(F1 Esc "7" Enter)");
  t->Run([&](data::Session& s) {
    LineRequest request;
    request.prompt = "4  Enter TRANSACTION DATE";
    result = AskLine(s, request);
  });
  EXPECT_FALSE(result.EscPressed);
  EXPECT_EQ(result.text, "7");
}

TEST_F(HelpViewerTest, SingleRowKeys) {
  // With "S" in this profile entry, the close and page-down functions move from F3 and F5 to F2
  // and F3, and the key row changes with them.
  t->State().profile[62] = "S";
  AskAt("2", "1", "4  Enter TRANSACTION DATE", "F3");  // F3 pages forward here
  EXPECT_EQ(WindowText(*t, kViewerFirstTextRow), "line 62");
  EXPECT_EQ(t->Row(kViewerKeyRow).substr(21, 38), "F1=PgUp         F2=Close       F3=PgDn");
  Fresh();
  // The profile entry has to be set again because Fresh has replaced the session.
  t->State().profile[62] = "S";
  AskAt("2", "1", "4  Enter TRANSACTION DATE", "F2");  // and F2 closes
  EXPECT_EQ(t->Row(kViewerTop), std::string(80, ' '));
}

TEST(HelpViewerMissing, MessageAfterBeepAndNoFileLeft) {
  // This test does not use the fixture, so it installs the hook itself, and it writes no manual.
  InstallHelpHook();
  TestSession t;
  t.State().MenuGroup = "2";
  t.State().MenuItem = "1";
  t.Keys("F1");
  t.Run([&](data::Session& s) {
    LineRequest request;
    request.prompt = "4  Enter TRANSACTION DATE";
    AskLine(s, request);
  });
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(t.Row(10).substr(9, 62), kManualMissingMessage);
  EXPECT_FALSE(t.Session().platform.files.Exists(kManualFileName));
}

TEST(HelpViewerFile, RecordsReadAsTextLinesToo) {
  // A record is a line feed, 78 characters padded with blanks, and a carriage return. Placed one
  // after another, the return of one record and the feed of the next form an ordinary CR LF line
  // end. Longer text is cut, here from 90 characters to 78.
  const std::vector<uint8_t> record = ManualRecord("HELLO");
  ASSERT_EQ(record.size(), 80u);
  EXPECT_EQ(record[0], '\n');
  EXPECT_EQ(record[1], 'H');
  EXPECT_EQ(record[78], ' ');
  EXPECT_EQ(record[79], '\r');
  TestSession t;
  WriteManual(t, {"a", "b", std::string(90, 'x')});
  ManualLines lines;
  ASSERT_TRUE(ReadManual(t.Session(), &lines).ok());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 2), "b ");
  EXPECT_EQ(lines[2], std::string(78, 'x'));
}

TEST(HelpViewerPage, EstimateOfLine) {
  EXPECT_EQ(PageOfLine(1), 1);
  EXPECT_EQ(PageOfLine(54), 1);
  EXPECT_EQ(PageOfLine(55), 2);
  // This is the tightest case: 109 x 0.01834862 + 1 is 2.9999996, which still truncates to page 2.
  EXPECT_EQ(PageOfLine(109), 2);
  EXPECT_EQ(PageOfLine(110), 3);
}

}  // namespace
}  // namespace kestrel::ui

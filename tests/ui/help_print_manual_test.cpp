/*
 * Checks how the manual is printed, from the yes/no question to the lines that reach the printer,
 * and checks the manual delivered with the program. The printing tests queue the operator's keys
 * in a TestSession, mostly after writing a fixture manual into it, run PrintManual and compare the
 * captured lines with the expected layout. Files and keys must be in place before the run, because
 * the run reads them. The last test loads the real KSL.DOC and looks up its topics.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "support/harness.h"
#include "ui/print_manual.h"
#include "ui/printing.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// The printed lines after the printer set-up character.
std::vector<std::string> PrintedPages(const TestSession& t) {
  std::vector<std::string> lines = t.Printed();
  // The set-up character shares a line with the first text, so leaving it in would shift that
  // line's columns by one. An empty printout or an empty first line passes through unchanged.
  if (!lines.empty() && !lines.front().empty() && lines.front()[0] == kCancelCondensed)
    lines.front().erase(0, 1);
  return lines;
}

// The estimate rounds up: 78 * 60 = 4680 bytes make one page, and one record more, 4758 bytes,
// makes two.
TEST(ManualPrint, SixtyRecordsOf78BytesAreOnePage) {
  TestSession t;
  t.WriteFileBytes("KSL.DOC", std::vector<uint8_t>(78 * 60, ' '));
  t.Keys(R"("N")");
  t.Run(&PrintManual);
  EXPECT_EQ(EstimatedManualPages(78 * 60), 1);
  EXPECT_EQ(EstimatedManualPages(78 * 61), 2);
  EXPECT_EQ(t.State().MenuGroup, "P");
  EXPECT_TRUE(t.Printed().empty());
}

TEST(ManualPrint, PagesAreSixtySixLinesWithHeadingFromPageTwo) {
  TestSession t;
  t.State().profile[6] = "C";
  WriteManual(t, FixtureManual(200));
  t.Keys(R"("Y" Enter Enter)");
  ASSERT_EQ(t.Run(&PrintManual), TestSession::Ended::kReturned);
  const std::vector<std::string> lines = PrintedPages(t);
  // 194 lines of the manual proper at 54 a page (51 after the heading): 4 pages.
  ASSERT_EQ(lines.size(), 4u * kManualPageLines);
  EXPECT_EQ(lines[0], "line 7");
  EXPECT_EQ(lines[53], "line 60");
  EXPECT_EQ(lines[59], std::string(38, ' ') + "- 1 -");
  const std::string& heading = lines[kManualPageLines];
  EXPECT_EQ(heading.substr(0, 49), "KESTREL LEDGER SYSTEM INSTRUCTION AND USER MANUAL");
  EXPECT_EQ(heading.substr(69), "Page 2");
  EXPECT_EQ(lines[kManualPageLines + 3], "line 61");
}

TEST(ManualPrint, StartPageSkipsEarlierPages) {
  TestSession t;
  t.State().profile[6] = "C";
  WriteManual(t, FixtureManual(200));
  t.Keys(R"("Y" Enter "3" Enter)");
  ASSERT_EQ(t.Run(&PrintManual), TestSession::Ended::kReturned);
  const std::vector<std::string> lines = PrintedPages(t);
  // Only pages 3 and 4 of the four are left, and the output opens directly with the heading of
  // page 3.
  ASSERT_EQ(lines.size(), 2u * kManualPageLines);
  EXPECT_EQ(lines[0].substr(69), "Page 3");
}

// The first number counts the lines already on the page, so 54 means a full page and the line
// under test would be the 55th.
TEST(ManualPrint, PageBreakRules) {
  const std::string text = "some text";
  const std::string sentence = "a sentence ends here.";
  const std::string longLine(70, 'x');
  struct Case {
    int onPage;
    std::string line;
    bool previousBlank;
    bool breaks;
  } cases[] = {
      {53, text, false, false},
      {54, text, false, true},
      {54, sentence, false, false},  // a sentence's end stays on its page
      {54, "END OF MANUAL", false, false},
      {51, text, true, true},  // a paragraph boundary past 50 lines
      {50, text, true, false},
      {51, longLine, true, false},  // not a short line
      {51, text, false, false},
      {59, sentence, false, true},  // never into the footer
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartsNewPage(c.onPage, c.line, c.previousBlank), c.breaks)
        << c.onPage << " " << c.line;
}

TEST(ManualPrint, SuspendAndAbortFinishesThePage) {
  TestSession t;
  t.State().profile[6] = "C";
  WriteManual(t, FixtureManual(200));
  // The two Enters start the printout, "x" interrupts it and "A" aborts. The page under way is
  // still completed, so the paper stays aligned at a page boundary.
  t.Keys(R"("Y" Enter Enter "x" "z" "A")");
  ASSERT_EQ(t.Run(&PrintManual), TestSession::Ended::kReturned);
  EXPECT_EQ(PrintedPages(t).size(), static_cast<size_t>(kManualPageLines));
  EXPECT_EQ(t.Beeps(), 1);  // "z" is neither C nor A
}

TEST(ManualPrint, MissingManualWarns) {
  TestSession t;
  t.Keys("Enter");
  ASSERT_EQ(t.Run(&PrintManual), TestSession::Ended::kReturned);
  EXPECT_TRUE(t.Printed().empty());
  // The failed attempt to read the manual must not leave an empty file behind.
  EXPECT_FALSE(t.Session().platform.files.Exists("\\KSLDIR\\KSL.DOC"));
}

TEST(ManualDelivered, EveryMenuGroupHasItsTopic) {
  // The manual made at build time lies next to the program.
  std::string binary = KESTREL_BINARY;
  TestSession t;
  std::vector<std::string> lines;
  std::string dir = binary.substr(0, binary.find_last_of('/'));
  FILE* f = std::fopen((dir + "/KSL.DOC").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> bytes;
  // The character is kept in an int so that a 0xFF byte stays distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  t.WriteFileBytes("KSL.DOC", bytes);
  ManualLines manual;
  ASSERT_TRUE(ReadManual(t.Session(), &manual).ok());
  EXPECT_EQ(manual.size() * kManualRecordLength, bytes.size());
  const HelpTopics topics = BuildHelpTopics(manual);
  // Keys 10, 20 and 30 stand for the lettered groups S, P and D. Two-digit keys such as 11 or 93
  // are a group and an item.
  for (int key : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 11, 18, 21, 23, 24, 41, 81, 93, 94})
    EXPECT_TRUE(FindTopic(topics, key)) << key;
  EXPECT_EQ(manual.back().rfind("END OF MANUAL", 0), 0u);
}

}  // namespace
}  // namespace kestrel::ui

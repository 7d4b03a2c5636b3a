// The company profile file: loading and normalizing it to 80 lines, the elements filled in at
// load, the hard-disk question, and writing it back so that it reads the same.
#include "data/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace kestrel::data {
namespace {

using platform::Status;

std::vector<std::string> FileLines(testing::TestSession& t, const std::string& name) {
  std::vector<std::string> lines;
  EXPECT_TRUE(t.Session().platform.files.ReadLines(name, &lines).ok());
  return lines;
}

// Writes the bytes exactly as given, so a test can leave out the last line end, use a bare newline
// or put in control characters.
void WriteProfileFile(testing::TestSession& t, const std::string& text) {
  t.WriteFileBytes("BILLH.001", std::vector<uint8_t>(text.begin(), text.end()));
}

// Every line carries its own number, as in "L1" to "L12", so an element that lands in the wrong
// place shows at once.
std::string Lines(int from, int to, const std::string& prefix = "L") {
  std::string text;
  for (int k = from; k <= to; ++k) text += prefix + std::to_string(k) + "\r\n";
  return text;
}

// The file of 80 empty lines is already on disk while the question is still waiting, so ending
// there leaves a complete profile behind.
TEST(DataProfile, MissingProfileIsCreatedAndTheHardDiskQuestionAsked) {
  testing::TestSession t;
  // Without keys the question stays on the screen.
  EXPECT_EQ(t.Run([](Session& s) { ASSERT_TRUE(LoadProfile(s).ok()); }),
            testing::TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), kHardDiskQuestion);
  EXPECT_EQ(t.Row(25).size(), 80u);
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  EXPECT_EQ(t.AttributeAt(25, 80), 112);
  std::vector<std::string> lines = FileLines(t, "BILLH.001");
  EXPECT_EQ(lines, std::vector<std::string>(80, ""));

  struct Case {
    const char* keys;
    const char* element16;
    const char* prefix;
    int beeps;
  } cases[] = {{R"("x" "1" "y")", "Y", "", 2}, {R"(Enter "N")", "N", "B:", 1}};
  for (const Case& c : cases) {
    testing::TestSession s;
    // Starts from a color other than 7, so that the check for 7 below proves the load sets it.
    s.State().UserForeground = 14;
    s.Keys(c.keys);
    ASSERT_EQ(s.Run([](Session& session) { ASSERT_TRUE(LoadProfile(session).ok()); }),
              testing::TestSession::Ended::kReturned);
    EXPECT_EQ(s.State().profile[16], c.element16);
    EXPECT_EQ(s.State().DataPrefix, c.prefix);
    EXPECT_EQ(s.Beeps(), c.beeps);
    EXPECT_EQ(s.RowTrimmed(25), "");
    EXPECT_EQ(s.AttributeAt(25, 1), 7);
    EXPECT_EQ(s.State().UserForeground, 7);
    // The answer waits in memory for the next save.
    EXPECT_EQ(FileLines(s, "BILLH.001")[15], "");
  }
}

TEST(DataProfile, ShortLongAndJunkProfilesBecomeEightyLines) {
  struct Case {
    std::string text;
    std::vector<std::string> first;  // expected elements 1..first.size()
  };
  // The length is passed explicitly, and all four bytes must come through the load and the rewrite
  // unchanged. The 300-character line below likewise shows that long lines are not cut.
  std::string junk = std::string("N\x01\xff\x7f", 4) + "\r\n";
  Case cases[] = {
      {Lines(1, 12), {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"}},
      {Lines(1, 95), {"L1", "L2"}},
      {junk + "Y\r\n" + std::string(300, 'z') + "\n",
       {"N\x01\xff\x7f", "Y", std::string(300, 'z')}},
      {"A\nB", {"A", "B"}},  // no end of line after the last one
  };
  for (const Case& c : cases) {
    testing::TestSession t;
    WriteProfileFile(t, c.text);
    // The short profiles leave element 16 empty, so the load asks the hard-disk question and needs
    // this key to return.
    t.Keys(R"("Y")");
    ASSERT_EQ(t.Run([](Session& s) { ASSERT_TRUE(LoadProfile(s).ok()); }),
              testing::TestSession::Ended::kReturned);
    std::vector<std::string> lines = FileLines(t, "BILLH.001");
    ASSERT_EQ(lines.size(), 80u);
    // Memory and the rewritten file are compared together, since the load also writes the
    // normalized profile back. Index k counts from 0, so element k + 1 is line k.
    for (size_t k = 0; k < c.first.size(); ++k) {
      EXPECT_EQ(t.State().profile[k + 1], c.first[k]) << k + 1;
      EXPECT_EQ(lines[k], c.first[k]) << k + 1;
    }
  }
  // Lines 13-80 of the short profile are empty; line 80 of the long one is its 80th.
  testing::TestSession shortOne;
  WriteProfileFile(shortOne, Lines(1, 12));
  shortOne.Keys(R"("Y")");
  shortOne.Run([](Session& s) { ASSERT_TRUE(LoadProfile(s).ok()); });
  std::vector<std::string> written = FileLines(shortOne, "BILLH.001");
  ASSERT_EQ(written.size(), 80u);
  for (int k = 13; k <= 80; ++k) EXPECT_EQ(written[k - 1], "") << k;
  testing::TestSession t;
  WriteProfileFile(t, Lines(1, 95));
  t.Keys(R"("Y")");
  t.Run([](Session& s) { ASSERT_TRUE(LoadProfile(s).ok()); });
  EXPECT_EQ(t.State().profile[80], "L80");
}

// One outer pair of quotes is removed, and only if both ends have one. A lone quote is therefore
// kept, two quotes become an empty element, and a doubled pair loses just its outer layer.
TEST(DataProfile, QuotedLinesLoseTheirQuotes) {
  struct Case {
    const char* line;
    const char* element;
  } cases[] = {{"\"ABC\"", "ABC"}, {"\"", "\""},       {"\"\"", ""},          {"\"A", "\"A"},
               {"A\"", "A\""},     {"\"A B\"", "A B"}, {"\"\"X\"\"", "\"X\""}};
  for (const Case& c : cases) {
    testing::TestSession t;
    WriteProfileFile(t, std::string(c.line) + "\r\n");
    t.Keys(R"("Y")");
    t.Run([](Session& s) { ASSERT_TRUE(LoadProfile(s).ok()); });
    EXPECT_EQ(t.State().profile[1], c.element) << c.line;
  }
}

// Element 16 is already set, so no question is asked and the load can be called directly, without
// keys. Rates in 21 to 24 go with names in 71 to 74: a rate without a name gets a default, as 21
// gives "NATIONAL", while a name already there, "CITY", is kept.
TEST(DataProfile, ElementsFilledInAtLoad) {
  testing::TestSession t;
  std::vector<std::string> lines(80, "");
  lines[16 - 1] = "D:\\BOOKS\\";
  lines[21 - 1] = ".05";
  lines[23 - 1] = ".01";
  lines[24 - 1] = ".02";
  lines[74 - 1] = "CITY";
  lines[27 - 1] = "  ACME Corp  ";
  lines[28 - 1] = "D";
  ASSERT_TRUE(t.Session().platform.files.WriteLines("BILLH.001", lines).ok());
  ASSERT_TRUE(LoadProfile(t.Session()).ok());
  const Profile& p = t.State().profile;
  EXPECT_EQ(p[0], "ACME Corp");
  EXPECT_EQ(p[76], "06-15-1995");
  EXPECT_EQ(p[71], "NATIONAL");
  EXPECT_EQ(p[72], "");  // no rate, no name
  EXPECT_EQ(p[73], "COUNTY");
  EXPECT_EQ(p[74], "CITY");
  EXPECT_EQ(p[28], "L");
  EXPECT_EQ(t.State().DataPrefix, "D:\\BOOKS\\");
  EXPECT_EQ(t.Beeps(), 0);

  // International dates put the day first.
  lines[75 - 1] = "I";
  ASSERT_TRUE(t.Session().platform.files.WriteLines("BILLH.001", lines).ok());
  ASSERT_TRUE(LoadProfile(t.Session()).ok());
  EXPECT_EQ(t.State().profile[76], "15-06-1995");
}

// Only "N" and "Y" are translated. Another value is used as it stands, with no backslash added, so
// "C:" stays "C:". The date 3 February 2001 has a different day and month, so swapping them shows.
TEST(DataProfile, DataPrefixFromTheDataLocation) {
  struct Case {
    const char* element16;
    const char* prefix;
  } cases[] = {{"N", "B:"}, {"Y", ""}, {"", ""}, {"D:\\BOOKS\\", "D:\\BOOKS\\"}, {"C:", "C:"}};
  for (const Case& c : cases) EXPECT_EQ(DataPrefixFor(c.element16), c.prefix) << c.element16;
  EXPECT_EQ(TodayElement(platform::DateTime{2001, 2, 3}, "A"), "02-03-2001");
  EXPECT_EQ(TodayElement(platform::DateTime{2001, 2, 3}, "I"), "03-02-2001");
}

TEST(DataProfile, WrittenProfileReadsBackTheSame) {
  testing::TestSession t;
  Profile& p = t.State().profile;
  // Each element holds its own number, so a line gained or lost on the way out or in would show
  // from that point on.
  for (int k = 1; k <= 80; ++k) p[k] = "E" + std::to_string(k);
  // With an answer already in element 16, the load below does not stop to ask for one.
  p[16] = "N";
  p[30] = "\"Thank you\"";  // would lose its quotes without the extra pair
  p[31] = "two\nlines";     // would push every later element down a line
  t.State().DataPrefix = "B:";
  ASSERT_TRUE(WriteProfile(t.Session()).ok());
  // In the current directory, not under the data prefix.
  std::vector<std::string> lines = FileLines(t, "BILLH.001");
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_FALSE(t.Session().platform.files.Exists("B:BILLH.001"));

  // The copy has to be taken before the load, because p refers to the live profile that the load
  // overwrites. Element 31 is then adjusted, as its newline is written as a space.
  Profile written = p;
  written[31] = "two lines";
  ASSERT_TRUE(LoadProfile(t.Session()).ok());
  for (int k = 1; k <= 80; ++k) {
    if (k == 28 || k == 76) continue;  // set at every load
    EXPECT_EQ(p[k], written[k]) << k;
  }
}

// The suffix becomes part of the file name after "BILLH.", so one containing path separators must
// make both calls fail.
TEST(DataProfile, ABadSuffixReadsAndWritesNothing) {
  testing::TestSession t;
  t.State().CompanySuffix = "./../x";
  EXPECT_FALSE(LoadProfile(t.Session()).ok());
  EXPECT_FALSE(WriteProfile(t.Session()).ok());
  EXPECT_FALSE(t.Session().platform.files.Exists("BILLH./../x"));
}

}  // namespace
}  // namespace kestrel::data

/*
 * Checks how help finds its place in the manual. Headings become integer keys, the keys and their
 * line numbers form a table, and a prompt with its menu position becomes a key that is looked up
 * there. When the exact step has no entry, a chain of fallbacks picks a related line. Each test
 * feeds a table of cases to one of these stages, and the fallback test runs over a table built
 * from a fixture manual.
 */
#include "ui/help_topics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_fixture.h"

namespace kestrel::ui {
namespace {

// The parts of a step number are joined as decimal digits, with S, P and D counting as 10, 20 and
// 30. So S.0.10 gives 10, 0, 10 and becomes 10010, while a line that names two steps yields two
// keys. A heading must start in the first column, have two blanks after the number and go on in
// capitals.
TEST(HelpTopicsHeading, StepNumbersBecomeKeys) {
  struct Case {
    const char* line;
    std::vector<int> keys;
  } cases[] = {
      {"2.1.4  TRANSACTION DATE", {214}},
      {"2.1.10  AMOUNT", {2110}},
      {"2.3  ADD OR UPDATE", {23}},
      {"9  REPORTS", {9}},
      {"S  SYSTEM SET UP STEPS", {10}},
      {"S.0.0  FIRST QUESTION", {1000}},
      {"S.0.10  MINIMUM BILL", {10010}},
      {"P  PRINTING", {20}},
      {"D  DOS SHELL", {30}},
      {"S.0.9, S.0.10  TWO STEPS", {1009, 10010}},
      // Prose and near misses are no headings.
      {"  2.1.4  INDENTED", {}},
      {"2.1.4 ONE BLANK", {}},
      {"2.1.4  lower case prose", {}},
      {"2.1.123  THREE DIGIT STEP", {}},
      {"0.0.0  PASSWORD", {}},
      {"2.  LIST ITEM", {}},
      {"2.1.4", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HeadingKeys(c.line), c.keys) << c.line;
}

TEST(HelpTopicsTable, OrderedAsDigitStringsFirstOccurrenceKept) {
  ManualLines manual = FixtureManual(40, {{3, "2.1.4  IN THE PREFACE"},
                                          {10, "1.2  TWELVE"},
                                          {11, "1.1.0  ONE TEN"},
                                          {12, "1  ONE"},
                                          {13, "1.1  ELEVEN"},
                                          {20, "1.1  ELEVEN AGAIN"},
                                          {30, "S  SETUP"}});
  manual.push_back("9  AFTER THE END");
  const HelpTopics topics = BuildHelpTopics(manual);
  EXPECT_EQ(topics.keys, (std::vector<int>{1, 10, 11, 110, 12}));
  EXPECT_EQ(topics.lines, (std::vector<int>{12, 30, 13, 11, 10}));
  EXPECT_EQ(FindTopic(topics, 11), 13);
  EXPECT_EQ(FindTopic(topics, 214), std::nullopt);  // the preface holds no topics
  EXPECT_EQ(FindTopic(topics, 9), std::nullopt);    // nor does anything after the end
}

// A single number in the prompt is the step under the current menu choice: 4 in function 2.1 gives
// 214. A three-part number in the prompt replaces the menu position altogether, and a prompt
// without a number falls back to the function or the group.
TEST(HelpTopicsStep, FromPromptOrMenuChoice) {
  struct Case {
    const char* prompt;
    const char* group;
    const char* item;
    int key;
  } cases[] = {
      {"4  Enter TRANSACTION DATE", "2", "1", 214},
      {"10  Enter number of regular PAYMENTS", "2", "3", 2310},
      {"0.0.0  Type your SECURITY PASSWORD", "2", "1", 0},
      {"S.0.10  Enter something", "1", "1", 10010},
      {"3  Enter something", "S", "0", 1003},
      {"", "S", "", 10},
      {"", "P", "", 20},
      {"", "2", "3", 23},
      {"Press C/R to continue", "2", "1", 21},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopicKey(HelpStepOf(c.prompt, c.group, c.item)), c.key) << c.prompt;
}

TEST(HelpTopicsFallback, NearestExplanation) {
  const ManualLines manual = FixtureManual(60, {{10, "2  RECEIVABLES"},
                                                {11, "2.1  POSTINGS"},
                                                {12, "2.1.2  ITEM"},
                                                {13, "2.1.4  DATE"},
                                                {14, "3.1.7  PAYABLE AMOUNT"},
                                                {15, "4.1  PRICELIST"},
                                                {16, "9  REPORTS"},
                                                {17, "1.1.3  DESCRIPTION"}});
  const HelpTopics topics = BuildHelpTopics(manual);
  struct Case {
    const char* group;
    const char* item;
    const char* step;
    int line;
  } cases[] = {
      {"3", "1", "4", 13},                       // payables use the receivables' text
      {"6", "1", "4", 13},                       // so do employees
      {"3", "1", "7", 14},                       // unless they have their own
      {"2", "2", "4", 13},                       // 2.2 is explained under 2.1
      {"2", "1", "9", 13},                       // the nearest lower step
      {"2", "1", "3", 12}, {"2", "1", "1", 11},  // no lower step: the function
      {"4", "4", "2", 15},                       // 4.x under 4.1
      {"2", "5", "1", 11},                       // 2.5.1 -> 2.1.1 -> 2.1
      {"1", "1", "9", 17},                       // 1.1.9 -> nearest lower step 1.1.3
      {"1", "2", "2", 7},                        // nothing for 1.2 nor group 1: the beginning
      {"9", "5", "3", 16},                       // the group
      {"7", "1", "1", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelpLineFor(topics, HelpStep{c.group, c.item, c.step}), c.line)
        << c.group << "." << c.item << "." << c.step;
}

}  // namespace
}  // namespace kestrel::ui

/*
 * Feeds small print jobs to PrintPages and compares the pages that come out. One test looks only
 * at the text of the lines, the other only at their condensed flag.
 */
#include "platform/print_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

// Drops the condensed flag, so a case can state its pages as plain strings.
std::vector<std::vector<std::string>> Texts(const std::vector<PrintedPage>& pages) {
  std::vector<std::vector<std::string>> out;
  for (const PrintedPage& page : pages) {
    out.emplace_back();
    for (const PrintedLine& line : page) out.back().push_back(line.text);
  }
  return out;
}

TEST(PrintPagesTest, ControlCodesShapeThePagesAndAreNotPrinted) {
  struct Case {
    const char* name;
    std::string job;
    int formLines;
    std::vector<std::vector<std::string>> pages;
  };
  // Some strings are split in two because a hex escape takes in every hex digit that follows:
  // "\x1b" and "8b" written together would be one escape. In the first case five lines on 2-line
  // forms give pages of 2, 2 and 1 lines. A line feed that just fills a form opens no empty page
  // after it.
  const std::vector<Case> cases = {
      {"a page per form", "a\nb\nc\nd\ne\n", 2, {{"a", "b"}, {"c", "d"}, {"e"}}},
      {"blank lines fill a form", "x\n\n\n", 3, {{"x", "", ""}}},
      {"form feed ends the page", "a\n\fb\n", 66, {{"a"}, {"b"}}},
      {"a sheet loaded part way down starts a page",
       "a\n\x1b"
       "8b\n",
       66,
       {{"a"}, {"b"}}},
      {"a sheet loaded at the top is the same page",
       "a\nb\n\x1b"
       "8c\n",
       2,
       {{"a", "b"}, {"c"}}},
      {"other escape sequences are passed over",
       "\x1b@a\x1b"
       "Eb\n",
       66,
       {{"ab"}}},
      {"condensed codes, CR and other controls dropped",
       "\x12\x0f"
       "a\r\x07"
       "b\x7f\n",
       66,
       {{"ab"}}},
      {"a last line without a line feed is kept", "a\nb", 66, {{"a", "b"}}},
      {"nothing printable is no page", "\x12", 66, {}},
      {"code page 437 bytes kept", "\xc9\xcd\xbb \x82t\xe9\n", 66, {{"\xc9\xcd\xbb \x82t\xe9"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(PrintPages(c.job, c.formLines)), c.pages) << c.name;
}

TEST(PrintPagesTest, CondensedPrintLastsUntilCancelled) {
  const std::vector<PrintedPage> pages = PrintPages(
      "\x12"
      "a\n\x0f"
      "b\nc\n\x12"
      "d\n",
      66);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<bool> condensed;
  for (const PrintedLine& line : pages[0]) condensed.push_back(line.condensed);
  // The switch to condensed print comes after the line feed of "a", so it first applies to "b".
  EXPECT_EQ(condensed, (std::vector<bool>{false, true, true, false}));
}

}  // namespace
}  // namespace kestrel::platform

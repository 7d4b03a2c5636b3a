/*
 * Builds expected printer lines, strips control characters from the printed ones and compares the
 * two.
 */
#include "support/printed_lines.h"

#include <gtest/gtest.h>

#include "ui/report_writer.h"

namespace kestrel::testing {

std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  ui::PrintRow row;
  for (const auto& [col, text] : parts) row.At(col, text);
  std::string out = row.Text();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> Printed(const TestSession& t) {
  std::vector<std::string> lines = t.Printed();
  // Removal stops at the first byte of 32 or more; control characters further along stay in the
  // line.
  for (std::string& line : lines)
    while (!line.empty() && static_cast<unsigned char>(line.front()) < 32) line.erase(0, 1);
  return lines;
}

void ExpectLines(const std::vector<std::string>& lines, size_t from,
                 const std::vector<std::string>& expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    // The trace counts lines from 1. A missing line ends this function at the ASSERT, while a
    // differing one lets the comparison go on.
    SCOPED_TRACE("line " + std::to_string(from + i + 1));
    ASSERT_LT(from + i, lines.size());
    EXPECT_EQ(lines[from + i], expected[i]);
  }
}

}  // namespace kestrel::testing

// A small manual for the help and print tests: numbered text lines with a few step headings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/harness.h"
#include "ui/help_viewer.h"

namespace kestrel::ui {

// Record n holds "line n" unless `headings` gives it a text; the last record is "END OF MANUAL".
inline std::vector<std::string> FixtureManual(int records,
                                              const std::map<int, std::string>& headings = {}) {
  std::vector<std::string> lines;
  for (int n = 1; n < records; ++n) {
    auto it = headings.find(n);
    lines.push_back(it != headings.end() ? it->second : "line " + std::to_string(n));
  }
  lines.push_back("END OF MANUAL");
  return lines;
}

inline void WriteManual(testing::TestSession& t, const std::vector<std::string>& lines) {
  t.WriteFileBytes("KSL.DOC", ManualFileBytes(lines));
}

}  // namespace kestrel::ui

// A company data set on the headless platform for the start-up tests: profiles written as the
// 80-line files the program reads, and RunProgram run with a key script.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "start/run_program.h"
#include "support/harness.h"

namespace kestrel::start {

// The elements of a company whose set-up is complete, on a hard disk, without a colour monitor.
inline std::map<int, std::string> SetUpCompany(const std::string& name) {
  return {{16, "Y"}, {17, "Y"}, {27, name}, {28, "L"}, {41, "N"},
          {62, "D"}, {68, "N"}, {75, "A"},  {77, "N"}};
}

inline void WriteProfileFile(const testing::TestSession& t, const std::string& suffix,
                             const std::map<int, std::string>& elements) {
  std::string text;
  for (int e = 1; e <= 80; ++e) {
    auto it = elements.find(e);
    text += (it == elements.end() ? "" : it->second) + "\n";
  }
  t.WriteFileBytes("BILLH" + suffix, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::string> ProfileLines(const testing::TestSession& t,
                                             const std::string& suffix) {
  std::vector<uint8_t> bytes = t.FileBytes("BILLH" + suffix);
  std::vector<std::string> lines;
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (b != '\r') {
      line += static_cast<char>(b);
    }
  }
  return lines;
}

struct ProgramRun {
  testing::TestSession::Ended ended;
  int returned = -1;
};

inline ProgramRun RunWithKeys(testing::TestSession& t, const std::string& commandLine,
                              std::string_view keys) {
  t.Keys(keys);
  int returned = -1;
  testing::TestSession::Ended ended =
      t.Run([&](data::Session& s) { returned = RunProgram(s, commandLine); });
  return {ended, returned};
}

}  // namespace kestrel::start

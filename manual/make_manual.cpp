// Makes the delivered manual KSL.DOC from its source text manual.txt.
//
//     kestrel_make_manual manual.txt KSL.DOC
//
// Every line of the source becomes one 80-byte record; lines beginning with "##" are notes for
// whoever edits the manual and are left out. The first six lines are the preface, the manual
// proper follows and ends with the line "END OF MANUAL". A line longer than 78 characters, a
// tab or a missing end line stops the build, so the window and the printed pages never cut a
// line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ui/help_topics.h"
#include "ui/help_viewer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kestrel_make_manual manual.txt KSL.DOC\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> lines;
  bool failed = false;
  bool ended = false;
  int sourceLine = 0;
  for (std::string line; std::getline(in, line);) {
    ++sourceLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("##", 0) == 0) continue;
    if (line.size() > static_cast<size_t>(kestrel::ui::kManualTextWidth) ||
        line.find('\t') != std::string::npos) {
      std::cerr << argv[1] << ":" << sourceLine << ": longer than 78 columns or holds a tab\n";
      failed = true;
    }
    lines.push_back(line);
    if (line.rfind("END OF MANUAL", 0) == 0) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    std::cerr << argv[1] << ": no line beginning \"END OF MANUAL\"\n";
    failed = true;
  }
  if (lines.size() < static_cast<size_t>(kestrel::ui::kManualFirstLine)) {
    std::cerr << argv[1] << ": shorter than its six-line preface\n";
    failed = true;
  }
  if (failed) return 1;
  const std::vector<uint8_t> bytes = kestrel::ui::ManualFileBytes(lines);
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << temporary << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot replace\n";
    return 1;
  }
  const kestrel::ui::HelpTopics topics = kestrel::ui::BuildHelpTopics(lines);
  std::cout << argv[2] << ": " << lines.size() << " lines, " << topics.keys.size()
            << " help topics\n";
  return 0;
}

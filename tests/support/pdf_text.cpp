/*
 * Turns a PDF and a printer job into the same shape, pages of trimmed lines, so that a test can
 * compare the two. The PDF goes through pdftotext, run by the shell with its output read from a
 * pipe; the job is decoded here byte by byte. Both ways drop blank lines at the foot of a page,
 * and a blank page between others stays as an empty entry, so page numbers still match.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/text.h"
#include "platform/cp437.h"
#include "support/tmux.h"

namespace kestrel::testing {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), got);
  ::pclose(pipe);
  return out;
}

void DropTrailingBlankLines(std::vector<std::string>* lines) {
  while (!lines->empty() && lines->back().empty()) lines->pop_back();
}

}  // namespace

bool PdfToolsInstalled() {
  return std::system(
             "command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

// The pitch is the width of a character in points: 72 / 10 = 7.2, and 72 * 8 / 132 = 4.363636 for
// condensed print.
TextPages PdfTextPages(const std::string& path, bool condensed) {
  // The page's text starts a quarter inch in; the grid is the pitch of the print.
  const char* pitch = condensed ? "4.363636" : "7.2";
  const std::string text = Output("pdftotext -fixed " + std::string(pitch) +
                                  " -x 18 -y 0 -W 2000 -H 5000 " + ShellQuote(path) + " - 2>&1");
  TextPages pages;
  std::stringstream all(text);
  std::string page;
  while (std::getline(all, page, '\f')) {
    std::vector<std::string> lines;
    std::stringstream in(page);
    std::string line;
    while (std::getline(in, line)) lines.push_back(data::TrimRight(line));
    DropTrailingBlankLines(&lines);
    pages.push_back(lines);
  }
  // pdftotext ends the last page with a form feed too.
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int PdfPageCount(const std::string& path) {
  const std::string info = Output("pdfinfo " + ShellQuote(path) + " 2>/dev/null");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 6));
}

TextPages SpoolPages(std::string_view job, int formLines) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < job.size(); ++i) {
    const auto c = static_cast<unsigned char>(job[i]);
    if (c == '\n') {
      lines.push_back(data::TrimRight(platform::Cp437ToUtf8(line)));
      line.clear();
    } else if (c == 27) {
      // The byte after ESC is skipped with it, or a printable one would land in the text.
      ++i;
    } else if (c >= 32 && c != 127) {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(data::TrimRight(platform::Cp437ToUtf8(line)));
  TextPages pages;
  // formLines must be above zero, being the step. With 66, a job of 70 lines gives a page of 66
  // and one of 4.
  for (size_t first = 0; first < lines.size(); first += formLines) {
    std::vector<std::string> page(lines.begin() + first,
                                  lines.begin() + std::min(lines.size(), first + formLines));
    DropTrailingBlankLines(&page);
    pages.push_back(page);
  }
  return pages;
}

}  // namespace kestrel::testing

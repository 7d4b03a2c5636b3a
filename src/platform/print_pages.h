// PrintPages: a print job's bytes as the printer would lay them on paper. The reports send
// plain lines ended by a line feed, with a few printer control codes among them; this turns
// that stream into pages of lines, interpreting the codes instead of printing them:
//   15 (SI)       condensed print on: the line holds up to 132 characters
//   18 (DC2)      condensed print off
//   ESC "8"       a single sheet is loaded: what follows starts on a new page
//   12 (FF)       form feed: the next line starts a new page
//   ESC + a byte  any other escape sequence: ignored
// Other control bytes (and CR) are dropped. A page holds one form: `formLines` lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::platform {

struct PrintedLine {
  std::string text;  // code page 437 bytes, control codes removed, trailing blanks kept
  bool condensed = false;
  bool operator==(const PrintedLine&) const = default;
};

using PrintedPage = std::vector<PrintedLine>;

// The pages of one job. A page ends after `formLines` lines (at least 1), at a form feed, or
// before a single sheet that starts part way down a page; empty pages are left out, and the
// last page holds just the lines printed on it.
std::vector<PrintedPage> PrintPages(std::string_view job, int formLines);

}  // namespace kestrel::platform

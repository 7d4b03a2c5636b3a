// Printing the user manual (main-menu entry P): the whole manual, or from a chosen page, in
// pages of 66 lines with the manual's heading from page 2 on and a footer on every page.
#pragma once

#include <string>

#include "data/session.h"
#include "ui/help_topics.h"

namespace kestrel::ui {

inline constexpr int kManualPageLines = 66;
inline constexpr int kManualFooterLine = 60;

// The page count announced before printing, estimated from the file's length.
int EstimatedManualPages(int64_t fileLength);

// Whether a new page begins before `line`, with `linesOnPage` already printed on the page and
// the line before it blank or not: at 54 lines, or past 50 at a paragraph boundary (this line
// ends in 15 blanks after a blank line), except before a line ending in "." or the
// "END OF MANUAL" line. A page never runs into its footer: at 59 lines it always ends.
bool StartsNewPage(int linesOnPage, const std::string& line, bool previousBlank);

// Main-menu entry P.
void PrintManual(data::Session& s);

}  // namespace kestrel::ui

// The text of a PDF as poppler's pdftotext reads it, page by page and line by line, on the
// character grid of the printed page (10 or, for condensed print, 132/8 characters per inch
// from the left margin). Lines have their trailing blanks removed; blank lines at the end of a
// page are dropped. A spool file's job read the same way, for comparison.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::testing {

using TextPages = std::vector<std::vector<std::string>>;

bool PdfToolsInstalled();
// Pages of the PDF; empty with a failure recorded when pdftotext cannot read it.
TextPages PdfTextPages(const std::string& path, bool condensed = false);
// A whole file's bytes ("" when it cannot be read), and the names in a folder, sorted.
std::string ReadWholeFile(const std::string& path);
std::vector<std::string> FileNamesIn(const std::string& folder);
// The number of pages pdfinfo counts (-1 when it cannot).
int PdfPageCount(const std::string& path);
// The printed bytes of a job cut into forms of `formLines` lines, printer control codes
// removed, code page 437 turned into UTF-8, trimmed as above.
TextPages SpoolPages(std::string_view job, int formLines);

}  // namespace kestrel::testing

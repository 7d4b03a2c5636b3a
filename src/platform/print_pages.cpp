/*
 * Splits a job's bytes into pages of lines. PrintPages reads the control codes and drives a
 * PageBuilder, which moves each finished line into the current page and each finished page into
 * the result; Finish closes whatever is still open.
 */
#include "platform/print_pages.h"

#include <algorithm>

namespace kestrel::platform {
namespace {

constexpr char kEsc = 27;
constexpr char kFormFeed = 12;
constexpr char kStartCondensed = 15;
constexpr char kCancelCondensed = 18;

class PageBuilder {
 public:
  explicit PageBuilder(int formLines) : formLines_(std::max(formLines, 1)) {}

  void Char(char c) {
    // The first character fixes the pitch of the whole line; a switch later in the line shows from
    // the next one.
    if (line_.text.empty()) line_.condensed = condensed_;
    line_.text += c;
  }
  void EndLine() {
    if (line_.text.empty()) line_.condensed = condensed_;
    page_.push_back(std::move(line_));
    line_ = PrintedLine{};
    if (static_cast<int>(page_.size()) >= formLines_) EndPage();
  }
  // A form feed or a new sheet: what is on the current line stays on this page.
  void EndPage() {
    if (!line_.text.empty()) {
      page_.push_back(std::move(line_));
      line_ = PrintedLine{};
    }
    // Empty pages are dropped, so a form feed right after the line that filled the form adds no
    // blank page.
    if (!page_.empty()) pages_.push_back(std::move(page_));
    page_.clear();
  }
  void Condensed(bool on) { condensed_ = on; }
  std::vector<PrintedPage> Finish() {
    EndPage();
    return std::move(pages_);
  }

 private:
  int formLines_;
  bool condensed_ = false;
  PrintedLine line_;
  PrintedPage page_;
  std::vector<PrintedPage> pages_;
};

}  // namespace

std::vector<PrintedPage> PrintPages(std::string_view job, int formLines) {
  PageBuilder pages(formLines);
  for (size_t i = 0; i < job.size(); ++i) {
    const char c = job[i];
    // Plain char may be signed, and bytes from 128 up would then fail the >= 32 test and be lost.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      pages.EndLine();
    } else if (c == kEsc) {
      if (i + 1 < job.size() && job[i + 1] == '8') pages.EndPage();
      ++i;  // the byte after ESC belongs to the sequence
    } else if (c == kFormFeed) {
      pages.EndPage();
    } else if (c == kStartCondensed) {
      pages.Condensed(true);
    } else if (c == kCancelCondensed) {
      pages.Condensed(false);
    } else if (byte >= 32 && byte != 127) {
      pages.Char(c);
    }
  }
  return pages.Finish();
}

}  // namespace kestrel::platform

/*
 * Lays printed jobs out as PDF pages with cairo while passing the same bytes to a spool printer. A
 * job collects in memory from its first write until EndJob, which ends the spool job and, if
 * PrintPages finds a page in the bytes, has WritePdf draw them into a temporary file that is
 * synced and renamed. A spool failure does not stop the PDF, but a PDF failure takes precedence in
 * the result.
 */
#include "platform/pdf_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/print_pages.h"

namespace kestrel::platform {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLineHeight = kPointsPerInch / 6;  // 6 lines per inch
constexpr double kPageWidth = 8.5 * kPointsPerInch;
constexpr double kTextWidth = 8 * kPointsPerInch;  // 80 columns at 10 per inch
constexpr double kLeftMargin = (kPageWidth - kTextWidth) / 2;
constexpr int kColumns = 80;
constexpr int kCondensedColumns = 132;
// The face's advance is 0.602 of its size; the size follows from the pitch.
constexpr double kAdvancePerSize = 0.602;
// The baseline sits this far above the bottom of a line's 1/6 inch.
constexpr double kBaselineLift = 0.25 * kLineHeight;
constexpr const char* kFace = "DejaVu Sans Mono";

Status CairoError(cairo_status_t status, const std::string& path) {
  return Status::IoError("PDF " + path + ": " + cairo_status_to_string(status));
}

// Draws each run of non-blank characters at its own column, so the columns of the page are
// exact whatever the face's blank. Condensed print narrows the characters, not their height,
// as the printer does.
void DrawLine(cairo_t* cr, const PrintedLine& line, double baseline) {
  // Normal print advances 576 / 80 = 7.2 points a column, condensed 576 / 132, about 4.36. Only
  // the horizontal scale uses it; the height stays 7.2 / 0.602, about 11.96.
  const double advance = kTextWidth / (line.condensed ? kCondensedColumns : kColumns);
  cairo_matrix_t face;
  cairo_matrix_init_scale(&face, advance / kAdvancePerSize,
                          kTextWidth / kColumns / kAdvancePerSize);
  cairo_set_font_matrix(cr, &face);
  size_t i = 0;
  while (i < line.text.size()) {
    if (line.text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = line.text.find(' ', i);
    if (end == std::string::npos) end = line.text.size();
    // One job byte is one column, so the run is cut and placed by byte index before conversion; in
    // UTF-8 a character may take several bytes, and indexes would no longer be columns.
    std::string run = Cp437ToUtf8(std::string_view(line.text).substr(i, end - i));
    cairo_move_to(cr, kLeftMargin + advance * static_cast<double>(i), baseline);
    cairo_show_text(cr, run.c_str());
    i = end;
  }
}

Status SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, "PDF " + path);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  return rc == 0 ? Status::Ok() : Status::FromErrno(err, "PDF " + path);
}

Status SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, "PDF folder " + folder);
  ::fsync(fd);  // not every file system syncs a folder; the rename is done either way
  ::close(fd);
  return Status::Ok();
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string Pad2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Letters, digits, '.', '-' and '_' only: the function names a file, and nothing else does.
std::string FileNamePart(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    out += plain ? c : '-';
  }
  return out;
}

}  // namespace

Status WritePdf(const std::string& path, std::string_view job, int formLines) {
  // A form length below 1 falls back to 66 lines: 66 * 12 points = 792, an 11 inch page.
  if (formLines < 1) formLines = 66;
  const double pageHeight = kLineHeight * formLines;
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, pageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PrintedPage& page : PrintPages(job, formLines)) {
    for (size_t i = 0; i < page.size(); ++i)
      DrawLine(cr, page[i], kLineHeight * static_cast<double>(i + 1) - kBaselineLift);
    cairo_show_page(cr);
  }
  // Cairo keeps an error on the context, so one check covers all the drawing. The surface is
  // checked after the finish, which writes out what remains of the file and can fail itself.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::remove(path.c_str());
    return CairoError(status, path);
  }
  return Status::Ok();
}

PdfPrinter::PdfPrinter(std::string folder, const std::string& spool, Clock& clock)
    : folder_(std::move(folder)), spool_(spool, ""), clock_(clock) {}

PdfPrinter::~PdfPrinter() { EndJob().IgnoreError(); }

Status PdfPrinter::BeginJob() {
  // Write calls this each time, so an open job must keep its start time and collected bytes.
  if (open_) return Status::Ok();
  open_ = true;
  started_ = clock_.Now();
  job_.clear();
  return spool_.BeginJob();
}

Status PdfPrinter::Write(std::string_view bytes) {
  Status s = BeginJob();
  // Collected even when the spool failed, so that the PDF still gets the whole job.
  job_.append(bytes);
  Status spooled = spool_.Write(bytes);
  return s.ok() ? spooled : s;
}

std::string PdfPrinter::NewFileName() const {
  const DateTime& t = started_;
  std::string base = folder_ + "/" + std::to_string(t.year) + "-" + Pad2(t.month) + "-" +
                     Pad2(t.day) + "_" + Pad2(t.hour) + Pad2(t.minute);
  if (!info_.function.empty()) base += "_" + FileNamePart(info_.function);
  std::string name = base + ".pdf";
  // A second job of the same minute and function gets "-2" before ".pdf", a third "-3".
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n) + ".pdf";
  return name;
}

Status PdfPrinter::EndJob() {
  if (!open_) return Status::Ok();
  // Cleared first, so that whichever return follows, the next Write starts a new job and a
  // repeated EndJob does nothing.
  open_ = false;
  Status spooled = spool_.EndJob();
  std::string job = std::move(job_);
  job_.clear();
  // A job of control codes alone, such as a single form feed, makes no PDF and leaves lastFile_ as
  // it was.
  if (PrintPages(job, info_.formLines).empty()) return spooled;

  if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST)
    return Status::FromErrno(errno, "PDF folder " + folder_);
  const std::string name = NewFileName();
  // Being in the same folder keeps the rename within one file system; the process number keeps two
  // running programs from sharing the name.
  const std::string temporary = folder_ + "/.printing-" + std::to_string(::getpid()) + ".pdf.tmp";
  Status s = WritePdf(temporary, job, info_.formLines);
  if (s.ok()) s = SyncFile(temporary);
  if (s.ok() && ::rename(temporary.c_str(), name.c_str()) != 0)
    s = Status::FromErrno(errno, "PDF " + name);
  if (!s.ok()) {
    std::remove(temporary.c_str());
    return s;
  }
  SyncFolder(folder_).IgnoreError();
  lastFile_ = name;
  return spooled;
}

}  // namespace kestrel::platform

// PdfPrinter: every print job becomes one PDF file whose pages are exactly the printed forms
// (6 lines per inch, 80 columns at 10 characters per inch, 132 in condensed print, in a
// monospaced face that has the PC's box and accented characters). The file is named by the
// date and time the job began and the function that printed it, for example
//   2026-06-15_1012_2.5-print-bill.pdf
// and is written under a temporary name, synced and renamed when complete, so a half-written
// PDF never carries a real name. Every job is also appended, byte for byte, to the plain spool
// file, so nothing printed is lost when a PDF cannot be written; such a failure is the job's
// result (EndJob), which the report shows on the prompt line.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_printer.h"
#include "platform/printer.h"

namespace kestrel::platform {

class PdfPrinter : public Printer {
 public:
  // `folder`: where the PDFs go (made when missing); `spool`: the plain spool file.
  PdfPrinter(std::string folder, const std::string& spool, Clock& clock);
  ~PdfPrinter() override;

  void DescribeJob(const PrintJobInfo& info) override { info_ = info; }
  void SetFormLines(int lines) override { info_.formLines = lines; }
  Status BeginJob() override;
  Status Write(std::string_view bytes) override;
  Status EndJob() override;

  // The PDF written by the last job that printed anything ("" when none).
  const std::string& LastFile() const { return lastFile_; }

 private:
  std::string NewFileName() const;

  std::string folder_;
  FilePrinter spool_;
  Clock& clock_;
  PrintJobInfo info_;
  bool open_ = false;
  DateTime started_;
  std::string job_;
  std::string lastFile_;
};

// Writes the pages of a job's bytes as a PDF to `path` (replacing it).
Status WritePdf(const std::string& path, std::string_view job, int formLines);

}  // namespace kestrel::platform

// Printer: the line printer as a byte sink. A report opens a job, writes its lines (control
// bytes such as 18 and ESC "8" pass through untouched) and closes the job.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace kestrel::platform {

// What a printer that files each job by itself (a PDF per job) needs to know of the next job.
struct PrintJobInfo {
  // The menu function printing, as a file name part ("2.5-print-bill").
  std::string function;
  // Lines of one form: a page of the job.
  int formLines = 66;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Describes the jobs begun from now on; a line printer needs none of it.
  virtual void DescribeJob(const PrintJobInfo& /*info*/) {}
  // Forms of `lines` lines for the jobs begun from now on, for output on forms of its own
  // length (checks) rather than the paper length the job was described with.
  virtual void SetFormLines(int /*lines*/) {}
  // Starts a print job if none is open; writing without an open job opens one.
  virtual Status BeginJob() = 0;
  virtual Status Write(std::string_view bytes) = 0;
  // Writes the text followed by a line feed (the spool file is a Linux text file).
  Status WriteLine(std::string_view text);
  virtual Status EndJob() = 0;
};

}  // namespace kestrel::platform

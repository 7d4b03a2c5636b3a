// Printer: the line printer as a byte sink. A report opens a job, writes its lines (control
// bytes such as 18 and ESC "8" pass through untouched) and closes the job.
#pragma once

#include <string_view>

#include "platform/status.h"

namespace kestrel::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // Starts a print job if none is open; writing without an open job opens one.
  virtual Status BeginJob() = 0;
  virtual Status Write(std::string_view bytes) = 0;
  // Writes the text followed by a line feed (the spool file is a Linux text file).
  Status WriteLine(std::string_view text);
  virtual Status EndJob() = 0;
};

}  // namespace kestrel::platform

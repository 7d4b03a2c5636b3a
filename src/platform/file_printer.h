// FilePrinter: the line printer of a Linux machine. Output goes, byte for byte as the reports
// send it (control characters such as 18 and ESC "8" included), to
//   - the file LPT1.PRN in the program directory (the default), appended;
//   - another file, appended; or
//   - a command ("|lp"): each print job is piped into a new run of the command through /bin/sh,
//     so one report is one job for the spooler. What the command prints itself is kept out of
//     the screen and shown in the error when the command fails.
// A job starts at BeginJob (or the first Write) and ends at EndJob, when the file is closed or
// the command has finished. What is written is sent in pieces of 64 KiB and at the end of the
// job, so a failure to write may show only at EndJob.
#pragma once

#include <string>

#include "platform/printer.h"

namespace kestrel::platform {

class FilePrinter : public Printer {
 public:
  // `target` as given to --printer: empty for LPT1.PRN in `home`, a path, or "|command".
  FilePrinter(const std::string& target, const std::string& home);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  Status BeginJob() override;
  Status Write(std::string_view bytes) override;
  Status EndJob() override;

  bool IsCommand() const { return !command_.empty(); }
  // The file written, or the command run.
  const std::string& Destination() const { return IsCommand() ? command_ : path_; }

 private:
  static constexpr size_t kFlushBytes = 64 * 1024;
  Status Flush();

  std::string pending_;  // written but not yet sent
  std::string path_;
  std::string command_;
  int fd_ = -1;        // the open file, or our end of the pipe
  int pid_ = -1;       // the printer command
  int outputFd_ = -1;  // what the command prints itself
};

}  // namespace kestrel::platform

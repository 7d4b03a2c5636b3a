/*
 * Buffers print bytes in memory and sends them to an appended file or to the standard input of a
 * shell command, as the constructor decides from the target. An open fd_ marks a running job:
 * Write starts one on demand and Flush drains the buffer into it. EndJob flushes, closes and, for
 * a command, collects the exit status; the destructor does the same but drops the result.
 */
#include "platform/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/child_process.h"

namespace kestrel::platform {
namespace {

constexpr char kDefaultFile[] = "LPT1.PRN";
// How much of a failed command's own output goes into the error.
constexpr size_t kMaxReportedOutput = 300;

// An anonymous temporary file for the command's own output.
int TemporaryFile() {
  std::FILE* f = std::tmpfile();
  if (!f) return -1;
  // The duplicate keeps the unnamed file alive after fclose, and close-on-exec keeps this
  // descriptor itself out of the programs started.
  int fd = ::fcntl(::fileno(f), F_DUPFD_CLOEXEC, 0);
  std::fclose(f);
  return fd;
}

std::string ReadBack(int fd) {
  std::string text;
  char buf[512];
  if (::lseek(fd, 0, SEEK_SET) != 0) return text;
  ssize_t got;
  // The limit is tested before each read, so one read may bring 512 bytes; the resize below then
  // cuts them to 300.
  while (text.size() < kMaxReportedOutput && (got = ::read(fd, buf, sizeof buf)) > 0)
    text.append(buf, static_cast<size_t>(got));
  if (text.size() > kMaxReportedOutput) text.resize(kMaxReportedOutput);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace

FilePrinter::FilePrinter(const std::string& target, const std::string& home) {
  if (!target.empty() && target[0] == '|') {
    command_ = target.substr(1);
  } else if (!target.empty()) {
    path_ = target;
  } else {
    path_ = (home.empty() ? std::string(".") : home) + "/" + kDefaultFile;
  }
}

FilePrinter::~FilePrinter() { EndJob().IgnoreError(); }

Status FilePrinter::BeginJob() {
  if (fd_ >= 0) return Status::Ok();
  if (!IsCommand()) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) return Status::FromErrno(errno, "printer file " + path_);
    return Status::Ok();
  }
  IgnoreBrokenPipes();
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Status::FromErrno(errno, "printer pipe");
  outputFd_ = TemporaryFile();
  ChildSetup setup;
  setup.stdinFd = pipeFds[0];
  setup.stdoutFd = outputFd_ >= 0 ? outputFd_ : -1;
  setup.stderrFd = setup.stdoutFd;
  // Our copy of the read end is closed straight after the start. While it stayed open, a command
  // that quit early would not cause EPIPE, and a write to the full pipe would block.
  Status s = StartChild({"/bin/sh", "-c", command_}, setup, &pid_);
  ::close(pipeFds[0]);
  if (!s.ok()) {
    ::close(pipeFds[1]);
    if (outputFd_ >= 0) ::close(outputFd_);
    outputFd_ = -1;
    pid_ = -1;
    return s;
  }
  fd_ = pipeFds[1];
  return Status::Ok();
}

Status FilePrinter::Write(std::string_view bytes) {
  Status s = BeginJob();
  if (!s.ok()) return s;
  // Lines are gathered and written in large pieces, not one system call a line.
  pending_.append(bytes);
  if (pending_.size() >= kFlushBytes) return Flush();
  return Status::Ok();
}

Status FilePrinter::Flush() {
  size_t done = 0;
  Status status;
  while (done < pending_.size()) {
    ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE)
        status = Status::IoError("printer command \"" + command_ + "\" stopped reading");
      else
        status = Status::FromErrno(errno, "printer " + Destination());
      break;
    }
    done += static_cast<size_t>(put);
  }
  // Cleared after a failure too, so a later Flush never resends the part that was already taken.
  pending_.clear();
  return status;
}

Status FilePrinter::EndJob() {
  if (fd_ < 0) return Status::Ok();
  Status s = Flush();
  // Closing comes before WaitChild because it gives the command its end of input; a command that
  // reads to the end would otherwise never exit.
  if (::close(fd_) != 0 && !IsCommand() && s.ok())
    s = Status::FromErrno(errno, "printer file " + path_);
  fd_ = -1;
  if (IsCommand()) {
    int exitCode = 0;
    Status waited = WaitChild(pid_, &exitCode);
    // The earliest error wins, so a non-zero exit status is reported only when flushing and
    // waiting both succeeded.
    if (s.ok()) s = waited;
    pid_ = -1;
    if (s.ok() && exitCode != 0) {
      std::string said = outputFd_ >= 0 ? ReadBack(outputFd_) : "";
      s = Status::IoError("printer command \"" + command_ + "\" failed (exit status " +
                          std::to_string(exitCode) + ")" + (said.empty() ? "" : ": " + said));
    }
    if (outputFd_ >= 0) ::close(outputFd_);
    outputFd_ = -1;
  }
  return s;
}

}  // namespace kestrel::platform

/*
 * Holds back what a writer sends during a frame and passes it on in one piece. Start makes two
 * copies of the terminal descriptor and a pipe; Begin points the writer's copy at the pipe, and
 * End points it back, drains the pipe and writes the result out. The writer keeps the same
 * descriptor number throughout.
 */
#include "platform/frame_catcher.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace kestrel::platform {
namespace {

// A frame of 80 x 25 cells, each with a colour change and a three-byte glyph, is under 100 KB;
// the pipe must hold a whole frame, for nobody reads it while curses writes.
constexpr int kPipeBytes = 1 << 20;
constexpr int kLeastPipeBytes = 256 << 10;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

FrameCatcher::~FrameCatcher() { Stop(); }

Status FrameCatcher::Start(int terminalFd) {
  Stop();
  terminalFd_ = terminalFd;
  writerFd_ = ::fcntl(terminalFd, F_DUPFD_CLOEXEC, 0);
  if (writerFd_ < 0) return Status::FromErrno(errno, "copy the terminal descriptor");
  writerOwned_ = true;
  directFd_ = ::fcntl(terminalFd, F_DUPFD_CLOEXEC, 0);
  int fds[2];
  if (directFd_ >= 0 && ::pipe2(fds, O_CLOEXEC) == 0) {
    pipeRead_ = fds[0];
    pipeWrite_ = fds[1];
    // F_SETPIPE_SZ returns the capacity actually set, or -1. If 1 MiB is refused, 256 KiB is
    // tried; if that fails too, the pipe is closed and Catching() stays false.
    if (::fcntl(pipeWrite_, F_SETPIPE_SZ, kPipeBytes) < kLeastPipeBytes &&
        ::fcntl(pipeWrite_, F_SETPIPE_SZ, kLeastPipeBytes) < kLeastPipeBytes) {
      CloseFd(pipeRead_);
      CloseFd(pipeWrite_);
    } else {
      ::fcntl(pipeRead_, F_SETFL, ::fcntl(pipeRead_, F_GETFL) | O_NONBLOCK);
    }
  }
  held_.reserve(64 << 10);
  return Status::Ok();
}

void FrameCatcher::Stop() {
  if (open_) Abandon();
  open_ = false;
  // After ReleaseWriterFd the number is only forgotten here, since its new owner closes it.
  if (writerOwned_) CloseFd(writerFd_);
  writerFd_ = -1;
  CloseFd(directFd_);
  CloseFd(pipeRead_);
  CloseFd(pipeWrite_);
  terminalFd_ = -1;
}

void FrameCatcher::Begin() {
  if (!Catching() || open_) return;
  if (::dup2(pipeWrite_, writerFd_) >= 0) open_ = true;
}

void FrameCatcher::Abandon() const {
  if (directFd_ >= 0 && writerFd_ >= 0) ::dup2(directFd_, writerFd_);
}

bool FrameCatcher::End() {
  if (!open_) return true;
  open_ = false;
  // pipeWrite_ stays open, so the drained pipe gives EAGAIN, not end of file; without O_NONBLOCK
  // the last read would hang.
  Abandon();
  held_.clear();
  char block[16384];
  for (;;) {
    const ssize_t n = ::read(pipeRead_, block, sizeof block);
    if (n > 0) {
      held_.append(block, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // empty (EAGAIN): the writer's descriptor no longer reaches the pipe
  }
  size_t sent = 0;
  while (sent < held_.size()) {
    const ssize_t n = ::write(terminalFd_, held_.data() + sent, held_.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace kestrel::platform

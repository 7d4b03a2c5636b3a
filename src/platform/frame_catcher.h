// FrameCatcher: one write to the terminal per frame. Curses sends a frame in many small writes
// (it empties its output buffer after every cursor movement: some twenty-five writes for a page
// of ten changed rows), and each write wakes whatever reads the terminal and lets it draw half a
// frame. The writer (curses) is given a descriptor of its own; while a frame is open that
// descriptor is a pipe, and closing the frame sends what the pipe caught to the terminal in one
// write. Outside a frame (terminal modes, the shell, the bell) the descriptor is the terminal.
#pragma once

#include <string>

#include "platform/status.h"

namespace kestrel::platform {

class FrameCatcher {
 public:
  FrameCatcher() = default;
  ~FrameCatcher();
  FrameCatcher(const FrameCatcher&) = delete;
  FrameCatcher& operator=(const FrameCatcher&) = delete;

  // Frames will go to `terminalFd` (not taken over: the caller keeps and closes it). When no pipe
  // large enough for any frame can be made, frames are not caught and pass write by write.
  Status Start(int terminalFd);
  // Closes the descriptors; the writer's descriptor too (unless the caller took it, see Release).
  void Stop();

  // The descriptor the writer writes to: the terminal, or the pipe while a frame is open.
  int WriterFd() const { return writerFd_; }
  // The writer's descriptor is now owned (and closed) by someone else (curses' FILE).
  void ReleaseWriterFd() { writerOwned_ = false; }
  bool Catching() const { return pipeRead_ >= 0; }

  // From here to End, what is written to WriterFd() is held.
  void Begin();
  // What the frame held, sent to the terminal in one write (more only when the terminal takes
  // part of it). False when the terminal refused it.
  bool End();
  // Writes to WriterFd() reach the terminal directly again, what was held is dropped. Only
  // dup2: safe in a signal handler, so that curses' last words on a fatal signal arrive.
  void Abandon() const;

 private:
  int terminalFd_ = -1;
  int writerFd_ = -1;
  bool writerOwned_ = true;
  int directFd_ = -1;  // a copy of the terminal, put back on the writer's descriptor
  int pipeRead_ = -1;
  int pipeWrite_ = -1;
  bool open_ = false;
  std::string held_;
};

}  // namespace kestrel::platform

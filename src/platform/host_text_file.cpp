/*
 * Carries one open descriptor from Create through the Write calls to Commit, which sets fd_ to -1;
 * from then on Write and Commit refuse and the destructor does nothing.
 */
#include "platform/host_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {

Status HostTextFile::Create(const std::string& path, std::unique_ptr<HostTextFile>* out) {
  const std::string temporary = path + ".new~";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Status::FromErrno(errno, temporary);
  out->reset(new HostTextFile(path, temporary, fd));
  return Status::Ok();
}

HostTextFile::~HostTextFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

Status HostTextFile::Write(std::string_view text) {
  if (fd_ < 0) return Status::Invalid("the file is closed");
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(errno, temporary_);
    }
    // write() may take fewer bytes than asked, so only those taken are dropped and the loop sends
    // the rest.
    text.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

Status HostTextFile::Commit() {
  if (fd_ < 0) return Status::Invalid("the file is closed");
  Status s;
  // Syncing before the rename keeps the final name from pointing at data not yet on disk.
  if (::fdatasync(fd_) != 0) s = Status::FromErrno(errno, temporary_);
  ::close(fd_);
  fd_ = -1;
  if (s.ok() && ::rename(temporary_.c_str(), path_.c_str()) != 0)
    s = Status::FromErrno(errno, path_);
  if (!s.ok()) ::unlink(temporary_.c_str());
  return s;
}

}  // namespace kestrel::platform

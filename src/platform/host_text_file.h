// A text file named by a host path (a file name the user gave on the command line rather than
// a DOS name of the data set), written whole or not at all: the text goes to a temporary file
// beside it, which Commit() makes durable and renames to the name. A file never committed is
// removed when the object goes, and an existing file of that name stays as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kestrel::platform {

class HostTextFile {
 public:
  static Status Create(const std::string& path, std::unique_ptr<HostTextFile>* out);
  ~HostTextFile();
  HostTextFile(const HostTextFile&) = delete;
  HostTextFile& operator=(const HostTextFile&) = delete;

  Status Write(std::string_view text);
  Status Commit();

 private:
  HostTextFile(std::string path, std::string temporary, int fd)
      : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace kestrel::platform

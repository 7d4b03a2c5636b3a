// DosPathMapper: turns DOS names into host paths. Kept apart from the file operations so the
// mapping rules (drives, "\KSLDIR", case-insensitive matching, no escape through "..") can be
// tested on their own.
#pragma once

#include <map>
#include <string>

#include "platform/status.h"

namespace kestrel::platform {

class DosPathMapper {
 public:
  // `home` is the program directory (\KSLDIR). `drives` maps an upper-case drive letter to a
  // host folder; a drive not listed is the folder of that letter inside `home`.
  DosPathMapper(std::string home, std::map<char, std::string> drives = {});

  // Resolves a DOS name; creates a drive's folder on first use. Returns Invalid for names that
  // try to leave their folder or are empty.
  Status Resolve(const std::string& dosName, std::string* hostPath);
  // Changes the current directory used for names without a drive or leading "\".
  Status ChangeDirectory(const std::string& dosName);
  const std::string& Home() const { return home_; }
  const std::string& CurrentDirectory() const { return current_; }

 private:
  std::string DriveFolder(char letter);
  std::string home_;
  std::map<char, std::string> drives_;
  std::string current_;
};

}  // namespace kestrel::platform

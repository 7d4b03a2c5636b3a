/*
 * Maps a DOS name to a host path in three steps: choose a base folder, split the rest at either
 * slash, then look up each part on disk without regard to case. The object holds the home folder,
 * the drive table and the current directory, and only ChangeDirectory moves the last of these
 * after construction. Resolving needs no existing file, so names of new files can be mapped as
 * well.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace kestrel::platform {
namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of `dir` that matches `name` regardless of case; `name` itself when none does.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  std::string exact = dir + "/" + name;
  // An exact match wins over one that differs in case. Without one, the first fitting entry that
  // readdir gives is taken.
  if (::stat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// For "/a/b" this makes "/a" and then "/a/b". The search starts at pos + 1 to step over a leading
// slash. Results are not looked at, since a folder that already exists is the normal case.
void MakeFolders(const std::string& path) {
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (!partial.empty()) ::mkdir(partial.c_str(), 0777);
  }
}

// Empty parts are dropped, so doubled, leading and trailing slashes make no difference.
std::vector<std::string> SplitComponents(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

DosPathMapper::DosPathMapper(std::string home, std::map<char, std::string> drives)
    : home_(std::move(home)), current_(home_) {
  while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
  // Set again because the initializer copied home_ before its trailing slashes were removed.
  current_ = home_;
  for (auto& [letter, dir] : drives) drives_[static_cast<char>(std::toupper(letter))] = dir;
}

std::string DosPathMapper::DriveFolder(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  auto it = drives_.find(letter);
  // With home "/data" an unlisted drive b becomes "/data/B".
  std::string dir = it != drives_.end() ? it->second : home_ + "/" + std::string(1, letter);
  MakeFolders(dir);
  return dir;
}

Status DosPathMapper::Resolve(const std::string& dosName, std::string* hostPath) {
  std::string rest = dosName;
  std::string base;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    // A name with a drive starts at that drive's folder; the current directory plays no part in
    // it.
    base = DriveFolder(rest[0]);
    rest = rest.substr(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    base = home_;
  } else {
    base = current_;
  }
  std::vector<std::string> parts = SplitComponents(rest);
  // The system's own directory on a hard disk is the program directory.
  bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  // Looked at after the drive was cut off, so "\KSLDIR\X" gives X in the home folder and
  // "C:\KSLDIR\X" gives X in the folder of drive C.
  if (rooted && !parts.empty() && EqualNoCase(parts[0], "KSLDIR")) parts.erase(parts.begin());
  std::string path = base;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    // Any ".." is refused, even one that would stay inside. A zero byte is refused because the
    // system calls would end the name there.
    if (part == ".." || part.find('\0') != std::string::npos)
      return Status::Invalid("file name leaves its folder: " + dosName);
    // Each part is looked up in the folder found so far, so the order matters. A part that is not
    // on disk keeps the spelling it was given.
    path += "/" + MatchEntry(path, part);
  }
  if (dosName.empty()) return Status::Invalid("empty file name");
  *hostPath = path;
  return Status::Ok();
}

// The directory changes only once the path is known to be a folder, so a failure leaves the old
// one in force. As ".." is refused, the way back up is a name with a leading slash or a drive; "\"
// alone leads to home.
Status DosPathMapper::ChangeDirectory(const std::string& dosName) {
  std::string path;
  Status s = Resolve(dosName, &path);
  if (!s.ok()) return s;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Status::NotFound("no such directory: " + dosName);
  current_ = path;
  return Status::Ok();
}

}  // namespace kestrel::platform

// PosixFileSystem: the real file system behind DOS names. Record files are locked between
// processes with flock (one lock per open file description, so closing another descriptor of
// the same file never drops it); opens of one file inside this process share that lock.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/dos_path.h"
#include "platform/file_system.h"

namespace kestrel::platform {

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem(std::string home, std::map<char, std::string> drives = {});

  Status OpenRecordFile(const std::string& dosName, int recordLength,
                        std::unique_ptr<RecordFile>* out) override;
  using FileSystem::ReadLines;
  Status ReadLines(const std::string& dosName, int64_t mostBytes, std::vector<std::string>* lines,
                   bool* cut) override;
  Status WriteLines(const std::string& dosName, const std::vector<std::string>& lines) override;
  Status AppendLines(const std::string& dosName, const std::vector<std::string>& lines) override;
  bool Exists(const std::string& dosName) override;
  Status FileLength(const std::string& dosName, int64_t* length) override;
  Status Delete(const std::string& dosName) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncFolder(const std::string& dosName) override;
  Status ChangeDirectory(const std::string& dosName) override;
  std::string HostPath(const std::string& dosName) override;
  Status WithLock(const std::string& dosName, const std::function<Status()>& body) override;

  DosPathMapper& Mapper() { return mapper_; }

 private:
  DosPathMapper mapper_;
};

}  // namespace kestrel::platform

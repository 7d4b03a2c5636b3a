// File systems for tests that break on purpose, wrapped around a real one.
//
// FaultFileSystem fails the Nth mutating call with Status::IoError — once, or from that call on —
// and forwards everything else unchanged. A failed call has no effect. The mutating calls are:
// opening a record file that does not exist yet (it would be created), RecordFile Write,
// Truncate and Sync, WriteLines, AppendLines, Delete, Rename and SyncFolder. Reads, lengths,
// Exists, ChangeDirectory and HostPath are never failed or counted. The usual loop:
//
//     for (int n = 1;; ++n) {
//       ... fresh data set ...
//       faulty.FailAt(n);
//       RunTheOperation(faulty);
//       CheckIntegrity();                      // whatever the operation left must be sound
//       if (faulty.FaultsInjected() == 0) break;  // the operation got through all its calls
//     }
//
// CrashFileSystem simulates a power loss. Writes to record files since the last Sync() of that
// file (or since it was opened) are held in memory: every open of the file in this process sees
// them, the file underneath does not. Sync() writes the file's current contents through and
// syncs; Crash() throws every unsynced write away and makes the files open at that moment fail
// every call with IoError, as after a restart; files opened afterwards see only what was synced.
// Text files, deletes and renames go straight through and count as durable at once (the real
// WriteLines goes through a temporary file, fdatasync and rename); SyncFolder passes through. A
// record file closed with unsynced writes keeps them (and stays open underneath) until SyncAll() or
// Crash().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kestrel::platform {

class FaultFileSystem : public FileSystem {
 public:
  enum class Mode { kOnce, kFromThenOn };

  explicit FaultFileSystem(FileSystem& base);

  // Mutating call number n (1-based, counted from this call on) fails; kFromThenOn fails every
  // later one too. Also resets MutatingCalls() and FaultsInjected().
  void FailAt(int n, Mode mode = Mode::kOnce);
  // No more faults; counting goes on.
  void Disarm();
  int MutatingCalls() const;
  int FaultsInjected() const;
  // "Write B:ACCOUNT.001 record 5" ... for the first fault injected, for test messages.
  const std::string& FirstFault() const;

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
  Status WithLock(const std::string& dosName, const std::function<Status()>& body) override {
    return base_.WithLock(dosName, body);
  }

  // Shared with the record files opened here, which may outlive this object.
  struct Schedule;

 private:
  FileSystem& base_;
  std::shared_ptr<Schedule> schedule_;
};

class CrashFileSystem : public FileSystem {
 public:
  explicit CrashFileSystem(FileSystem& base);
  ~CrashFileSystem() override;

  // The power goes off: unsynced record-file writes are lost, open record files are dead.
  void Crash();
  // Makes every record file's writes durable, open or closed (like sync(1)).
  Status SyncAll();
  // Files whose writes are not all durable yet.
  int UnsyncedFiles() const;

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
  Status SyncFolder(const std::string& dosName) override { return base_.SyncFolder(dosName); }
  Status ChangeDirectory(const std::string& dosName) override;
  std::string HostPath(const std::string& dosName) override;
  Status WithLock(const std::string& dosName, const std::function<Status()>& body) override {
    return base_.WithLock(dosName, body);
  }

  // The in-memory files, shared with the record files opened here.
  struct State;

 private:
  FileSystem& base_;
  std::shared_ptr<State> state_;
};

}  // namespace kestrel::platform

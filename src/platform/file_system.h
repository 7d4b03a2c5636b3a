// FileSystem: DOS file names ("B:ACCOUNT.001", "\KSLDIR", "C:CONFIG.SYS") over host folders.
//
// The program directory (\KSLDIR) is a host folder given at start; drive X: is a host folder too
// (by default the folder X inside the program directory). A name without a drive is relative to
// the current directory, which starts as the program directory. Names are matched against the
// disk case-insensitively. ".." never leaves a drive's folder.
//
// Record files are the fixed-length random-access files of the data set. Opening one takes an
// exclusive lock between processes (flock on the open file description); a file held by another
// process gives Status::PermissionDenied. The same process may open one file on several channels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/status.h"

namespace kestrel::platform {

// The most blank bytes a write past the end of a record file puts before its record.
inline constexpr int64_t kMostGapBytes = int64_t{1} << 20;

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual int RecordLength() const = 0;
  // Bytes in the file.
  virtual int64_t Length() = 0;
  // Whole records in the file (a partial last record does not count).
  int64_t RecordCount() { return Length() / RecordLength(); }
  // Reads record n (1-based) into out (RecordLength() bytes). Past the end the bytes read as
  // blanks and the status is NotFound.
  virtual Status Read(int64_t n, std::span<uint8_t> out) = 0;
  // Reads `count` records from record `first` in one block (for scans). Missing records read as
  // blanks; `out` must hold count * RecordLength() bytes.
  virtual Status ReadBlock(int64_t first, int64_t count, std::span<uint8_t> out) = 0;
  // Writes record n (1-based); writing past the end extends the file (a gap reads as blanks).
  // A gap of more than kMostGapBytes is refused (Corrupt): only a damaged record number asks
  // for one, and filling it would write gigabytes of blanks.
  virtual Status Write(int64_t n, std::span<const uint8_t> in) = 0;
  // Writes `count` records from record `first` in one block (for moving many records at once);
  // `in` holds count * RecordLength() bytes. The default writes them one by one from the last,
  // so that a block moved a few records towards the end of the file never overwrites a record
  // before it has been copied, even when a write fails half-way.
  virtual Status WriteBlock(int64_t first, int64_t count, std::span<const uint8_t> in) {
    const size_t length = static_cast<size_t>(RecordLength());
    if (first < 1 || count < 0 || in.size() < static_cast<size_t>(count) * length)
      return Status::Invalid("bad block write");
    for (int64_t i = count - 1; i >= 0; --i) {
      Status s = Write(first + i, in.subspan(static_cast<size_t>(i) * length, length));
      if (!s.ok()) return s;
    }
    return Status::Ok();
  }
  // Cuts the file to `records` records.
  virtual Status Truncate(int64_t records) = 0;
  // Makes every write so far durable.
  virtual Status Sync() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens (creating when missing) a fixed-record file.
  virtual Status OpenRecordFile(const std::string& dosName, int recordLength,
                                std::unique_ptr<RecordFile>* out) = 0;

  // Sequential text files. Lines are returned without their end-of-line characters (CR LF or
  // LF); a file that is missing is NotFound, a name that is no regular file (a folder, a
  // device) Invalid. At most `mostBytes` bytes are read, whatever the file's length: a line
  // that runs past them is left out. `cut`, when given, tells whether the file held more.
  virtual Status ReadLines(const std::string& dosName, int64_t mostBytes,
                           std::vector<std::string>* lines, bool* cut) = 0;
  // The same for a text file of no fixed size: up to kMostTextBytes; a file that holds more
  // is Corrupt rather than read in part.
  Status ReadLines(const std::string& dosName, std::vector<std::string>* lines) {
    bool cut = false;
    Status s = ReadLines(dosName, kMostTextBytes, lines, &cut);
    if (s.ok() && cut) return Status::Corrupt(dosName + ": longer than a text file can be");
    return s;
  }
  static constexpr int64_t kMostTextBytes = int64_t{64} << 20;
  // Replaces the file as a whole (through a temporary name and a rename).
  virtual Status WriteLines(const std::string& dosName, const std::vector<std::string>& lines) = 0;
  virtual Status AppendLines(const std::string& dosName, const std::vector<std::string>& lines) = 0;

  virtual bool Exists(const std::string& dosName) = 0;
  // Length in bytes; NotFound when missing.
  virtual Status FileLength(const std::string& dosName, int64_t* length) = 0;
  virtual Status Delete(const std::string& dosName) = 0;
  // Renames; fails (without touching either) when `to` exists.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // Makes the renames and deletions so far in the folder holding `dosName` durable (a sync of
  // a file's data does not always carry its folder's entries with it).
  virtual Status SyncFolder(const std::string& dosName) {
    (void)dosName;
    return Status::Ok();
  }
  // Changes the current directory ("\", "\KSLDIR", "B:").
  virtual Status ChangeDirectory(const std::string& dosName) = 0;
  // The host path a DOS name maps to (for messages and tests); empty when the name is refused.
  virtual std::string HostPath(const std::string& dosName) = 0;
  // Runs `body` while holding the exclusive lock named by the file `dosName` (created empty when
  // missing, never written), waiting while another process holds it. The lock is this
  // process's as a whole: a body that takes it again runs at once. For short writes that other
  // processes must not interleave with; a file system without processes just runs the body.
  virtual Status WithLock(const std::string& dosName, const std::function<Status()>& body) {
    (void)dosName;
    return body();
  }
};

}  // namespace kestrel::platform

#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

namespace kestrel::platform {
namespace {

// One flock per file (device, inode) for the whole process, shared by every open of it here.
// While the lock is held no other process writes the file, so what this process knows of it
// stays true: its length, kept here instead of asked of the system at every call, and a
// read-only map of its bytes through which reads cost no system call. Writes go to the file
// as before and show in the map at once (one page cache).
struct FileLock {
  int fd = -1;
  int users = 0;
  int64_t length = 0;
  const uint8_t* map = nullptr;
  size_t mapped = 0;
};
std::mutex gLockMutex;
std::map<std::pair<dev_t, ino_t>, FileLock> gLocks;

Status AcquireLock(int fd, const std::string& path, std::pair<dev_t, ino_t>* key) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::FromErrno(errno, path);
  *key = {st.st_dev, st.st_ino};
  std::lock_guard<std::mutex> guard(gLockMutex);
  FileLock& lock = gLocks[*key];
  if (lock.users == 0) {
    int lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0) {
      gLocks.erase(*key);
      return Status::FromErrno(errno, path);
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      ::close(lockFd);
      gLocks.erase(*key);
      if (err == EWOULDBLOCK) return Status::PermissionDenied(path + ": held by another process");
      return Status::FromErrno(err, path);
    }
    lock.fd = lockFd;
    struct stat now;
    lock.length = ::fstat(lockFd, &now) == 0 ? now.st_size : 0;
  }
  ++lock.users;
  return Status::Ok();
}

void Unmap(FileLock& lock) {
  if (lock.map) ::munmap(const_cast<uint8_t*>(lock.map), lock.mapped);
  lock.map = nullptr;
  lock.mapped = 0;
}

// The shared state of a file this process holds the lock of.
FileLock& LockOf(std::pair<dev_t, ino_t> key) {
  std::lock_guard<std::mutex> guard(gLockMutex);
  return gLocks.at(key);
}

void ReleaseLock(std::pair<dev_t, ino_t> key) {
  std::lock_guard<std::mutex> guard(gLockMutex);
  auto it = gLocks.find(key);
  if (it == gLocks.end()) return;
  if (--it->second.users == 0) {
    Unmap(it->second);
    ::close(it->second.fd);
    gLocks.erase(it);
  }
}

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, int recordLength, std::string path, std::pair<dev_t, ino_t> key)
      : fd_(fd),
        recordLength_(recordLength),
        path_(std::move(path)),
        key_(key),
        shared_(LockOf(key)) {}
  ~PosixRecordFile() override {
    ::close(fd_);
    ReleaseLock(key_);
  }

  int RecordLength() const override { return recordLength_; }

  int64_t Length() override { return shared_.length; }

  Status Read(int64_t n, std::span<uint8_t> out) override { return ReadBlock(n, 1, out); }

  Status ReadBlock(int64_t first, int64_t count, std::span<uint8_t> out) override {
    size_t want = static_cast<size_t>(count) * recordLength_;
    if (first < 1 || out.size() < want) return Status::Invalid(path_ + ": bad record request");
    off_t offset = static_cast<off_t>(first - 1) * recordLength_;
    // Single records come from the map; a scan's large blocks are read as they are, so that a
    // pass over a whole file does not keep the file's pages in the process.
    if (count == 1 && FromMap(offset, want, out.data())) return Status::Ok();
    std::fill(out.begin(), out.begin() + want, ' ');
    size_t done = 0;
    while (done < want) {
      ssize_t got = ::pread(fd_, out.data() + done, want - done, offset + done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return Status::FromErrno(errno, path_);
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    if (done < want) {
      // A partial record at the end is not a record: show it as blanks too.
      size_t whole = done / recordLength_ * recordLength_;
      std::fill(out.begin() + whole, out.begin() + want, ' ');
      return Status::NotFound(path_ + ": record " + std::to_string(first + whole / recordLength_) +
                              " beyond the end");
    }
    return Status::Ok();
  }

  Status Write(int64_t n, std::span<const uint8_t> in) override {
    if (n < 1 || in.size() < static_cast<size_t>(recordLength_))
      return Status::Invalid(path_ + ": bad record write");
    Status s = FillGapBefore(n);
    if (!s.ok()) return s;
    return WriteAt(static_cast<off_t>(n - 1) * recordLength_, in.data(), recordLength_);
  }

  Status WriteBlock(int64_t first, int64_t count, std::span<const uint8_t> in) override {
    if (first < 1 || count < 0 || in.size() < static_cast<size_t>(count) * recordLength_)
      return Status::Invalid(path_ + ": bad block write");
    if (count == 0) return Status::Ok();
    Status s = FillGapBefore(first);
    if (!s.ok()) return s;
    return WriteAt(static_cast<off_t>(first - 1) * recordLength_, in.data(),
                   static_cast<size_t>(count) * recordLength_);
  }

  Status Truncate(int64_t records) override {
    const off_t length = static_cast<off_t>(records) * recordLength_;
    // A map reaching past the new end would fault where the file no longer is.
    if (static_cast<int64_t>(shared_.mapped) > length) Unmap(shared_);
    if (::ftruncate(fd_, length) != 0) {
      shared_.length = StatLength();
      return Status::FromErrno(errno, path_);
    }
    shared_.length = length;
    return Status::Ok();
  }

  Status Sync() override {
    if (::fdatasync(fd_) != 0) return Status::FromErrno(errno, path_);
    return Status::Ok();
  }

 private:
  Status WriteAt(off_t offset, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
      ssize_t put = ::pwrite(fd_, data + done, size - done, offset + done);
      if (put < 0) {
        if (errno == EINTR) continue;
        // Part of it may be on the file: ask the system what the file is now.
        shared_.length = StatLength();
        return Status::FromErrno(errno, path_);
      }
      done += static_cast<size_t>(put);
      shared_.length = std::max<int64_t>(shared_.length, offset + static_cast<off_t>(done));
    }
    return Status::Ok();
  }

  // Blank records from the end of the file up to record n, so that nothing reads as binary
  // zeros; a gap of more than kMostGapBytes is a damaged record number, refused before a byte
  // is written. The blanks go in pieces of a fixed size, never as one buffer of the gap.
  Status FillGapBefore(int64_t n) {
    const int64_t count = RecordCount();
    if (n <= count + 1) return Status::Ok();
    const int64_t gap = n - 1 - count;
    if (gap > kMostGapBytes / recordLength_)
      return Status::Corrupt(path_ + ": record " + std::to_string(n) +
                             " lies far beyond the end (" + std::to_string(count) + " records)");
    const std::vector<uint8_t> blanks(
        static_cast<size_t>(std::min<int64_t>(gap, kGapPieceRecords) * recordLength_), ' ');
    for (int64_t from = count; from < n - 1;) {
      const int64_t records = std::min<int64_t>(n - 1 - from, kGapPieceRecords);
      Status s = WriteAt(static_cast<off_t>(from) * recordLength_, blanks.data(),
                         static_cast<size_t>(records * recordLength_));
      if (!s.ok()) return s;
      from += records;
    }
    return Status::Ok();
  }

  int64_t StatLength() {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? st.st_size : shared_.length;
  }

  // Copies the bytes from the map when the file holds all of them, mapping the file anew when
  // it has grown well past the map (a file growing record by record is read by pread until
  // then, rather than mapped again at every new record).
  bool FromMap(off_t offset, size_t size, uint8_t* out) {
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(size);
    if (end > shared_.length) return false;
    if (end > static_cast<int64_t>(shared_.mapped)) {
      const int64_t unmapped = shared_.length - static_cast<int64_t>(shared_.mapped);
      if (shared_.map && unmapped < kRemapGrowth && unmapped * 8 < shared_.length) return false;
      Unmap(shared_);
      void* map = ::mmap(nullptr, static_cast<size_t>(shared_.length), PROT_READ, MAP_SHARED,
                         shared_.fd, 0);
      if (map == MAP_FAILED) return false;
      shared_.map = static_cast<const uint8_t*>(map);
      shared_.mapped = static_cast<size_t>(shared_.length);
    }
    std::memcpy(out, shared_.map + offset, size);
    return true;
  }

  static constexpr int64_t kRemapGrowth = 1 << 20;
  static constexpr int64_t kGapPieceRecords = 256;

  int fd_;
  int recordLength_;
  std::string path_;
  std::pair<dev_t, ino_t> key_;
  FileLock& shared_;
};

Status WriteAll(int fd, const std::string& data, const std::string& path) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(errno, path);
    }
    done += static_cast<size_t>(put);
  }
  return Status::Ok();
}

// Makes the folder entry of `path` (a creation, a rename) durable.
Status SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, folder);
  Status s;
  if (::fsync(fd) != 0) s = Status::FromErrno(errno, folder);
  ::close(fd);
  return s;
}

// True when the file at `path` is a regular file holding exactly `data`.
bool HoldsExactly(const std::string& path, const std::string& data) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(data.size());
  std::string held(same ? data.size() : 0, '\0');
  size_t done = 0;
  while (same && done < held.size()) {
    ssize_t got = ::pread(fd, held.data() + done, held.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      same = false;
    else
      done += static_cast<size_t>(got);
  }
  ::close(fd);
  return same && held == data;
}

// The process's file creation mask (read by setting it and putting it back).
mode_t CurrentUmask() {
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string data;
  for (const std::string& line : lines) {
    data += line;
    data += "\r\n";
  }
  return data;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string home, std::map<char, std::string> drives)
    : mapper_(std::move(home), std::move(drives)) {}

std::string PosixFileSystem::HostPath(const std::string& dosName) {
  std::string path;
  if (!mapper_.Resolve(dosName, &path).ok()) return "";
  return path;
}

Status PosixFileSystem::OpenRecordFile(const std::string& dosName, int recordLength,
                                       std::unique_ptr<RecordFile>* out) {
  if (recordLength <= 0) return Status::Invalid("record length");
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A new file's name must be as durable as what is later synced into it.
    if (fd >= 0) SyncFolderOf(path).IgnoreError();
  }
  if (fd < 0) return Status::FromErrno(errno, path);
  // A device or a pipe in a data file's place would answer reads with endless bytes or never.
  struct stat st;
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Invalid(path + ": not a file");
  }
  std::pair<dev_t, ino_t> key;
  s = AcquireLock(fd, path, &key);
  if (!s.ok()) {
    ::close(fd);
    return s;
  }
  *out = std::make_unique<PosixRecordFile>(fd, recordLength, path, key);
  return Status::Ok();
}

Status PosixFileSystem::ReadLines(const std::string& dosName, int64_t mostBytes,
                                  std::vector<std::string>* lines, bool* cut) {
  lines->clear();
  if (cut) *cut = false;
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  // Not blocking, so that a pipe put in a text file's place cannot hold the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, path);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Status::FromErrno(err, path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Invalid(path + ": not a file");
  }
  // One byte more than may be used tells whether the file goes on past the limit.
  const size_t most = static_cast<size_t>(std::max<int64_t>(mostBytes, 0));
  std::string data(std::min<size_t>(most + 1, static_cast<size_t>(st.st_size) + 1), '\0');
  size_t done = 0;
  while (done < data.size()) {
    ssize_t got = ::read(fd, data.data() + done, data.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Status::FromErrno(err, path);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
    // A file that grew since it was looked at is read on, up to the limit.
    if (done == data.size() && data.size() <= most)
      data.resize(std::min(most + 1, data.size() * 2));
  }
  ::close(fd);
  data.resize(done);
  const bool longer = data.size() > most;
  if (longer) {
    if (cut) *cut = true;
    data.resize(most);
    // The line the limit runs into is not all there.
    const size_t nl = data.rfind('\n');
    data.resize(nl == std::string::npos ? 0 : nl + 1);
  }
  // DOS text may end with Ctrl-Z.
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  size_t start = 0;
  while (start < data.size()) {
    size_t nl = data.find('\n', start);
    std::string line = data.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return Status::Ok();
}

Status PosixFileSystem::WriteLines(const std::string& dosName,
                                   const std::vector<std::string>& lines) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  const std::string data = JoinLines(lines);
  // A file that already holds exactly these bytes is left alone: nothing can be lost by a
  // write that does not happen, and several workstations starting at once write nothing.
  if (HoldsExactly(path, data)) return Status::Ok();
  // A temporary name of this writer's own in the same folder, so that two writers never share
  // one and the rename stays within the file system.
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, path);
  ::fchmod(fd, 0666 & ~CurrentUmask());
  s = WriteAll(fd, data, temp);
  if (s.ok() && ::fsync(fd) != 0) s = Status::FromErrno(errno, temp);
  ::close(fd);
  if (s.ok() && ::rename(temp.c_str(), path.c_str()) != 0) s = Status::FromErrno(errno, path);
  if (!s.ok()) {
    ::unlink(temp.c_str());
    return s;
  }
  return SyncFolderOf(path);
}

Status PosixFileSystem::AppendLines(const std::string& dosName,
                                    const std::vector<std::string>& lines) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return Status::FromErrno(errno, path);
  s = WriteAll(fd, JoinLines(lines), path);
  ::close(fd);
  return s;
}

bool PosixFileSystem::Exists(const std::string& dosName) {
  std::string path;
  if (!mapper_.Resolve(dosName, &path).ok()) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

Status PosixFileSystem::FileLength(const std::string& dosName, int64_t* length) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Status::FromErrno(errno, path);
  *length = st.st_size;
  return Status::Ok();
}

Status PosixFileSystem::Delete(const std::string& dosName) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  if (::unlink(path.c_str()) != 0) return Status::FromErrno(errno, path);
  return Status::Ok();
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string a, b;
  Status s = mapper_.Resolve(from, &a);
  if (!s.ok()) return s;
  s = mapper_.Resolve(to, &b);
  if (!s.ok()) return s;
  struct stat st;
  if (::stat(b.c_str(), &st) == 0) return Status::Invalid(b + ": already exists");
  if (::rename(a.c_str(), b.c_str()) != 0) return Status::FromErrno(errno, a);
  return Status::Ok();
}

Status PosixFileSystem::SyncFolder(const std::string& dosName) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  return SyncFolderOf(path);
}

Status PosixFileSystem::WithLock(const std::string& dosName, const std::function<Status()>& body) {
  std::string path;
  Status s = mapper_.Resolve(dosName, &path);
  if (!s.ok()) return s;
  static std::set<std::string> held;  // the locks this process holds now
  if (held.count(path)) return body();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::FromErrno(errno, path);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    return Status::FromErrno(err, path);
  }
  // Released however the body ends (a fatal error leaves by an exception).
  struct Release {
    int fd;
    const std::string& path;
    ~Release() {
      held.erase(path);
      ::close(fd);
    }
  };
  held.insert(path);
  Release release{fd, path};
  return body();
}

Status PosixFileSystem::ChangeDirectory(const std::string& dosName) {
  return mapper_.ChangeDirectory(dosName);
}

}  // namespace kestrel::platform

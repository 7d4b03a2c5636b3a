/*
 * Two wrappers around another FileSystem that bring about failures on demand. FaultFileSystem
 * numbers the calls that change or sync files and makes chosen ones fail before they reach the
 * base. CrashFileSystem holds record files in memory and passes them to the base only on a sync,
 * so that Crash can drop whatever was not synced. In both, open record files share state with the
 * file system that made them, so FailAt and Crash also act on files opened earlier.
 */
#include "platform/fault_file_system.h"

#include <algorithm>
#include <map>

namespace kestrel::platform {

// ---------------------------------------------------------------------------------------------
// FaultFileSystem

struct FaultFileSystem::Schedule {
  int failAt = 0;  // 0: never
  Mode mode = Mode::kOnce;
  int calls = 0;
  int faults = 0;
  std::string first;

  // Called before each changing operation; a failure means that the base is not called at all.
  // With failAt 3, calls 1 and 2 pass and call 3 fails; call 4 passes under kOnce and fails under
  // kFromThenOn. Counting goes on with failAt 0, so a run without faults shows how many calls
  // there are to fail.
  Status Check(const std::string& what) {
    ++calls;
    bool fail = failAt > 0 && (calls == failAt || (mode == Mode::kFromThenOn && calls > failAt));
    if (!fail) return Status::Ok();
    ++faults;
    // Only the first fault is described; later ones are just counted.
    if (first.empty()) first = what;
    return Status::IoError("injected fault: " + what);
  }
};

namespace {

// Passes reads straight on, so they neither count nor fail. Write, Truncate and Sync ask the
// schedule first.
class FaultRecordFile : public RecordFile {
 public:
  FaultRecordFile(std::unique_ptr<RecordFile> base, std::string name,
                  std::shared_ptr<FaultFileSystem::Schedule> schedule)
      : base_(std::move(base)), name_(std::move(name)), schedule_(std::move(schedule)) {}

  int RecordLength() const override { return base_->RecordLength(); }
  int64_t Length() override { return base_->Length(); }
  Status Read(int64_t n, std::span<uint8_t> out) override { return base_->Read(n, out); }
  Status ReadBlock(int64_t first, int64_t count, std::span<uint8_t> out) override {
    return base_->ReadBlock(first, count, out);
  }
  Status Write(int64_t n, std::span<const uint8_t> in) override {
    Status s = schedule_->Check("Write " + name_ + " record " + std::to_string(n));
    return s.ok() ? base_->Write(n, in) : s;
  }
  Status Truncate(int64_t records) override {
    Status s = schedule_->Check("Truncate " + name_ + " to " + std::to_string(records));
    return s.ok() ? base_->Truncate(records) : s;
  }
  Status Sync() override {
    Status s = schedule_->Check("Sync " + name_);
    return s.ok() ? base_->Sync() : s;
  }

 private:
  std::unique_ptr<RecordFile> base_;
  std::string name_;
  // Shared with the file system and its other open files, so calls are numbered across all of
  // them, and the schedule lives on while a file is open.
  std::shared_ptr<FaultFileSystem::Schedule> schedule_;
};

}  // namespace

FaultFileSystem::FaultFileSystem(FileSystem& base)
    : base_(base), schedule_(std::make_shared<Schedule>()) {}

// Starts the count again from zero: n is counted from this call, not from the start of the
// program.
void FaultFileSystem::FailAt(int n, Mode mode) {
  schedule_->failAt = n;
  schedule_->mode = mode;
  schedule_->calls = 0;
  schedule_->faults = 0;
  schedule_->first.clear();
}

// Leaves the counts and the first fault in place, so they can still be read afterwards.
void FaultFileSystem::Disarm() { schedule_->failAt = 0; }
int FaultFileSystem::MutatingCalls() const { return schedule_->calls; }
int FaultFileSystem::FaultsInjected() const { return schedule_->faults; }
const std::string& FaultFileSystem::FirstFault() const { return schedule_->first; }

Status FaultFileSystem::OpenRecordFile(const std::string& dosName, int recordLength,
                                       std::unique_ptr<RecordFile>* out) {
  // Opening a file that exists changes nothing and is not counted. Only an open of a missing file
  // counts, as a creation, and it can fail before anything is made.
  if (!base_.Exists(dosName)) {
    Status s = schedule_->Check("Create " + dosName);
    if (!s.ok()) return s;
  }
  std::unique_ptr<RecordFile> file;
  Status s = base_.OpenRecordFile(dosName, recordLength, &file);
  if (!s.ok()) return s;
  *out = std::make_unique<FaultRecordFile>(std::move(file), dosName, schedule_);
  return Status::Ok();
}

Status FaultFileSystem::ReadLines(const std::string& dosName, int64_t mostBytes,
                                  std::vector<std::string>* lines, bool* cut) {
  return base_.ReadLines(dosName, mostBytes, lines, cut);
}

Status FaultFileSystem::WriteLines(const std::string& dosName,
                                   const std::vector<std::string>& lines) {
  Status s = schedule_->Check("WriteLines " + dosName);
  return s.ok() ? base_.WriteLines(dosName, lines) : s;
}

Status FaultFileSystem::AppendLines(const std::string& dosName,
                                    const std::vector<std::string>& lines) {
  Status s = schedule_->Check("AppendLines " + dosName);
  return s.ok() ? base_.AppendLines(dosName, lines) : s;
}

bool FaultFileSystem::Exists(const std::string& dosName) { return base_.Exists(dosName); }

Status FaultFileSystem::FileLength(const std::string& dosName, int64_t* length) {
  return base_.FileLength(dosName, length);
}

Status FaultFileSystem::Delete(const std::string& dosName) {
  Status s = schedule_->Check("Delete " + dosName);
  return s.ok() ? base_.Delete(dosName) : s;
}

// One call and one count for both names, so a fault leaves the file under its old name.
Status FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  Status s = schedule_->Check("Rename " + from + " to " + to);
  return s.ok() ? base_.Rename(from, to) : s;
}

Status FaultFileSystem::SyncFolder(const std::string& dosName) {
  Status s = schedule_->Check("SyncFolder " + dosName);
  return s.ok() ? base_.SyncFolder(dosName) : s;
}

Status FaultFileSystem::ChangeDirectory(const std::string& dosName) {
  return base_.ChangeDirectory(dosName);
}

std::string FaultFileSystem::HostPath(const std::string& dosName) {
  return base_.HostPath(dosName);
}

// ---------------------------------------------------------------------------------------------
// CrashFileSystem

namespace {

// Write-back goes in blocks of this size, through a second open of the file with this record
// length, and byte by byte for the tail.
constexpr int kChunk = 4096;

}  // namespace

// The memory side of CrashFileSystem. `images` finds a file by host path and keeps its image alive
// even when nobody has it open; `all` holds weak pointers and so keeps nothing alive.
struct CrashFileSystem::State {
  // The contents of one file as its users see them, unsynced writes included. Opens with different
  // record lengths share one image, so a write through one is seen at once through the others.
  struct Image {
    std::vector<uint8_t> bytes;
    // One flag per block of kChunk bytes. The list grows only as far as the last block marked, so
    // it may be shorter than the file, or longer after a truncation.
    std::vector<bool> dirtyChunks;
    // Kept apart from the block flags because a truncation can need writing back without any block
    // being marked.
    bool dirty = false;
    bool dead = false;
    // Counts the open CrashRecordFile objects; Forget keeps the image while there are some.
    int users = 0;
    std::string key;                       // host path; empty once deleted
    std::unique_ptr<RecordFile> byteFile;  // record length 1: loading, truncation, tail bytes
    std::unique_ptr<RecordFile> chunkFile;

    // Marks the blocks touched by the bytes from `from` up to but not including `to`. Bytes 4000
    // to 4200 mark blocks 0 and 1, while 0 to 4096 marks only block 0, which is why `last` is
    // taken from to - 1. An empty range marks nothing.
    void MarkDirty(size_t from, size_t to) {
      if (to <= from) return;
      dirty = true;
      size_t last = (to - 1) / kChunk;
      if (dirtyChunks.size() <= last) dirtyChunks.resize(last + 1, false);
      for (size_t c = from / kChunk; c <= last; ++c) dirtyChunks[c] = true;
    }

    // Brings the base file up to the image: first the length, then the marked blocks, then a sync.
    // The flags are cleared only after the sync has succeeded, so after a failure the next attempt
    // writes all the marked blocks again.
    Status WriteBack() {
      if (dead) return Status::IoError("file lost in a crash");
      if (dirty) {
        int64_t size = static_cast<int64_t>(bytes.size());
        // Done through the open with record length 1, where the number of records is the number of
        // bytes and so can be any length.
        Status s = byteFile->Truncate(size);
        if (!s.ok()) return s;
        for (size_t c = 0; c < dirtyChunks.size(); ++c) {
          if (!dirtyChunks[c]) continue;
          int64_t from = static_cast<int64_t>(c) * kChunk;
          // In a file of 10000 bytes block 2 runs from 8192 to 10000, so its 1808 bytes take the
          // byte loop. For a block cut off by a truncation `to` is not above `from`, and nothing
          // is written.
          int64_t to = std::min<int64_t>(from + kChunk, size);
          if (to - from == kChunk) {
            // Record numbers start at 1, so block c is record c + 1.
            s = chunkFile->Write(static_cast<int64_t>(c) + 1,
                                 std::span<const uint8_t>(bytes.data() + from, kChunk));
            if (!s.ok()) return s;
            continue;
          }
          for (int64_t b = from; b < to; ++b) {
            s = byteFile->Write(b + 1, std::span<const uint8_t>(bytes.data() + b, 1));
            if (!s.ok()) return s;
          }
        }
      }
      // Also done when nothing is marked. This one sync has to cover the blocks written through
      // chunkFile, which is a second open of the same file.
      Status s = byteFile->Sync();
      if (!s.ok()) return s;
      dirty = false;
      std::fill(dirtyChunks.begin(), dirtyChunks.end(), false);
      return Status::Ok();
    }
  };

  std::map<std::string, std::shared_ptr<Image>> images;
  // Every image still alive, deleted ones included, so a crash reaches them all.
  std::vector<std::weak_ptr<Image>> all;

  // Drops an image that nobody has open and that holds nothing unsynced; the next open loads it
  // again from the base. An unsynced image stays, so its writes are still seen after a close and
  // SyncAll can reach them.
  void Forget(const std::shared_ptr<Image>& image) {
    if (image->users > 0 || image->dirty || image->key.empty()) return;
    auto it = images.find(image->key);
    // The path may by now belong to another image, for instance when a file opened before a crash
    // is closed after the same file was opened anew. Comparing the images keeps the newer one.
    if (it != images.end() && it->second == image) images.erase(it);
  }
};

namespace {

using Image = CrashFileSystem::State::Image;

// One open of an image, with its own record length. It shares ownership of both state and image,
// so it can outlive the CrashFileSystem or the deletion of its file. After a crash its reads,
// writes, truncations and syncs give an error.
class CrashRecordFile : public RecordFile {
 public:
  CrashRecordFile(std::shared_ptr<CrashFileSystem::State> state, std::shared_ptr<Image> image,
                  int recordLength)
      : state_(std::move(state)), image_(std::move(image)), recordLength_(recordLength) {
    ++image_->users;
  }
  ~CrashRecordFile() override {
    // The count must go down before Forget, which keeps images that are in use.
    --image_->users;
    state_->Forget(image_);
  }

  int RecordLength() const override { return recordLength_; }
  int64_t Length() override {
    return image_->dead ? 0 : static_cast<int64_t>(image_->bytes.size());
  }

  Status Read(int64_t n, std::span<uint8_t> out) override { return ReadBlock(n, 1, out); }

  Status ReadBlock(int64_t first, int64_t count, std::span<uint8_t> out) override {
    if (image_->dead) return Lost();
    size_t want = static_cast<size_t>(count) * recordLength_;
    if (first < 1 || count < 0 || out.size() < want) return Status::Invalid("bad record request");
    // Blanks first, so records that cannot be read come back blank rather than with old contents
    // of the buffer.
    std::fill(out.begin(), out.begin() + want, ' ');
    const std::vector<uint8_t>& bytes = image_->bytes;
    size_t start = static_cast<size_t>(first - 1) * recordLength_;
    size_t available = bytes.size() > start ? std::min(want, bytes.size() - start) : 0;
    // Cuts a partial last record off. With records of 100 and a file of 250 bytes, reading 2
    // records from record 2 finds 150 bytes, copies 100, leaves the second record blank and
    // returns NotFound.
    size_t whole = available / recordLength_ * recordLength_;
    std::copy(bytes.begin() + start, bytes.begin() + start + whole, out.begin());
    if (whole < want) return Status::NotFound("record beyond the end");
    return Status::Ok();
  }

  Status Write(int64_t n, std::span<const uint8_t> in) override {
    if (image_->dead) return Lost();
    // A longer buffer is accepted, but only the first recordLength_ bytes are stored.
    if (n < 1 || in.size() < static_cast<size_t>(recordLength_))
      return Status::Invalid("bad record write");
    std::vector<uint8_t>& bytes = image_->bytes;
    // Whole records only. With 250 bytes and records of 100 this is 2, so record 3 is the next one
    // and overwrites the partial 50 bytes.
    size_t count = bytes.size() / recordLength_;
    size_t start = static_cast<size_t>(n - 1) * recordLength_;
    // Writing record 5 to those 250 bytes blanks bytes 200 to 400, the partial record included,
    // and the record itself then fills 400 to 500.
    if (static_cast<size_t>(n) > count + 1) {
      // As on disk: the gap (and a partial last record) becomes blank records.
      size_t from = count * recordLength_;
      if (bytes.size() < start) bytes.resize(start);
      std::fill(bytes.begin() + from, bytes.begin() + start, ' ');
      // The gap is marked as well; otherwise blocks holding nothing but blanks would not be
      // written back.
      image_->MarkDirty(from, start);
    }
    if (bytes.size() < start + recordLength_) bytes.resize(start + recordLength_);
    std::copy(in.begin(), in.begin() + recordLength_, bytes.begin() + start);
    image_->MarkDirty(start, start + recordLength_);
    return Status::Ok();
  }

  Status Truncate(int64_t records) override {
    if (image_->dead) return Lost();
    if (records < 0) return Status::Invalid("bad truncation");
    std::vector<uint8_t>& bytes = image_->bytes;
    size_t old = bytes.size();
    // Can also lengthen the file. The new part is then zero bytes, not the blanks that Write puts
    // into a gap.
    bytes.resize(static_cast<size_t>(records) * recordLength_, 0);
    image_->MarkDirty(std::min(old, bytes.size()), std::max(old, bytes.size()));
    // MarkDirty ignores an empty range, so a truncation to the present length would otherwise
    // leave no mark.
    image_->dirty = true;
    return Status::Ok();
  }

  Status Sync() override {
    if (image_->dead) return Lost();
    // Writes back the whole image, so writes made through other opens of the same file are synced
    // too.
    return image_->WriteBack();
  }

 private:
  static Status Lost() { return Status::IoError("file lost in a crash"); }

  std::shared_ptr<CrashFileSystem::State> state_;
  std::shared_ptr<Image> image_;
  int recordLength_;
};

}  // namespace

CrashFileSystem::CrashFileSystem(FileSystem& base)
    : base_(base), state_(std::make_shared<State>()) {}

CrashFileSystem::~CrashFileSystem() = default;

// After Write, Sync, Write and Crash, a new open finds the first write but not the second, because
// it loads the file from the base again. Files still open are not closed; they hold a dead image
// and report the loss.
void CrashFileSystem::Crash() {
  for (const std::weak_ptr<Image>& weak : state_->all) {
    if (std::shared_ptr<Image> image = weak.lock()) {
      image->dead = true;
      image->bytes.clear();
      image->byteFile.reset();  // the process is gone: so are its descriptors and locks
      image->chunkFile.reset();
    }
  }
  // With the maps empty no later open can be handed a dead image.
  state_->all.clear();
  state_->images.clear();
}

// Covers files that were closed without a sync. A failure does not stop the loop; the other files
// are still written and the first error is returned.
Status CrashFileSystem::SyncAll() {
  Status first;
  for (auto it = state_->images.begin(); it != state_->images.end();) {
    std::shared_ptr<Image> image = it->second;
    // Moved on before Forget, which may erase the entry the iterator was standing on.
    ++it;
    Status s = image->WriteBack();
    if (!s.ok() && first.ok()) first = s;
    state_->Forget(image);
  }
  return first;
}

// Goes through `all` rather than `images`, so a deleted file that is still open with unsynced
// writes is counted too.
int CrashFileSystem::UnsyncedFiles() const {
  int n = 0;
  for (const std::weak_ptr<Image>& weak : state_->all)
    if (std::shared_ptr<Image> image = weak.lock(); image && image->dirty && !image->dead) ++n;
  return n;
}

Status CrashFileSystem::OpenRecordFile(const std::string& dosName, int recordLength,
                                       std::unique_ptr<RecordFile>* out) {
  if (recordLength <= 0) return Status::Invalid("record length");
  // The host path is the key, so different DOS spellings that lead to one host file share an
  // image.
  std::string key = base_.HostPath(dosName);
  if (key.empty()) return Status::Invalid("file name refused: " + dosName);
  // Makes an empty entry when there is none yet. The reference stays valid while the opens below
  // run, since a std::map does not move its elements.
  std::shared_ptr<Image>& slot = state_->images[key];
  if (!slot) {
    auto image = std::make_shared<Image>();
    image->key = key;
    Status s = base_.OpenRecordFile(dosName, 1, &image->byteFile);
    if (s.ok()) s = base_.OpenRecordFile(dosName, kChunk, &image->chunkFile);
    if (s.ok()) {
      // The whole file is loaded at the first open; record lengths matter only later, in
      // CrashRecordFile.
      image->bytes.resize(static_cast<size_t>(image->byteFile->Length()));
      if (!image->bytes.empty())
        s = image->byteFile->ReadBlock(1, static_cast<int64_t>(image->bytes.size()), image->bytes);
    }
    if (!s.ok()) {
      // The empty entry must go, or Exists would report a file that could not be opened and
      // FileLength would follow a null pointer.
      state_->images.erase(key);
      return s;
    }
    slot = image;
    // Pointers to images that are gone are cleared out here, so the list does not grow with every
    // file ever opened.
    state_->all.erase(std::remove_if(state_->all.begin(), state_->all.end(),
                                     [](const std::weak_ptr<Image>& w) { return w.expired(); }),
                      state_->all.end());
    state_->all.push_back(image);
  }
  *out = std::make_unique<CrashRecordFile>(state_, slot, recordLength);
  return Status::Ok();
}

Status CrashFileSystem::ReadLines(const std::string& dosName, int64_t mostBytes,
                                  std::vector<std::string>* lines, bool* cut) {
  return base_.ReadLines(dosName, mostBytes, lines, cut);
}

// Text files have no image: they go straight to the base, and Crash takes nothing back from them.
Status CrashFileSystem::WriteLines(const std::string& dosName,
                                   const std::vector<std::string>& lines) {
  return base_.WriteLines(dosName, lines);
}

Status CrashFileSystem::AppendLines(const std::string& dosName,
                                    const std::vector<std::string>& lines) {
  return base_.AppendLines(dosName, lines);
}

bool CrashFileSystem::Exists(const std::string& dosName) {
  std::string key = base_.HostPath(dosName);
  return state_->images.count(key) > 0 || base_.Exists(dosName);
}

// For a file with an image the length includes writes that have not been synced.
Status CrashFileSystem::FileLength(const std::string& dosName, int64_t* length) {
  auto it = state_->images.find(base_.HostPath(dosName));
  if (it != state_->images.end()) {
    *length = static_cast<int64_t>(it->second->bytes.size());
    return Status::Ok();
  }
  return base_.FileLength(dosName, length);
}

Status CrashFileSystem::Delete(const std::string& dosName) {
  // Taken before the base deletes: a mapping that looks at the disk, as DosPathMapper does, could
  // give another path once the entry is gone.
  std::string key = base_.HostPath(dosName);
  Status s = base_.Delete(dosName);
  if (!s.ok()) return s;
  // Opens of the deleted file keep working on it, as they would on the unlinked inode.
  auto it = state_->images.find(key);
  if (it != state_->images.end()) {
    // An empty key tells Forget that the image is no longer in the map. Without an open file the
    // image ends here, along with its unsynced writes.
    it->second->key.clear();
    state_->images.erase(it);
  }
  return Status::Ok();
}

Status CrashFileSystem::Rename(const std::string& from, const std::string& to) {
  // The old path is worked out before the rename and the new one after it, so that each is looked
  // up while the file has that name.
  std::string fromKey = base_.HostPath(from);
  Status s = base_.Rename(from, to);
  if (!s.ok()) return s;
  // Unsynced writes travel with the file: its descriptors follow the rename.
  auto it = state_->images.find(fromKey);
  if (it != state_->images.end()) {
    std::shared_ptr<Image> image = it->second;
    state_->images.erase(it);
    image->key = base_.HostPath(to);
    // Replaces the image of a file that the rename has overwritten. Opens of that file keep their
    // own image, and Forget's comparison stops them from removing this one.
    state_->images[image->key] = image;
  }
  return Status::Ok();
}

Status CrashFileSystem::ChangeDirectory(const std::string& dosName) {
  return base_.ChangeDirectory(dosName);
}

std::string CrashFileSystem::HostPath(const std::string& dosName) {
  return base_.HostPath(dosName);
}

}  // namespace kestrel::platform

// The recovery journal: what lets an update that spans several records or files be all or
// nothing across a crash, a kill or a power loss.
//
// While an update is open on a session (see journaled.h), the record files the session opened
// through OpenRecordFileWaiting hold their writes in memory instead of passing them to the
// files: every read through any open file of the session sees them, the files underneath do
// not. On commit the update's after-images are written to the company's journal file and made
// durable first, then written to the files, which are synced (and their folder, when the update
// renamed or deleted files), and the journal is marked empty, durably. A crash before the
// journal is durable leaves every file untouched (and a torn journal that its checksums
// reject); a crash after it leaves a complete intent that the next opening of the company
// writes again (an after-image can be written any number of times). A data set that never
// crashed gets exactly the bytes it would get without the journal.
//
// The journal file keeps its size from one update to the next (the most blocks an update has
// needed; one that grew past kJournalMostKeptBlocks is cut back to kJournalKeptBlocks once its
// update is done): an update overwrites its first blocks and the mark of empty overwrites the
// header, so that each of their syncs makes bytes durable and, once the file is as large as
// the day's updates need, no change of the file's length, which costs a file-system commit of
// its own. Marked empty, the first block is the header of an intent of no steps (StepCount,
// BodyLength and BodyCrc 0, then its HeaderCrc) padded with blanks: a valid journal of nothing
// to do, which a build that truncated its journal instead reads so too. The blocks after it
// hold bytes of earlier updates and are never read: a torn overwrite mixes them only with a
// header whose checksums then fail. An empty file (what such a build leaves) is no update
// either. An update whose records all stand as the files hold them writes no journal at all.
//
// Journal file: DataPrefix + "KSLJRNL" + CompanySuffix, beside the data files, opened as a
// record file of 256-byte blocks (the last block padded with blanks). All numbers are unsigned
// little-endian.
//
//   Header (24 bytes)
//     offset  width  field
//        0      8    "KSLJRNL1" (magic and layout version)
//        8      4    StepCount   the steps that follow
//       12      4    BodyLength  bytes of the steps, from offset 24
//       16      4    BodyCrc     CRC-32 (IEEE 802.3, as zlib) of the BodyLength bytes
//       20      4    HeaderCrc   CRC-32 of bytes 0-19
//   Steps, one after the other:
//        0      1    Kind        'T' cut, 'W' record image, 'B' block of record images, 'P' part
//                                of a record, 'L' text file, 'R' replace, 'D' delete
//        1      2    NameLength  n
//        3      n    Name        the DOS name the file was opened by ("B:ACCOUNT.001")
//      then by kind:
//     'T'  4 RecordLength, 4 Records: the record file is cut to Records records
//     'W'  4 RecordLength L, 4 RecordNumber (1-based), L bytes: record RecordNumber becomes
//          these bytes (past the end the file grows, a gap reading as blank records)
//     'B'  4 RecordLength L, 4 RecordNumber, 4 Count c, c x L bytes: records RecordNumber to
//          RecordNumber + c - 1 become these bytes, as c 'W' steps would
//     'P'  4 RecordLength L, 4 RecordNumber, 2 Offset o, 2 Width w, w bytes: bytes o to o + w - 1
//          of the record become these; the record's other bytes are the same before and after
//          the update (it is one the file held before it, never one past the cut)
//     'L'  4 LineCount, then per line 4 Length and the bytes (no CR LF): the text file's whole
//          new contents, written through a temporary name
//     'R'  2 TargetLength m, m bytes Target: Name, written and synced before the update,
//          takes Target's place (Target is deleted first; nothing happens once Name is gone)
//     'D'  (nothing more): Name is deleted when it exists
//   The record steps of a file come together, its cut first, then its images in record order
//   (a record written again unchanged has none: the file holds it already);
//   the file steps follow them in the order the update asked for them. A journal whose magic,
//   lengths or checksums do not hold is an update that never reached its files.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::data {

inline constexpr char kJournalBase[] = "KSLJRNL";
inline constexpr char kJournalMagic[] = "KSLJRNL1";
inline constexpr int kJournalHeaderLength = 24;
inline constexpr int kJournalBlockLength = 256;
// A journal file that an update made larger than kJournalMostKeptBlocks (1 MiB) is cut back to
// kJournalKeptBlocks (enough for any update of a few records) once that update is done.
inline constexpr int64_t kJournalKeptBlocks = 16;
inline constexpr int64_t kJournalMostKeptBlocks = 4096;

// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320, initial and final 0xFFFFFFFF).
uint32_t Crc32(std::span<const uint8_t> bytes);

// What an update will write: the after-images of records by file, and whole-file steps.
struct JournalIntent {
  struct RecordImages {
    std::string name;  // DOS name
    int recordLength = 0;
    int64_t cut = -1;  // the records the file keeps before its images are written; -1 = all
    std::map<int64_t, std::vector<uint8_t>> records;
    // Records of which only some bytes change: from `offset` on they become `bytes`, the rest
    // stays as the file has it. Never a record of `records`, never one past the cut.
    struct Part {
      size_t offset = 0;
      std::vector<uint8_t> bytes;
      bool operator==(const Part&) const = default;
    };
    std::map<int64_t, Part> patches;
  };
  struct FileStep {
    char kind = 'D';  // 'L' text file, 'R' replace by rename, 'D' delete
    std::string name;
    std::string target;              // 'R'
    std::vector<std::string> lines;  // 'L'
  };
  std::vector<RecordImages> files;
  std::vector<FileStep> steps;

  bool empty() const { return files.empty() && steps.empty(); }
};

// The journal bytes of an intent (header and steps, not padded).
std::vector<uint8_t> EncodeIntent(const JournalIntent& intent);
// Reads journal bytes (padding after the body is ignored). Corrupt when the header, a length
// or a checksum does not hold: the update never got as far as its files.
platform::Status DecodeIntent(std::span<const uint8_t> bytes, JournalIntent* intent);

// Opens the record file of one set of images for writing them (the update's own open file on
// commit, a fresh open on recovery).
using ImageFileOpener = std::function<platform::Status(const JournalIntent::RecordImages&,
                                                       std::shared_ptr<platform::RecordFile>*)>;
// Writes the intent to the files: for each record file its cut and its images (runs of
// consecutive records in one block write), then a sync of each; then the file steps and a sync
// of the folders they renamed or deleted in. Safe to repeat.
platform::Status ApplyIntent(platform::FileSystem& files, const JournalIntent& intent,
                             const ImageFileOpener& open);

// Writes the intent over the first blocks of the open journal file and makes it durable (the
// file is never cut here: blocks after the intent are left as they are).
platform::Status WriteJournal(platform::RecordFile& journal, const JournalIntent& intent);
// The same with the intent's bytes already encoded (EncodeIntent, RecoveryJournal::Encode).
platform::Status WriteJournal(platform::RecordFile& journal, std::vector<uint8_t> bytes);
// Marks the journal empty durably: its header becomes that of no steps (see the layout above).
platform::Status ClearJournal(platform::RecordFile& journal);
// Reads the journal file. An empty file and one marked empty are an empty intent; a torn one
// is Corrupt.
platform::Status ReadJournal(platform::RecordFile& journal, JournalIntent* intent);
// True when the bytes of a journal file hold no update: an empty file or one marked empty.
bool HoldsNoUpdate(std::span<const uint8_t> journalFile);

// The held writes of a session's open update, shared by the record files it wraps.
class RecoveryJournal : public std::enable_shared_from_this<RecoveryJournal> {
 public:
  // A record file of the session: passes everything through while no update is open and holds
  // the writes of an open one. `key` names the file on disk (its host path), so that two
  // channels on one file see each other's held writes.
  std::unique_ptr<platform::RecordFile> Wrap(const std::string& dosName, const std::string& key,
                                             std::unique_ptr<platform::RecordFile> file);

  bool Holding() const { return depth_ > 0; }
  // Opens an update, or joins the one already open (an operation inside another).
  void Begin() { ++depth_; }
  // Leaves one level; true when that was the outermost one, whose intent is now to be
  // committed or dropped.
  bool End() { return --depth_ == 0; }

  // Whole-file steps of the open update (see the layout above).
  void ReplaceFile(const std::string& temporary, const std::string& target);
  void DeleteFile(const std::string& name);
  void WriteTextFile(const std::string& name, std::vector<std::string> lines);

  bool Empty() const { return held_.empty() && steps_.empty(); }
  // The intent of everything held so far.
  JournalIntent Intent() const;
  // EncodeIntent(Intent()), read straight from what is held.
  std::vector<uint8_t> Encode() const;
  // Writes the held images to the update's own open files (see ApplyIntent); a file all of
  // whose held images it holds already is neither written nor synced.
  platform::Status Apply(platform::FileSystem& files);
  // Forgets everything held.
  void Drop();
  // Forgets what is held for one file (which is being deleted).
  void Forget(const std::string& key) {
    ++generation_;
    held_.erase(key);
  }
  // Changes whenever something held is forgotten, so that a file may keep where its own held
  // writes are between two changes.
  uint64_t Generation() const { return generation_; }

  // Used by the wrapped files.
  struct Held {
    JournalIntent::RecordImages images;
    std::shared_ptr<platform::RecordFile> file;
  };
  Held* Find(const std::string& key);
  Held& Hold(const std::string& key, const std::string& dosName,
             const std::shared_ptr<platform::RecordFile>& file);

  // Set while an interrupted update is being put right, so that the opens it makes do not
  // start another recovery.
  bool recovering = false;
  // Set by a writer that builds a company no one can open before it is complete, and makes it
  // durable once at its end (the demonstration company): its writes go straight to the files.
  bool bypassed = false;
  // Set when an update's journal was durable but the update did not wholly reach its files, or
  // the journal could not be marked empty. The next recovery writes that update again, over
  // anything written since: until a recovery has finished it, the session's record files refuse
  // every write outside an update, and the next commit finishes it first.
  bool unfinished = false;

 private:
  int depth_ = 0;
  uint64_t generation_ = 1;
  std::map<std::string, Held> held_;
  std::vector<JournalIntent::FileStep> steps_;
};

}  // namespace kestrel::data

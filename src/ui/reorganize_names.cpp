#include "ui/reorganize_names.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/company_files.h"
#include "data/records.h"
#include "data/text.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

using data::HeaderRecord;
using data::LookupRecord;
using platform::RecordFile;
using platform::Status;

constexpr char kTitle[] = "8.1 - REORGANIZING NAME FILE";
constexpr char kStandBy[] = " Disk file re-organization in progress.  Stand by...";
// A name whose first 29 characters are blank is what is left of a record written over.
constexpr size_t kJunkWidth = 29;

bool IsJunkName(const std::string& name) {
  return name.substr(0, std::min(name.size(), kJunkWidth)).find_first_not_of(' ') ==
         std::string::npos;
}

// One record of the old index: its bytes (copied unchanged into the new one) and its fields.
struct OldRecord {
  std::array<uint8_t, LookupRecord::kRecordLength> bytes;
  LookupRecord fields;
};

Status ReadIndex(RecordFile& file, std::vector<OldRecord>* records) {
  records->clear();
  data::RecordScan scan(file);
  while (scan.Next()) {
    OldRecord r;
    std::copy(scan.Bytes().begin(), scan.Bytes().end(), r.bytes.begin());
    data::DecodeRecord(scan.Bytes(), &r.fields);
    records->push_back(r);
  }
  return scan.status();
}

// HdrLookupRecord of every header (index = header record number; [0] unused).
Status ReadNamePointers(RecordFile& headers, std::vector<int64_t>* pointers) {
  pointers->assign(1, 0);
  const data::FieldSelection<HeaderRecord> pointer(&HeaderRecord::HdrLookupRecord);
  HeaderRecord h;
  data::RecordScan scan(headers);
  while (scan.Next()) {
    pointer.Decode(scan.Bytes(), &h);
    pointers->push_back(h.HdrLookupRecord);
  }
  return scan.status();
}

// Points every header at the entry of the index that names it; a header that no entry names
// gets 0 rather than keep a number that now belongs to another name. Only changed headers are
// written, each changing nothing but that field; neighbouring changed headers go out as one
// block.
Status PointHeadersAtIndex(RecordFile& lookup, RecordFile& headers) {
  std::vector<int64_t> current;
  Status st = ReadNamePointers(headers, &current);
  if (!st.ok()) return st;
  const int64_t headerCount = static_cast<int64_t>(current.size()) - 1;
  std::vector<int64_t> wanted(current.size(), 0);
  st = data::ScanRecords<LookupRecord>(lookup, 1, 0, [&](int64_t n, const LookupRecord& r) {
    if (!IsFreeSlot(r) && !IsStartSentinel(r) && !IsEndSentinel(r) && r.LkpHeaderRecord >= 1 &&
        r.LkpHeaderRecord <= headerCount)
      wanted[r.LkpHeaderRecord] = n;
    return true;
  });
  if (!st.ok()) return st;

  const size_t length = static_cast<size_t>(headers.RecordLength());
  const int64_t runLimit =
      std::max<int64_t>(1, data::RecordScan::kBlockBytes / headers.RecordLength());
  std::vector<uint8_t> run;
  int64_t runFirst = 0;
  auto flush = [&]() -> Status {
    const int64_t count = static_cast<int64_t>(run.size() / length);
    if (count == 0) return Status::Ok();
    Status written = headers.WriteBlock(runFirst, count, run);
    run.clear();
    return written;
  };
  // The scan has read each block before any of its headers is written back.
  data::RecordScan scan(headers, 1, headerCount);
  while (scan.Next()) {
    const int64_t h = scan.Number();
    if (current[h] == wanted[h]) {
      st = flush();
      if (!st.ok()) return st;
      continue;
    }
    if (run.empty()) runFirst = h;
    const size_t at = run.size();
    run.insert(run.end(), scan.Bytes().begin(), scan.Bytes().end());
    HeaderRecord value;
    value.HdrLookupRecord = wanted[h];
    st = data::EncodeField(&HeaderRecord::HdrLookupRecord, value,
                           std::span<uint8_t>(run).subspan(at, length));
    if (!st.ok()) return st;
    if (static_cast<int64_t>(run.size() / length) >= runLimit) {
      st = flush();
      if (!st.ok()) return st;
    }
  }
  if (!scan.status().ok()) return scan.status();
  st = flush();
  if (!st.ok()) return st;
  return headers.Sync();
}

// The entries the new index keeps, in the order of the old file.
std::vector<const OldRecord*> KeptEntries(const std::vector<OldRecord>& old,
                                          const std::vector<int64_t>& pointers) {
  const int64_t headerCount = static_cast<int64_t>(pointers.size()) - 1;
  auto validHeader = [&](int64_t h) { return h >= 1 && h <= headerCount; };
  // An entry worth keeping on its own: a name, not a sentinel. An entry of blank kind is kept
  // only as the name its account points at (the account dialogue accepts such accounts, and
  // dropping the name would lose it); otherwise blank kind marks a slot given up.
  auto worth = [&](int64_t n) {
    const LookupRecord& r = old[n - 1].fields;
    if (IsStartSentinel(r) || IsEndSentinel(r) || IsJunkName(r.LkpName)) return false;
    if (!data::Trim(r.LkpKind).empty()) return true;
    return validHeader(r.LkpHeaderRecord) && pointers[r.LkpHeaderRecord] == n;
  };
  std::vector<const OldRecord*> kept;
  const int64_t count = static_cast<int64_t>(old.size());
  for (int64_t n = 1; n <= count; ++n) {
    if (!worth(n)) continue;
    // A second entry of an account whose header names another entry that names it back.
    int64_t h = old[n - 1].fields.LkpHeaderRecord;
    if (validHeader(h)) {
      int64_t named = pointers[h];
      if (named != n && named >= 1 && named <= count &&
          old[named - 1].fields.LkpHeaderRecord == h && worth(named))
        continue;
    }
    kept.push_back(&old[n - 1]);
  }
  return kept;
}

std::string SortKey(const LookupRecord& r) {
  std::string key = UpperKey(r.LkpName);
  key.resize(data::kLookupNameWidth, ' ');
  return key;
}

// The new index goes into a file of its own name, not in use until the renames: it is written
// in large blocks, each entry followed by a free slot.
Status WriteNewIndex(RecordFile& out, const std::vector<const OldRecord*>& entries) {
  Status st = out.Truncate(0);
  if (!st.ok()) return st;
  const size_t length = LookupRecord::kRecordLength;
  std::vector<uint8_t> free(length);
  st = data::EncodeRecord(FreeSlotRecord(), std::span<uint8_t>(free));
  if (!st.ok()) return st;
  const size_t pairsPerBlock = std::max<size_t>(1, data::RecordScan::kBlockBytes / (2 * length));
  std::vector<uint8_t> block;
  int64_t n = 2;
  for (size_t i = 0; i < entries.size(); i += pairsPerBlock) {
    block.clear();
    const size_t end = std::min(entries.size(), i + pairsPerBlock);
    for (size_t k = i; k < end; ++k) {
      block.insert(block.end(), entries[k]->bytes.begin(), entries[k]->bytes.end());
      block.insert(block.end(), free.begin(), free.end());
    }
    const int64_t records = static_cast<int64_t>(2 * (end - i));
    st = out.WriteBlock(n, records, block);
    if (!st.ok()) return st;
    n += records;
  }
  st = data::WriteRecord(out, n, data::NewLookupRecord(data::kNewLookupRecords));
  if (!st.ok()) return st;
  LookupRecord start = data::NewLookupRecord(1);
  start.LkpHeaderRecord = n;  // the highest record in use
  st = data::WriteRecord(out, 1, start);
  if (!st.ok()) return st;
  return out.Sync();
}

// True when the index holds anything but sentinels and free slots.
bool HoldsNames(RecordFile& file) {
  bool names = false;
  data::ScanRecords<LookupRecord>(file, 1, 0, [&](int64_t, const LookupRecord& r) {
    names = !IsFreeSlot(r) && !IsStartSentinel(r) && !IsEndSentinel(r);
    return !names;
  }).IgnoreError();
  return names;
}

Status OpenLookup(data::Session& s) {
  Status st = data::OpenDataFile(s, data::kLookupFile);
  if (st.ok()) s.state.counts.LookupCount = s.File(data::kLookupChannel)->RecordCount();
  return st;
}

}  // namespace

Status RebuildNameFile(data::Session& s) {
  platform::FileSystem& files = s.platform.files;
  RecordFile* lookup = s.File(data::kLookupChannel);
  RecordFile* headers = s.File(data::kHeaderChannel);
  if (!lookup || !headers) return Status::Invalid("the name and header files are not open");

  std::vector<OldRecord> old;
  Status st = ReadIndex(*lookup, &old);
  if (!st.ok()) return st;
  std::vector<int64_t> pointers;
  st = ReadNamePointers(*headers, &pointers);
  if (!st.ok()) return st;

  // In key order; entries with equal keys keep their order, each placed after those before it.
  std::vector<const OldRecord*> entries = KeptEntries(old, pointers);
  std::vector<std::string> keys(old.size());
  for (const OldRecord* e : entries) keys[e - old.data()] = SortKey(e->fields);
  std::stable_sort(entries.begin(), entries.end(), [&](const OldRecord* a, const OldRecord* b) {
    return keys[a - old.data()] < keys[b - old.data()];
  });

  const std::string current = s.DataFileName(data::kLookupBase);
  const std::string rebuilt = s.DataFileName(kNewLookupBase);
  const std::string kept = s.DataFileName(kOldLookupBase);
  {
    std::unique_ptr<RecordFile> out;
    st = data::OpenRecordFileWaiting(s, rebuilt, LookupRecord::kRecordLength, &out);
    if (st.ok()) st = WriteNewIndex(*out, entries);
    if (!st.ok()) {
      out.reset();
      files.Delete(rebuilt).IgnoreError();
      return st;
    }
  }

  s.Close(data::kLookupChannel);
  st = files.Rename(current, kept);
  if (!st.ok()) {
    files.Delete(rebuilt).IgnoreError();
    OpenLookup(s).IgnoreError();
    return st;
  }
  st = files.Rename(rebuilt, current);
  if (!st.ok()) {
    // Back as it was: the old index under its own name.
    if (files.Rename(kept, current).ok()) files.Delete(rebuilt).IgnoreError();
    OpenLookup(s).IgnoreError();
    return st;
  }
  st = OpenLookup(s);
  if (!st.ok()) return st;
  st = PointHeadersAtIndex(*s.File(data::kLookupChannel), *headers);
  if (!st.ok()) return st;  // LOOKUPO stays as the mark for RecoverNameFile
  return files.Delete(kept);
}

Status RecoverNameFile(data::Session& s) {
  platform::FileSystem& files = s.platform.files;
  const std::string current = s.DataFileName(data::kLookupBase);
  const std::string rebuilt = s.DataFileName(kNewLookupBase);
  const std::string kept = s.DataFileName(kOldLookupBase);
  const bool keptExists = files.Exists(kept);
  const bool rebuiltExists = files.Exists(rebuilt);
  if (!keptExists) {
    // A rebuild that stopped before the swap: the old index is still in place.
    return rebuiltExists ? files.Delete(rebuilt) : Status::Ok();
  }

  const bool lookupWasOpen = s.File(data::kLookupChannel) != nullptr;
  const bool headersWereOpen = s.File(data::kHeaderChannel) != nullptr;
  s.Close(data::kLookupChannel);
  auto finish = [&](Status st) {
    if (!headersWereOpen) s.Close(data::kHeaderChannel);
    if (lookupWasOpen && !s.File(data::kLookupChannel)) OpenLookup(s).IgnoreError();
    if (!lookupWasOpen) s.Close(data::kLookupChannel);
    return st;
  };

  Status st;
  if (rebuiltExists) {
    // Stopped between the two renames: LOOKUPB is complete. An index in its place can only
    // be the empty one an open created since.
    if (files.Exists(current)) {
      std::unique_ptr<RecordFile> stand;
      st = files.OpenRecordFile(current, LookupRecord::kRecordLength, &stand);
      if (!st.ok()) return finish(st);
      if (HoldsNames(*stand))
        return finish(Status::Corrupt(current + " holds names while " + rebuilt + " waits"));
      stand.reset();
      st = files.Delete(current);
      if (!st.ok()) return finish(st);
    }
    st = files.Rename(rebuilt, current);
  } else if (!files.Exists(current)) {
    st = files.Rename(kept, current);
  }
  if (!st.ok()) return finish(st);

  st = OpenLookup(s);
  if (st.ok() && !headersWereOpen) st = data::OpenDataFile(s, data::kHeaderFile);
  if (st.ok())
    st = PointHeadersAtIndex(*s.File(data::kLookupChannel), *s.File(data::kHeaderChannel));
  if (st.ok() && files.Exists(kept)) st = files.Delete(kept);
  return finish(st);
}

void ReorganizeNameFile(data::Session& s) {
  uint8_t attr = s.state.Attribute();
  s.platform.screen.Clear(attr);
  WriteAt(s, 1, 1, kTitle, attr);
  ShowPromptLine(s, kStandBy);
  s.platform.screen.Present();

  s.state.StepCode = 0;
  Status st = data::OpenCompanyFiles(s);
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return;
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (st.ok()) st = RecoverNameFile(s);
  if (st.ok()) st = RebuildNameFile(s);
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (!st.ok()) {
    s.platform.screen.Beep();
    AskContinue(s, " Name file not reorganized: " + st.ToString() + "  Press C/R to continue");
  }
}

}  // namespace kestrel::ui

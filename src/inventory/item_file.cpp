/*
 * Reads, writes and grows the item file and keeps the remarks lines that items link to in the
 * message file. Two counts in the session state hold this together: ItemCount decides whether a
 * save or growth must also raise the highest number in record 1, and MessageCount bounds which
 * remarks links are followed. Saving runs as one journaled step, while growth writes its records
 * first and raises the count last. Failures come back as a Status for the caller to handle, and a
 * file that is not open is one of them.
 */
#include "inventory/item_file.h"

#include <algorithm>
#include <vector>

#include "data/journaled.h"
#include "data/record_codec.h"
#include "data/text_records.h"

namespace kestrel::inventory {
namespace {

using platform::Status;

Status NoItemFile() { return Status::Invalid("the item file is not open"); }

// The bytes of the template item. A file cut short before record 19 (it should never be) grows
// by blank items instead.
Status TemplateBytes(platform::RecordFile& file, std::vector<uint8_t>* bytes) {
  // The buffer takes its length from the open file, so the same code serves both record lengths.
  bytes->assign(static_cast<size_t>(file.RecordLength()), ' ');
  Status st = file.Read(kTemplateItem, *bytes);
  if (st.IsNotFound()) return data::EncodeRecord(BlankItem(), std::span<uint8_t>(*bytes));
  return st;
}

// The steps run in the order item, remarks, highest number, and the first failure ends them and is
// returned to the journal call in SaveItem.
Status WriteItemAndRemarks(data::Session& s, int64_t number, data::ItemRecord* item,
                           const std::string& remarks) {
  Status st = WriteItem(s, number, *item);
  if (!st.ok()) return st;
  // A link made by AttachRemarksRecord passes this test because that call has already raised
  // MessageCount.
  if (HasRemarksRecord(s, *item)) {
    platform::RecordFile* messages = s.File(data::kMessageChannel);
    if (!messages) return Status::Invalid("the message file is not open");
    data::MessageRecord line;
    line.MsgText = remarks;
    st = data::WriteRecord(*messages, item->ItemRemarksRecord, line);
    if (!st.ok()) return st;
  }
  // Reached when the blank item past the end is saved: with ItemCount 50, saving item 51 makes 51
  // the highest. The item is then read back so that the caller holds it as the file does.
  if (number > s.state.counts.ItemCount) {
    st = RecordHighestItem(s, number);
    if (!st.ok()) return st;
    st = ReadItem(s, number, item);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

}  // namespace

platform::RecordFile* ItemFile(data::Session& s) { return s.File(data::kItemChannel); }

Status ReadItem(data::Session& s, int64_t number, data::ItemRecord* item) {
  platform::RecordFile* file = ItemFile(s);
  if (!file) {
    *item = data::ItemRecord{};
    return NoItemFile();
  }
  return data::ReadRecord(*file, number, item);
}

Status WriteItem(data::Session& s, int64_t number, const data::ItemRecord& item) {
  platform::RecordFile* file = ItemFile(s);
  if (!file) return NoItemFile();
  return data::WriteRecord(*file, number, item);
}

// An empty description counts as free too, since all_of is true for an empty range.
bool IsFreeItem(const data::ItemRecord& item) {
  return std::all_of(item.ItemDescription.begin(), item.ItemDescription.end(),
                     [](char c) { return c == ' '; });
}

int64_t HighestItemNumber(data::Session& s) {
  data::ItemRecord first;
  ReadItem(s, kHighestItemRecord, &first).IgnoreError();  // a missing record reads as 0
  return first.ItemRemarksRecord;
}

// Works on the raw bytes of record 1: they are read, one field is encoded over them and the whole
// record is written back. Encoding a fresh ItemRecord instead would wipe the description and the
// other fields.
Status RecordHighestItem(data::Session& s, int64_t number) {
  platform::RecordFile* file = ItemFile(s);
  if (!file) return NoItemFile();
  std::vector<uint8_t> bytes(static_cast<size_t>(file->RecordLength()), ' ');
  Status st = file->Read(kHighestItemRecord, bytes);
  // A missing record 1 is accepted, and the blanks already in the buffer serve as its other
  // fields.
  if (!st.ok() && !st.IsNotFound()) return st;
  data::ItemRecord first;
  first.ItemRemarksRecord = number;
  // Only the one field changes: the rest of record 1 is the reserved item "Received on
  // account", which other functions rename.
  st = data::EncodeField(&data::ItemRecord::ItemRemarksRecord, first, std::span<uint8_t>(bytes));
  if (!st.ok()) return st;
  st = file->Write(kHighestItemRecord, bytes);
  if (!st.ok()) return st;
  // Raised after the write has succeeded, so a failed write leaves the count in memory as it was.
  s.state.counts.ItemCount = number;
  return Status::Ok();
}

// With ItemCount 50 and target 53, records 51, 52 and 53 are written and `written` is 3. A stop
// after 52 returns 2 and leaves ItemCount at 50, so a later growth begins at 51 again and writes
// over both.
GrowthResult GrowItemFile(data::Session& s, int64_t target,
                          const std::function<bool()>& stopRequested) {
  GrowthResult result;
  platform::RecordFile* file = ItemFile(s);
  if (!file) {
    result.status = NoItemFile();
    return result;
  }
  if (target <= s.state.counts.ItemCount) return result;
  if (target > kLastItemNumber) {
    result.status = Status::Invalid("item number " + std::to_string(target) + " is too large");
    return result;
  }
  // The template is read once before the loop and the same bytes go to each new record.
  std::vector<uint8_t> blank;
  result.status = TemplateBytes(*file, &blank);
  if (!result.status.ok()) return result;
  for (int64_t n = s.state.counts.ItemCount + 1; n <= target; ++n) {
    result.status = file->Write(n, blank);
    if (!result.status.ok()) return result;
    ++result.written;
    // Also asked after the last record, so a stop at that point still leaves the highest number
    // unchanged. An empty function means that growth cannot be stopped.
    if (stopRequested && stopRequested()) {
      result.stopped = true;
      return result;
    }
  }
  result.status = RecordHighestItem(s, target);
  return result;
}

// Since ItemCount stays the same, repeated calls write the same record again and the file does not
// get longer with each one.
Status WriteBlankItemPastEnd(data::Session& s) {
  platform::RecordFile* file = ItemFile(s);
  if (!file) return NoItemFile();
  std::vector<uint8_t> blank;
  Status st = TemplateBytes(*file, &blank);
  if (!st.ok()) return st;
  return file->Write(s.state.counts.ItemCount + 1, blank);
}

// With MessageCount 10, links 2 to 10 count; 0, 1 and 11 do not.
bool HasRemarksRecord(const data::Session& s, const data::ItemRecord& item) {
  return item.ItemRemarksRecord >= 2 && item.ItemRemarksRecord <= s.state.counts.MessageCount;
}

Status ReadItemRemarks(data::Session& s, const data::ItemRecord& item, std::string* text) {
  // Cleared first, so that text of the item shown before does not remain when this one has no
  // remarks or the read fails.
  text->clear();
  if (!HasRemarksRecord(s, item)) return Status::Ok();
  platform::RecordFile* messages = s.File(data::kMessageChannel);
  if (!messages) return Status::Invalid("the message file is not open");
  data::MessageRecord line;
  Status st = data::ReadRecord(*messages, item.ItemRemarksRecord, &line);
  if (!st.ok() && !st.IsNotFound()) return st;
  *text = line.MsgText;
  return Status::Ok();
}

// Changes memory alone; the line itself is written by SaveItem. Each call takes a new number, so
// callers test HasRemarksRecord first to keep an existing line in use.
void AttachRemarksRecord(data::Session& s, data::ItemRecord* item) {
  ++s.state.counts.MessageCount;
  item->ItemRemarksRecord = s.state.counts.MessageCount;
}

Status SaveItem(data::Session& s, int64_t number, data::ItemRecord* item,
                const std::string& remarks) {
  // The item, its remarks line and the highest item number of record 1 go to the files
  // together or not at all.
  return data::Journaled(s, [&] { return WriteItemAndRemarks(s, number, item, remarks); });
}

}  // namespace kestrel::inventory

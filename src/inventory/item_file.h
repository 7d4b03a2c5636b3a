// The item file as the pricelist functions use it: channel 4 (PR1 or PR2), record number =
// item number.
//
//   record 1      "Received on account"; its ItemRemarksRecord is not a remarks link but
//                 HighestItemNumber, the highest item allocated through AllocateItems
//   records 1-18  reserved descriptions of transaction kinds (see item_file_create.h); never
//                 offered for editing
//   record 19     the blank template: every record the file grows by is a copy of it
//   records 20-   the real items; one whose description is blank is free and can be reused
//
// An item's remarks line is one NMESSAG record (channel 6) named by ItemRemarksRecord; a new
// line is appended at MessageCount + 1. ItemCount (the records the file held when it was
// opened, raised by growth and by saving an item past it) bounds every item prompt.
//
// These are operations without a screen: the dialogues of 4.1, 4.4 and 4.6, postings and
// invoicing call them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/item_record.h"
#include "data/session.h"
#include "inventory/item_file_create.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::inventory {

inline constexpr int64_t kHighestItemRecord = 1;  // record 1 keeps HighestItemNumber
inline constexpr int64_t kTemplateItem = 19;
// Item numbers are written into S4 fields (entries, HighestItemNumber); above 2^24 an S4 no
// longer holds every whole number, so no item prompt goes beyond this.
inline constexpr int64_t kLastItemNumber = 16777216;

// The open item file, or nullptr before the inventory question has been answered.
platform::RecordFile* ItemFile(data::Session& s);

// Reads item `number`; a record past the end of the file reads as blank (NotFound).
platform::Status ReadItem(data::Session& s, int64_t number, data::ItemRecord* item);
platform::Status WriteItem(data::Session& s, int64_t number, const data::ItemRecord& item);

// A free item: its description is blank.
bool IsFreeItem(const data::ItemRecord& item);

// HighestItemNumber as record 1 holds it.
int64_t HighestItemNumber(data::Session& s);
// Makes `number` the highest item: HighestItemNumber in record 1 (only that field of the record
// is rewritten) and ItemCount.
platform::Status RecordHighestItem(data::Session& s, int64_t number);

// Grows the file so that item `target` exists: item 19 is copied unchanged to every record from
// ItemCount + 1 to `target` in increasing order, `stopRequested` being asked after each one.
// When it says stop, the records written so far stay and neither HighestItemNumber nor
// ItemCount changes. A target not above ItemCount writes nothing.
struct GrowthResult {
  platform::Status status;
  bool stopped = false;
  int64_t written = 0;  // records copied
};
GrowthResult GrowItemFile(data::Session& s, int64_t target,
                          const std::function<bool()>& stopRequested);

// Writes item 19 as record ItemCount + 1, so that browsing can show one blank item past the
// end. ItemCount is not raised: the item only counts once it is saved.
platform::Status WriteBlankItemPastEnd(data::Session& s);

// True when the item has a remarks line: ItemRemarksRecord names an NMESSAG text record
// (2 to MessageCount; record 1 holds no text line). A link outside that range, as a damaged
// record may hold, counts as none, so nothing is ever written far beyond the end of NMESSAG.
bool HasRemarksRecord(const data::Session& s, const data::ItemRecord& item);
// The remarks text without trailing blanks; empty when the item has none.
platform::Status ReadItemRemarks(data::Session& s, const data::ItemRecord& item, std::string* text);
// Gives the item a new remarks line: MessageCount + 1, which MessageCount becomes.
void AttachRemarksRecord(data::Session& s, data::ItemRecord* item);

// Saves an item: the item record, then its remarks line when it has one. An item beyond
// ItemCount becomes the highest item (RecordHighestItem) and is read back into `item`.
platform::Status SaveItem(data::Session& s, int64_t number, data::ItemRecord* item,
                          const std::string& remarks);

}  // namespace kestrel::inventory

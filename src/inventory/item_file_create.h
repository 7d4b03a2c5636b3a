// Creating a company's item file: PR1 (with inventory data) or PR2, as profile element 17
// chooses, with the reserved records 1-20 that name the system's own transaction kinds.
//
//   item  description as created       item  description as created
//    1    "Received on account"          11   "Regular payment"
//    2    "Disbursement"                 12   "Prior balance"
//    3    "Check returned - NSF"         13   blank (shipping and handling)
//    4    "Check returned - CANCELLED"   14-18 blank
//    5    "Check returned - STOP PAYMENT" 19  blank: the template of every new item
//    6    "Check redeposited"            20   blank: the first real item
//    7    blank (time billing)
//    8    "Interest charge"
//    9    blank (regular payment)
//   10    "Invoice"
//
// Every number field is 0 (so record 1 starts with HighestItemNumber 0); PR1 records also get
// the reorder level "FFFF" (no reorder) and a blank volume year.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/item_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::inventory {

// Records 1 to kFirstRealItem of a new item file.
inline constexpr int64_t kFirstRealItem = 20;

// The description item record `item` (1-20) is created with; blank for the others.
std::string_view ReservedItemDescription(int item);

// An item as a new record holds it: blank description, numbers 0, no reorder level and no
// volume year.
data::ItemRecord BlankItem();

// Creates the item file of the form element 17 names and leaves it open on channel 4 with
// ItemCount set. A file that already holds records keeps them: only the records missing from
// 1 to 20 are written, so a repeated inventory question never blanks the items of a company.
platform::Status CreateItemFile(data::Session& s);

}  // namespace kestrel::inventory

// ACCOUNT: the detail entries of receivable, payable and employee accounts (58-byte records,
// channel 1). The entries of one account form a chain from the header's HdrFirstEntry to
// HdrLastEntry through EntNextEntry.
//
//   offset width code      field                meaning
//    0      6   rtext     EntAccountId         account ID code of the owning account
//    6      4   S4        EntHeaderRecord      ACCTHDR record of the owning account
//   10     12   num-text  EntAmount            amount in dollars
//   22      4   S4        EntBilledDate        MMDDYY the entry was billed; 999999 = not yet
//   26      4   S4        EntDate              entry date, MMDDYY
//   30      1   text      EntKind              entry kind character
//   31      4   S4        EntItemNumber        item record describing the entry; 10 = invoice;
//                                              0 = free-text description
//   35      4   S4        EntReference         check or invoice number; with item 0 the ADEMESS
//                                              record of the description
//   39      3   rtext     EntEmployeeInitials  employee initials; for items 1 and 2 the income
//                                              or expense account code
//   42      4   S4        EntHours             hours x 100
//   46      4   S4        EntNextEntry         next entry of the account; 0 = last
//   50      4   S4        EntEmployeeRecord    ACCTHDR record of the employee; 0 or -1 = none
//   54      4   S4        EntInvoiceRecord     position of the producing invoice in the
//                                              invoice file; 0 = none
//
// Record 1 is the control record: EntAmount holds the number of records in use (below 1
// counts as 1), EntNextEntry the number of account headers, and the format markers "***" in
// EntEmployeeInitials, "####" in EntHours and "%%%%" in EntInvoiceRecord (the characters
// themselves). Earlier releases wrote 50-byte records (up to EntNextEntry) and then 54-byte
// records (up to EntEmployeeRecord); the markers say which (see conversion.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kAccountBase[] = "ACCOUNT";
// The record number of the control record.
inline constexpr int64_t EntControlRecord = 1;
inline constexpr char kInitialsMarker[] = "***";
inline constexpr char kHoursMarker[] = "####";
inline constexpr char kInvoiceMarker[] = "%%%%";

struct EntryRecord {
  static constexpr int kRecordLength = 58;
  static constexpr int kOldestLength = 50;  // before EntEmployeeRecord
  static constexpr int kMiddleLength = 54;  // before EntInvoiceRecord
  static std::span<const Field<EntryRecord>> Fields();

  std::string EntAccountId;
  int64_t EntHeaderRecord = 0;
  double EntAmount = 0;
  int64_t EntBilledDate = 0;
  int64_t EntDate = 0;
  std::string EntKind;
  int64_t EntItemNumber = 0;
  int64_t EntReference = 0;
  std::string EntEmployeeInitials;
  MarkedNumber EntHours;
  int64_t EntNextEntry = 0;
  int64_t EntEmployeeRecord = 0;
  MarkedNumber EntInvoiceRecord;

  bool operator==(const EntryRecord&) const = default;
};

}  // namespace kestrel::data

// The journals pass (menu 9.1) as operations: which entries each of the four account journals
// takes and with what sign, the totals gathered while they are listed (receipts by income
// account, disbursements by expense account, production and receipts by employee, totals by
// item and by account), and the employee an amount is credited to.
//
// The later reports of the pass (cash flow, budget, productivity) are built from these totals,
// so they always cover the journals' date range. Everything is counted in whole cents; nothing
// here grows with the number of entries, only with the number of accounts, items and codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::reports {

enum class Journal { kReceivables = 0, kCashReceived = 1, kPayables = 2, kCashPaid = 3 };
inline constexpr int kJournalCount = 4;
inline constexpr Journal kJournals[kJournalCount] = {Journal::kReceivables, Journal::kCashReceived,
                                                     Journal::kPayables, Journal::kCashPaid};

// "RECEIVABLES", "CASH RECEIVED", "PAYABLES", "CASH PAID".
const char* JournalName(Journal journal);

// The name item record 1 carries while the journal is listed: "Received on account" for the
// receivable journals, "Paid on account" for the payable ones.
const char* OnAccountItemName(Journal journal);

// The amount the journal shows for the entry, or nothing when the journal does not take it
// (the date range is tested apart, by InRange):
//   RECEIVABLES    kind "1", item neither 1 nor 2            as stored
//   CASH RECEIVED  kind "2", item not 2; kind "1", item 1    negated
//   PAYABLES       kind "6", item not 2                      as stored
//   CASH PAID      kind "7", item not 2                      negated
//                  any entry with item 2                     as stored
// An entry of amount 0 is in no journal.
std::optional<double> JournalAmount(Journal journal, const data::EntryRecord& entry);
// The kind and item part of that rule: whether the journal takes entries of this kind and item
// (with an amount), and with the stored amount negated.
bool JournalTakes(Journal journal, std::string_view kind, int64_t item, bool* negated = nullptr);

// Both ends included; MMDDYY numbers compared as YYYYMMDD.
struct DateRange {
  int64_t fromKey = 0;
  int64_t toKey = 0;
  bool Contains(int64_t mmddyy) const;
};

// The income account a cash received entry is counted under: its initials field when that is
// a number 0-999 (and neither "***" nor marked as initials by an employee field of -1);
// otherwise 0, uncategorized income.
int64_t ReceiptIncomeAccount(const data::EntryRecord& entry);

// What the employee attribution needs of an account header.
struct HeaderFacts {
  int64_t employeeRecord = 0;  // HdrEmployeeRecord
  std::string employeeCode;    // HdrLedgerCode, trimmed: "***" names the employee by record
  int64_t lookupRecord = 0;    // HdrLookupRecord
};

inline constexpr int kInitialsPlaces = 50;
inline constexpr char kUnnamed[] = "UNNAMED";

// Totals of one pass. Employee slots: 1..H are account header records (H = headerCount),
// H+1..H+50 the places of the initials table, 0 the unattributed amounts.
struct JournalTotals {
  explicit JournalTotals(int64_t headerCount = 0, int64_t itemCount = 0);

  int64_t headerCount = 0;
  std::array<int64_t, 1000> receiptsByIncome{};
  std::array<int64_t, 1000> disbursementsByExpense{};
  std::vector<int64_t> production;  // by slot
  std::vector<int64_t> receipts;    // by slot
  std::array<std::string, kInitialsPlaces> initials{};
  // Of the journal being listed, cleared after its summaries.
  std::vector<int64_t> byItem;     // by item number; 0 = free-text descriptions
  std::vector<int64_t> byAccount;  // by header record
  int64_t journalTotal = 0;
  int64_t totalReceipts = 0;

  int64_t SlotCount() const { return headerCount + kInitialsPlaces + 1; }
  int64_t PlaceSlot(int place) const { return headerCount + place; }  // place 1..50
  // The place of a set of initials (upper-cased): the place already named so, else the first
  // free one, else place 50.
  int InitialsPlace(std::string_view initials);
  void ClearJournal();
};

// The slot credited with an entry of the receivable journals, in this order: initials in the
// entry (employee field -1, initials neither blank nor "***"); the entry's employee record;
// the header's responsible employee record; slot 0 when the header's employee code is "***";
// the header's code as initials; "UNNAMED". Records outside 1..H are no employee.
int64_t EmployeeSlot(JournalTotals& totals, const data::EntryRecord& entry,
                     const HeaderFacts* header);

// Adds one selected entry of `journal` (shown amount `amount`) to the totals.
void AddToTotals(JournalTotals& totals, Journal journal, const data::EntryRecord& entry,
                 double amount, const HeaderFacts* header);

// The facts of every account header (index 0 unused), read in one block scan.
platform::Status ReadHeaderFacts(data::Session& s, std::vector<HeaderFacts>* facts);

// The names of the items 0..ItemCount (trailing blanks removed; item 0 has none), read in one
// block scan.
platform::Status ReadItemNames(data::Session& s, std::vector<std::string>* names);

}  // namespace kestrel::reports

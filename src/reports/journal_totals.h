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
#include <unordered_map>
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

// What one journal gathered: totals by item number (0 = free-text descriptions) and by account
// header record, and the journal total.
struct JournalSums {
  std::vector<int64_t> byItem;
  std::vector<int64_t> byAccount;
  int64_t total = 0;
  void Clear();
};

// Totals of one pass. Employee slots: 1..H are account header records (H = headerCount),
// H+1..H+50 the places of the initials table, 0 the unattributed amounts.
struct JournalTotals {
  explicit JournalTotals(int64_t headerCount = 0, int64_t itemCount = 0);

  int64_t headerCount = 0;
  std::array<int64_t, 1000> receiptsByIncome{};
  std::array<int64_t, 1000> disbursementsByExpense{};
  std::vector<int64_t> production;  // by slot
  std::vector<int64_t> receipts;    // by slot
  // Read only; places are named through InitialsPlace and NameLastPlace.
  std::array<std::string, kInitialsPlaces> initials{};
  std::array<JournalSums, kJournalCount> journals;
  int64_t totalReceipts = 0;

  JournalSums& Of(Journal journal) { return journals[static_cast<size_t>(journal)]; }
  const JournalSums& Of(Journal journal) const { return journals[static_cast<size_t>(journal)]; }
  int64_t SlotCount() const { return headerCount + kInitialsPlaces + 1; }
  int64_t PlaceSlot(int place) const { return headerCount + place; }  // place 1..50
  // The place of a set of initials (upper-cased): the place already named so, else the first
  // free one, else place 50.
  int InitialsPlace(std::string_view initials);
  // Gives place 50 this name, whatever it held.
  void NameLastPlace(std::string_view name);

  // Receipts credited by initials wait here until SettleReceipts, which gives their initials
  // places in the order the receipts came, after every name the production took: the places
  // are then those of a CASH RECEIVED journal read after the whole RECEIVABLES journal, even
  // when one scan gathers both.
  void HoldReceipt(std::string_view initials, int64_t cents);
  void SettleReceipts();

 private:
  // InitialsPlace's answers: a name keeps its place once it has one (or place 50 once all are
  // taken), until NameLastPlace renames place 50.
  std::unordered_map<std::string, int> placeOf_;
  struct HeldReceipt {
    std::string initials;  // upper-cased
    int64_t cents = 0;
  };
  std::vector<HeldReceipt> held_;  // in the order the initials first came
  std::unordered_map<std::string, size_t> heldOf_;
};

// Who an amount of the receivable journals goes to: a slot (an account header record, or 0),
// or, when `initials` is not empty, the place of those initials.
struct Credit {
  int64_t slot = 0;
  std::string_view initials;
};

// The credit of an entry of the receivable journals, in this order: initials in the entry
// (employee field -1, initials neither blank nor "***"); the entry's employee record; the
// header's responsible employee record; slot 0 when the header's employee code is "***"; the
// header's code as initials; "UNNAMED". Records outside 1..headerCount are no employee. The
// initials point into `entry`, `header` or a constant.
Credit CreditOf(int64_t headerCount, const data::EntryRecord& entry, const HeaderFacts* header);
// The two halves of that order: what the entry itself says (nothing when it names nobody),
// and what its account's header says (all of an account's entries share it).
std::optional<Credit> EntryCredit(int64_t headerCount, const data::EntryRecord& entry);
Credit HeaderCredit(int64_t headerCount, const HeaderFacts* header);

// The slot of that credit, the initials given their place.
int64_t EmployeeSlot(JournalTotals& totals, const data::EntryRecord& entry,
                     const HeaderFacts* header);

// The journal that takes entries of this kind and item (entries of amount 0 aside), with the
// stored amount negated or not; nothing when no journal does. No entry is in two journals.
std::optional<Journal> JournalOf(std::string_view kind, int64_t item, bool* negated);

// Adds one selected entry of `journal` (shown amount `amount`) to the totals: to the journal's
// sums, the receipts by income account, and the production or (held, see HoldReceipt) the
// receipts of `credit`, the entry's CreditOf (used by the receivable journals only).
void AddToTotals(JournalTotals& totals, Journal journal, const data::EntryRecord& entry,
                 double amount, const Credit& credit);

// The facts of every account header (index 0 unused), read in one block scan.
platform::Status ReadHeaderFacts(data::Session& s, std::vector<HeaderFacts>* facts);

// The names of the items 0..ItemCount (trailing blanks removed; item 0 has none), read in one
// block scan.
platform::Status ReadItemNames(data::Session& s, std::vector<std::string>* names);

}  // namespace kestrel::reports

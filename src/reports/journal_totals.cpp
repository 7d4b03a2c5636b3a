/*
 * Sorts entries into the four journals, decides which employee an amount is credited to, and adds
 * it up in whole cents. JournalOf and JournalTakes choose the journal and sign, CreditOf looks
 * first at the entry and then at its account header, and AddToTotals posts the result. Production
 * credited by initials takes a place in the table at once, while such receipts are held.
 * SettleReceipts must therefore run before the receipts by slot are complete. The two readers at
 * the end load header facts and item names into vectors indexed by record number.
 */
#include "reports/journal_totals.h"

#include <functional>

#include "data/date_key.h"
#include "data/header_record.h"
#include "data/item_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "inventory/item_file.h"

namespace kestrel::reports {
namespace {

using platform::Status;

constexpr int64_t kOnAccountItem = 1;
constexpr int64_t kDisbursementItem = 2;
constexpr int64_t kNoEmployee = -1;  // an employee field of -1 marks the initials field as such
constexpr int64_t kHighestIncomeAccount = 999;

// A text of digits only, as a number; nothing for anything else (blank included).
std::optional<int64_t> DigitsOf(std::string_view text) {
  // The limit of nine characters keeps the sum far from overflow. Leading zeros are accepted, so
  // "012" gives 12.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The field without its blanks, without a copy: the totals look at every entry.
std::string_view Stripped(std::string_view text) {
  // The result is a view into the caller's text and lasts only as long as that text does.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

const char* JournalName(Journal journal) {
  switch (journal) {
    case Journal::kReceivables:
      return "RECEIVABLES";
    case Journal::kCashReceived:
      return "CASH RECEIVED";
    case Journal::kPayables:
      return "PAYABLES";
    case Journal::kCashPaid:
      return "CASH PAID";
  }
  return "";
}

const char* OnAccountItemName(Journal journal) {
  return journal == Journal::kReceivables || journal == Journal::kCashReceived
             ? "Received on account"
             : "Paid on account";
}

bool JournalTakes(Journal journal, std::string_view kind, int64_t item, bool* negated) {
  // Only the first character of the kind counts. An empty kind matches none of the kind tests but
  // can still reach CASH PAID through item 2.
  const char k = kind.empty() ? ' ' : kind[0];
  bool takes = false;
  bool negate = false;
  switch (journal) {
    case Journal::kReceivables:
      // Leaving out items 1 and 2 keeps the journals apart: item 1 of kind "1" belongs to CASH
      // RECEIVED, and item 2 of whatever kind to CASH PAID.
      takes = k == '1' && item != kOnAccountItem && item != kDisbursementItem;
      break;
    case Journal::kCashReceived:
      takes = (k == '2' && item != kDisbursementItem) || (k == '1' && item == kOnAccountItem);
      // A stored amount of -75.00 is shown as 75.00.
      negate = true;
      break;
    case Journal::kPayables:
      takes = k == '6' && item != kDisbursementItem;
      break;
    case Journal::kCashPaid:
      // Every disbursement item is paid cash, as stored; the payments on account are negated.
      takes = item == kDisbursementItem || k == '7';
      negate = item != kDisbursementItem;
      break;
  }
  // Written even when the journal does not take the entry, so it means something only together
  // with a true result.
  if (negated) *negated = negate;
  return takes;
}

std::optional<double> JournalAmount(Journal journal, const data::EntryRecord& entry) {
  bool negated = false;
  if (entry.EntAmount == 0 || !JournalTakes(journal, entry.EntKind, entry.EntItemNumber, &negated))
    return std::nullopt;
  return negated ? -entry.EntAmount : entry.EntAmount;
}

bool DateRange::Contains(int64_t mmddyy) const {
  // MMDDYY numbers do not sort by date: 123124 is larger than 10125 although it is the earlier
  // day. Both are compared as date keys instead.
  const int64_t key = data::DateKeyOfNumber(static_cast<double>(mmddyy));
  return key >= fromKey && key <= toKey;
}

int64_t ReceiptIncomeAccount(const data::EntryRecord& entry) {
  if (entry.EntEmployeeRecord == kNoEmployee) return 0;
  const std::string_view field = Stripped(entry.EntEmployeeInitials);
  if (field == data::kInitialsMarker) return 0;
  std::optional<int64_t> code = DigitsOf(field);
  // "412" gives 412, while "1000" and "JB" give 0, so the result can index the 1000 elements of
  // receiptsByIncome directly.
  return code && *code <= kHighestIncomeAccount ? *code : 0;
}

// Zeroes the elements but keeps the vectors' sizes, which AddToTotals uses as its bounds.
void JournalSums::Clear() {
  std::fill(byItem.begin(), byItem.end(), 0);
  std::fill(byAccount.begin(), byAccount.end(), 0);
  total = 0;
}

// The extra element makes room for slot 0: 200 headers give 251 slots, 0 to 250. The item and
// account sums are sized the same way, so record numbers index them without an offset.
JournalTotals::JournalTotals(int64_t headers, int64_t itemCount)
    : headerCount(headers),
      production(static_cast<size_t>(headers + kInitialsPlaces + 1)),
      receipts(static_cast<size_t>(headers + kInitialsPlaces + 1)) {
  for (JournalSums& sums : journals) {
    sums.byItem.resize(static_cast<size_t>(itemCount + 1));
    sums.byAccount.resize(static_cast<size_t>(headers + 1));
  }
}

int JournalTotals::InitialsPlace(std::string_view text) {
  std::string wanted = data::Upper(text);
  if (auto known = placeOf_.find(wanted); known != placeOf_.end()) return known->second;
  // Stands when the table is full and has no match, so further names share place 50.
  int found = kInitialsPlaces;
  for (int place = 1; place <= kInitialsPlaces; ++place) {
    std::string& name = initials[static_cast<size_t>(place - 1)];
    if (name == wanted) {
      found = place;
      break;
    }
    // Names fill the table from the front, so the first free place ends the search. Place 50 can
    // be named while earlier ones are free, and is then not reached.
    if (name.empty()) {
      name = wanted;
      found = place;
      break;
    }
  }
  placeOf_.emplace(std::move(wanted), found);
  return found;
}

void JournalTotals::NameLastPlace(std::string_view name) {
  initials[kInitialsPlaces - 1] = std::string(name);
  // The remembered answers may still lead the old name to place 50; clearing them makes the next
  // lookup search the table again.
  placeOf_.clear();
}

void JournalTotals::HoldReceipt(std::string_view text, int64_t cents) {
  std::string key = data::Upper(text);
  // The size of held_ is the index the new element will get if the key is new. Receipts of JB 100,
  // AK 50 and JB 25 leave two elements, JB 125 and AK 50.
  auto [at, added] = heldOf_.try_emplace(key, held_.size());
  if (added) held_.push_back({std::move(key), 0});
  held_[at->second].cents += cents;
}

void JournalTotals::SettleReceipts() {
  for (const HeldReceipt& held : held_)
    receipts[static_cast<size_t>(PlaceSlot(InitialsPlace(held.initials)))] += held.cents;
  // Both are emptied together because heldOf_ stores indexes into held_. A second call then adds
  // nothing.
  held_.clear();
  heldOf_.clear();
}

std::optional<Credit> EntryCredit(int64_t headerCount, const data::EntryRecord& entry) {
  const std::string_view initials = Stripped(entry.EntEmployeeInitials);
  // An employee field of -1 with blank or "***" initials also fails the range test below, so the
  // account header decides.
  if (entry.EntEmployeeRecord == kNoEmployee && !initials.empty() &&
      initials != data::kInitialsMarker)
    return Credit{0, initials};
  if (entry.EntEmployeeRecord > 0 && entry.EntEmployeeRecord <= headerCount)
    return Credit{entry.EntEmployeeRecord, {}};
  return std::nullopt;
}

Credit HeaderCredit(int64_t headerCount, const HeaderFacts* header) {
  // An entry without a header ends at UNNAMED, as does a header with neither a valid employee
  // record nor a code.
  if (header) {
    if (header->employeeRecord > 0 && header->employeeRecord <= headerCount)
      return {header->employeeRecord, {}};
    if (header->employeeCode == data::kInitialsMarker) return {0, {}};
    if (!header->employeeCode.empty()) return {0, header->employeeCode};
  }
  return {0, kUnnamed};
}

Credit CreditOf(int64_t headerCount, const data::EntryRecord& entry, const HeaderFacts* header) {
  if (std::optional<Credit> own = EntryCredit(headerCount, entry)) return *own;
  return HeaderCredit(headerCount, header);
}

// Gives initials their place at once, whereas AddToTotals holds those of receipts. Using it on a
// receipt before SettleReceipts can change the order in which places are taken.
int64_t EmployeeSlot(JournalTotals& totals, const data::EntryRecord& entry,
                     const HeaderFacts* header) {
  const Credit credit = CreditOf(totals.headerCount, entry, header);
  return credit.initials.empty() ? credit.slot
                                 : totals.PlaceSlot(totals.InitialsPlace(credit.initials));
}

std::optional<Journal> JournalOf(std::string_view kind, int64_t item, bool* negated) {
  for (Journal journal : kJournals)
    if (JournalTakes(journal, kind, item, negated)) return journal;
  return std::nullopt;
}

// Leaves totalReceipts and disbursementsByExpense untouched, although the cash flow statement
// reads both.
void AddToTotals(JournalTotals& totals, Journal journal, const data::EntryRecord& entry,
                 double amount, const Credit& credit) {
  const int64_t cents = data::CentsOf(amount);
  JournalSums& sums = totals.Of(journal);
  sums.total += cents;
  if (journal == Journal::kCashReceived)
    totals.receiptsByIncome[static_cast<size_t>(ReceiptIncomeAccount(entry))] += cents;
  if (journal == Journal::kReceivables) {
    const int64_t slot = credit.initials.empty()
                             ? credit.slot
                             : totals.PlaceSlot(totals.InitialsPlace(credit.initials));
    totals.production[static_cast<size_t>(slot)] += cents;
  } else if (journal == Journal::kCashReceived) {
    // An empty `initials` means the slot itself is the credit, slot 0 included, and it can be
    // posted straight away.
    if (credit.initials.empty())
      totals.receipts[static_cast<size_t>(credit.slot)] += cents;
    else
      totals.HoldReceipt(credit.initials, cents);
  }
  const int64_t item = entry.EntItemNumber;
  // An item number outside the table is still in the journal total, so the item sums can come to
  // less than it. The account sums below work the same way, and also pass over header record 0.
  if (item >= 0 && item < static_cast<int64_t>(sums.byItem.size()))
    sums.byItem[static_cast<size_t>(item)] += cents;
  const int64_t account = entry.EntHeaderRecord;
  if (account > 0 && account < static_cast<int64_t>(sums.byAccount.size()))
    sums.byAccount[static_cast<size_t>(account)] += cents;
}

Status ReadHeaderFacts(data::Session& s, std::vector<HeaderFacts>* facts) {
  const int64_t count = s.state.counts.AccountHeaderCount;
  // Sized before the early return, so a caller can index by header record even when no file is
  // open; HeaderCredit treats such default facts as UNNAMED.
  facts->assign(static_cast<size_t>(count + 1), HeaderFacts{});
  platform::RecordFile* file = s.File(data::kHeaderChannel);
  if (!file || count == 0) return Status::Ok();
  // Only these three fields are decoded, so the other members of `header` must not be relied on in
  // the loop.
  static const data::FieldSelection<data::HeaderRecord> kFacts(
      &data::HeaderRecord::HdrEmployeeRecord, &data::HeaderRecord::HdrLedgerCode,
      &data::HeaderRecord::HdrLookupRecord);
  data::RecordScan scan(*file, 1, count);
  data::HeaderRecord header;
  while (scan.Next()) {
    kFacts.Decode(scan.Bytes(), &header);
    HeaderFacts& f = (*facts)[static_cast<size_t>(scan.Number())];
    f.employeeRecord = header.HdrEmployeeRecord;
    f.employeeCode = data::Trim(header.HdrLedgerCode);
    f.lookupRecord = header.HdrLookupRecord;
  }
  return scan.status();
}

Status ReadItemNames(data::Session& s, std::vector<std::string>* names) {
  const int64_t count = s.state.counts.ItemCount;
  // The names are blank until the scan fills them, so each number from 0 to ItemCount can be
  // indexed even if the file is absent or the scan fails.
  names->assign(static_cast<size_t>(count + 1), std::string());
  platform::RecordFile* file = inventory::ItemFile(s);
  if (!file || count == 0) return Status::Ok();
  return data::ScanRecords<data::ItemRecord>(
      *file, 1, count, [&](int64_t n, const data::ItemRecord& item) {
        (*names)[static_cast<size_t>(n)] = data::TrimRight(item.ItemDescription);
        return true;
      });
}

}  // namespace kestrel::reports

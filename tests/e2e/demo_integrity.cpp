/*
 * Reads a company's data files back from disk and cross-checks them, recomputing what the files
 * store about each other. Run loads the account files whole into vectors indexed by record number,
 * since the checks follow links from one file to another, and stops if entries, headers, look-ups
 * or totals are too short. It then walks the entry chains, the name index and finally each ledger
 * account. Disagreements and counts go into one BooksSummary, which CheckBooks hands back.
 */
#include "e2e/demo_integrity.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "data/codec.h"
#include "data/date_key.h"
#include "data/money.h"
#include "data/records.h"
#include "data/text.h"
#include "ledger/ledger_records.h"
#include "ui/name_index.h"

namespace kestrel::testing {
namespace {

// Puts record n at records[n], so record numbers stored in the files serve directly as indexes and
// size() is one more than the records read. A file that does not open gives size 1 and a failed
// read ends the vector early; callers see either only through the size.
template <class T>
std::vector<T> ReadAll(platform::FileSystem& files, const std::string& name, int length) {
  std::unique_ptr<platform::RecordFile> file;
  std::vector<T> records(1);  // records[0] unused: record numbers start at 1
  if (!files.OpenRecordFile(name, length, &file).ok()) return records;
  const int64_t count = file->RecordCount();
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  for (int64_t n = 1; n <= count; ++n) {
    if (!file->Read(n, bytes).ok()) break;
    data::DecodeRecord<T>(bytes, &records.emplace_back());
  }
  return records;
}

class Checker {
 public:
  Checker(platform::FileSystem& files, BooksSummary* out) : files_(files), out_(*out) {}

  // Keeps the first 20 faults and drops the rest, since one broken link can set off many others.
  void Fault(const std::string& what) {
    if (out_.faults.size() < 20) out_.faults.push_back(what);
  }

  void Run(const std::vector<std::string>& ledgerCodes) {
    entries_ = ReadAll<data::EntryRecord>(files_, "ACCOUNT.001", data::EntryRecord::kRecordLength);
    headers_ =
        ReadAll<data::HeaderRecord>(files_, "ACCTHDR.001", data::HeaderRecord::kRecordLength);
    lookups_ = ReadAll<data::LookupRecord>(files_, "LOOKUP.001", data::LookupRecord::kRecordLength);
    descriptions_ = ReadAll<data::DescriptionRecord>(files_, "ADEMESS.001",
                                                     data::DescriptionRecord::kRecordLength);
    totals_ =
        ReadAll<data::BalanceRecord>(files_, "BALSHT.001", data::BalanceRecord::kRecordLength);
    // The sizes include the unused element 0, so this asks for record 1 of entries and headers,
    // four look-up records and two totals. The checks below index those without asking again.
    if (entries_.size() < 2 || headers_.size() < 2 || lookups_.size() < 5 || totals_.size() < 3) {
      Fault("a company file is missing or empty");
      return;
    }
    Accounts();
    Index();
    for (const std::string& code : ledgerCodes) Ledger(code);
  }

 private:
  // Record 1 of ACCOUNT is a control record: EntAmount holds the number of the last entry record
  // in use, EntNextEntry the number of headers.
  void Accounts() {
    const int64_t inUse = data::WholeNumberOf(entries_[1].EntAmount);
    const int64_t headerCount = static_cast<int64_t>(headers_.size()) - 1;
    // Records past the count are free: an undo of the last entry leaves it there emptied.
    if (inUse > static_cast<int64_t>(entries_.size()) - 1)
      Fault("ACCOUNT record 1 counts " + std::to_string(inUse) + " records in use");
    // With 50 in use out of 52 records, this looks at 51 and 52. The max keeps control record 1
    // out of the loop when the count is 0.
    for (size_t e = static_cast<size_t>(std::max<int64_t>(inUse, 1)) + 1; e < entries_.size(); ++e)
      if (entries_[e].EntHeaderRecord != 0 || entries_[e].EntAmount != 0)
        Fault("entry " + std::to_string(e) + " lies past the records in use");
    if (entries_[1].EntNextEntry != headerCount) Fault("ACCOUNT record 1 header count");
    int64_t totals[3] = {0, 0, 0};
    // Shared by all the accounts, so an entry reached from two chains is caught as well as a chain
    // that loops back on itself.
    std::vector<bool> seen(static_cast<size_t>(std::max<int64_t>(inUse, 1)) + 1, false);
    for (int64_t h = 1; h <= headerCount; ++h) {
      const data::HeaderRecord& header = headers_[static_cast<size_t>(h)];
      const int64_t link = header.HdrLookupRecord;
      // The link must hold in both directions. A header that fails is skipped whole, so its
      // entries are reported again below as belonging to no chain and its balance is absent from
      // the totals.
      if (link < 2 || link >= static_cast<int64_t>(lookups_.size()) ||
          lookups_[static_cast<size_t>(link)].LkpHeaderRecord != h) {
        Fault("header " + std::to_string(h) + " has no look-up entry of its own");
        continue;
      }
      const data::LookupRecord& name = lookups_[static_cast<size_t>(link)];
      const int kind = name.LkpKind == "1"   ? 0
                       : name.LkpKind == "2" ? 1
                       : name.LkpKind == "5" ? 2
                                             : -1;
      if (kind < 0) {
        Fault("header " + std::to_string(h) + " of kind '" + name.LkpKind + "'");
        continue;
      }
      ++out_.accounts[kind];
      // The sum starts from the carried balance: 25000 carried and one entry of -40.00 must give a
      // HdrBalance of 21000.
      int64_t cents = header.HdrCarriedBalance, last = 0, steps = 0;
      for (int64_t e = header.HdrFirstEntry; e != 0;
           e = entries_[static_cast<size_t>(e)].EntNextEntry) {
        // After a break, last and cents stay as the last good entry left them, so the two
        // comparisons after the loop may report the same damage again.
        if (e < 2 || e > inUse || seen[static_cast<size_t>(e)] || ++steps > inUse) {
          Fault("the chain of header " + std::to_string(h) + " breaks at " + std::to_string(e));
          break;
        }
        seen[static_cast<size_t>(e)] = true;
        const data::EntryRecord& entry = entries_[static_cast<size_t>(e)];
        if (entry.EntHeaderRecord != h ||
            data::Trim(entry.EntAccountId) != data::Trim(name.LkpAccountId))
          Fault("entry " + std::to_string(e) + " is in the chain of another account");
        Entry(e, entry);
        cents += data::CentsOf(entry.EntAmount);
        last = e;
      }
      out_.longestChain = std::max(out_.longestChain, steps);
      if (last != header.HdrLastEntry) Fault("header " + std::to_string(h) + " last entry");
      if (cents != header.HdrBalance)
        Fault("header " + std::to_string(h) + " balance " + std::to_string(header.HdrBalance) +
              " but its entries sum to " + std::to_string(cents));
      totals[kind] += header.HdrBalance;
    }
    for (size_t e = 2; e < seen.size(); ++e)
      if (!seen[e]) Fault("entry " + std::to_string(e) + " belongs to no chain");
    // BALSHT record 1 is compared with the sum for kind "1" and record 2 with that for kind "2".
    for (int record = 1; record <= 2; ++record) {
      const int64_t cached =
          data::WholeNumberOf(data::ParseNumber(totals_[static_cast<size_t>(record)].BalValue));
      if (cached != totals[record - 1])
        Fault("BALSHT record " + std::to_string(record) + " holds " + std::to_string(cached) +
              ", the balances sum to " + std::to_string(totals[record - 1]));
    }
  }

  // Counts one entry met on a chain walk; Accounts calls it once per entry, after marking it seen.
  void Entry(int64_t e, const data::EntryRecord& entry) {
    ++out_.entries;
    const int kind = entry.EntKind.empty() ? 0 : entry.EntKind[0] - '0';
    if (kind >= 0 && kind <= 9) ++out_.entriesByKind[kind];
    // Clamped to the array's 21 slots: item 57 counts in slot 20, a negative one in slot 0.
    ++out_.entriesByItem[std::min<int64_t>(20, std::max<int64_t>(0, entry.EntItemNumber))];
    const int64_t key = data::DateKeyOfNumber(static_cast<double>(entry.EntDate));
    // A firstDateKey of 0 means no entry has been counted yet, so the first key is taken whatever
    // it is.
    if (out_.firstDateKey == 0 || key < out_.firstDateKey) out_.firstDateKey = key;
    out_.lastDateKey = std::max(out_.lastDateKey, key);
    if (entry.EntItemNumber == 0 &&
        (entry.EntReference < 2 ||
         entry.EntReference >= static_cast<int64_t>(descriptions_.size())))
      Fault("entry " + std::to_string(e) + " names no description line");
  }

  // Checks the look-up side of the links that Accounts follows from the header side, and the order
  // of the names.
  void Index() {
    const int64_t count = static_cast<int64_t>(lookups_.size()) - 1;
    if (!ui::IsStartSentinel(lookups_[1]) || !ui::IsEndSentinel(lookups_.back()))
      Fault("the index lost a sentinel");
    if (lookups_[1].LkpHeaderRecord != count) Fault("look-up record 1 count");
    std::string previous;
    // Records 1 and count are the sentinels, so only those between them are names.
    for (int64_t n = 2; n < count; ++n) {
      const data::LookupRecord& r = lookups_[static_cast<size_t>(n)];
      if (ui::IsFreeSlot(r)) continue;
      std::string key = ui::UpperKey(r.LkpName);
      // Padding to one width makes names that differ only in trailing blanks compare equal. Equal
      // keys pass the test below; only a smaller one is a fault.
      key.resize(31, ' ');
      if (key < previous) Fault("the index is out of order at record " + std::to_string(n));
      previous = key;
      const int64_t h = r.LkpHeaderRecord;
      if (h < 1 || h >= static_cast<int64_t>(headers_.size()) ||
          headers_[static_cast<size_t>(h)].HdrLookupRecord != n)
        Fault("look-up record " + std::to_string(n) + " points at a header that does not");
    }
  }

  void Ledger(const std::string& code) {
    const std::string entriesName = "!" + code + ".001";
    // One file is read twice under two layouts: record 1 is the account's control record, the
    // entries start at record 2.
    auto control = ReadAll<ledger::LedgerControlRecord>(files_, entriesName,
                                                        ledger::LedgerControlRecord::kRecordLength);
    auto entries = ReadAll<ledger::LedgerEntryRecord>(files_, entriesName,
                                                      ledger::LedgerEntryRecord::kRecordLength);
    auto memos = ReadAll<ledger::LedgerMemoRecord>(files_, "%#" + code + ".001",
                                                   ledger::LedgerMemoRecord::kRecordLength);
    if (control.size() < 2) {
      Fault("ledger account " + code + " has no account record");
      return;
    }
    const int64_t next = control[1].GlNextFree;
    // The next free record may be one past the last record, which equals entries.size(); 2 means
    // there are no entries.
    if (next < 2 || next > static_cast<int64_t>(entries.size())) {
      Fault("ledger account " + code + " next free record " + std::to_string(next));
      return;
    }
    int64_t cents = 0, previousKey = 0, lowest = 0;
    std::set<int64_t> checks;
    for (int64_t n = 2; n < next; ++n) {
      const ledger::LedgerEntryRecord& r = entries[static_cast<size_t>(n)];
      ++out_.ledgerEntries;
      // Amounts are subtracted: -500.00 raises the balance by 50000 cents. As lowest starts at 0,
      // it stays 0 for an account that is never overdrawn.
      cents -= data::CentsOf(r.GlAmount);
      lowest = std::min(lowest, cents);
      const int64_t key = data::DateKey(r.GlDate);
      // Entries of the same day pass; a date whose key is 0 does not.
      if (key == 0 || key < previousKey)
        Fault(code + " entry " + std::to_string(n) + " is out of date order");
      previousKey = key;
      if (r.GlMemoRecord != 0 &&
          (r.GlMemoRecord < 2 || r.GlMemoRecord >= static_cast<int64_t>(memos.size())))
        Fault(code + " entry " + std::to_string(n) + " names a memo that is not there");
      const int64_t check = ledger::CheckNumberOf(r.GlCheckNumber);
      if (check > 0 && !checks.insert(check).second)
        Fault(code + " check " + std::to_string(check) + " written twice");
      // The payee must be exactly "Deposit" and the reference not blank, so a payee of "Opening
      // deposit" is not counted.
      if (data::Trim(r.GlPayee) == "Deposit" && !data::Trim(r.GlReference).empty())
        ++out_.ledgerDeposits;
      if (check > 0 && r.GlHeaderRecord > 0) ++out_.ledgerChecksToAccounts;
    }
    // An account that returned early above adds no element here.
    out_.ledgerLowest.push_back(lowest);
    if (cents != control[1].GlBalance)
      Fault(code + " balance " + std::to_string(control[1].GlBalance) + " but its entries give " +
            std::to_string(cents));
  }

  platform::FileSystem& files_;
  BooksSummary& out_;
  std::vector<data::EntryRecord> entries_;
  std::vector<data::HeaderRecord> headers_;
  std::vector<data::LookupRecord> lookups_;
  std::vector<data::DescriptionRecord> descriptions_;
  std::vector<data::BalanceRecord> totals_;
};

}  // namespace

BooksSummary CheckBooks(platform::FileSystem& files, const std::vector<std::string>& ledgerCodes) {
  BooksSummary summary;
  Checker(files, &summary).Run(ledgerCodes);
  return summary;
}

}  // namespace kestrel::testing

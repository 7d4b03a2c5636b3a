/*
 * Builds a small set of company files inside a TestSession and reads them back for the tests to
 * compare. The constructor fills the profile, opens the files, creates the item file and writes
 * the chart; after that a test adds accounts, ledgers and items as it needs them. An account is a
 * header record and a look-up record that point at each other, and names_ is the list from which
 * the whole index is rewritten on each addition. Record counts live in the session state beside
 * the files, so code that writes headers, look-ups or the chart directly also sets the matching
 * count.
 */
#include "accounts/posting_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/company_files.h"
#include "data/record_codec.h"
#include "data/standard_chart.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"
#include "ui/name_index.h"

namespace kestrel::accounts::test {

// Open must come before the chart is written, since the chart's channel is dereferenced here. The
// checks are EXPECT because a constructor cannot use ASSERT, which returns from the function.
PostingCompany::PostingCompany(kestrel::testing::TestSession& t) : t_(t) {
  SetUpProfile(t_.State().profile);
  Open(t_.Session());
  EXPECT_TRUE(inventory::CreateItemFile(t_.Session()).ok());
  // The standard chart, so that income and expense codes are defined.
  platform::RecordFile& chart = *t_.Session().File(data::kLedgerChartChannel);
  // The code doubles as the record number, so code 1 lands in record 1 and there is no record 0.
  for (int code = 1; code <= data::kStandardChartRecords; ++code) {
    data::LedgerAccountRecord r;
    r.LedDescription = std::string(data::StandardChartDescription(code));
    EXPECT_TRUE(data::WriteRecord(chart, code, r).ok());
  }
  // WriteRecord is given only the file, not the session, so the count is set by hand.
  t_.State().counts.LedgerAccountCount = data::kStandardChartRecords;
}

// A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
void PostingCompany::AddLedger(const std::string& code, const std::string& description) {
  ledger::LedgerAccount account;
  ASSERT_TRUE(ledger::OpenLedgerFiles(t_.Session(), code, &account).ok());
  ASSERT_TRUE(ledger::CreateLedgerAccount(account).ok());
  ASSERT_TRUE(ledger::RegisterLedgerAccount(t_.Session(), account, description).ok());
  ledger::CloseLedgerAccount(account);
}

// Opens the ledger without creating or registering it, so AddLedger comes first for a new code.
// The amount goes in with the sign the caller gives.
void PostingCompany::PostLedger(const std::string& code, double amount, const std::string& date,
                                const std::string& check, const std::string& payee) {
  ledger::LedgerAccount account;
  ASSERT_TRUE(ledger::OpenLedgerFiles(t_.Session(), code, &account).ok());
  ledger::LedgerEntry e;
  e.amount = amount;
  e.date = date;
  e.checkNumber = check;
  e.payee = payee;
  // A check number is what makes the entry a check; the default "" posts an ordinary one.
  e.isCheck = !check.empty();
  ASSERT_TRUE(ledger::WriteLedgerEntry(account, e).ok());
  ledger::CloseLedgerAccount(account);
}

// Closes every channel and opens just the account file again. Readers such as Header and Total
// dereference other channels, so those have to be opened again before they are used.
void PostingCompany::ReadyForMenu() {
  data::Session& s = t_.Session();
  s.CloseAll();
  ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
  s.state.SystemStarted = true;
  s.state.StepCode = 0;
}

// Elements not assigned here keep whatever the profile already holds.
void PostingCompany::SetUpProfile(data::Profile& p) {
  p[0] = "KESTREL TEST COMPANY";
  p[5] = "N";
  p[6] = "C";
  p[9] = "11";
  p[14] = "CHECK";
  p[15] = "PAY";
  p[17] = "N";
  p[41] = "N";
  p[62] = "D";
  p[68] = "N";
  p[75] = "A";
  p[76] = "06-15-1995";
  p[77] = "N";
}

void PostingCompany::Open(data::Session& s) {
  ASSERT_TRUE(data::OpenCompanyFiles(s).ok());
  ASSERT_TRUE(data::ComputeFileCounts(s).ok());
}

// Headers are numbered from the session's count: with 5 present the new one is record 6. The count
// has to be raised after the write, or the next account would overwrite this header.
int64_t PostingCompany::AddAccount(const AccountSetup& setup) {
  data::Session& s = t_.Session();
  const int64_t header = s.state.counts.AccountHeaderCount + 1;
  data::HeaderRecord h;
  h.HdrAddress1 = setup.name + " street";
  h.HdrLedgerCode = "***";
  h.HdrNextYear = 9999;
  h.HdrNextMonth = 99;
  h.HdrNextDay = 99;
  h.HdrBalance = setup.balanceCents;
  h.HdrCarriedBalance = setup.balanceCents;
  h.HdrRatePercent = setup.ratePercent;
  h.HdrCreditLimit = setup.creditLimitCents;
  h.HdrEmployeeRecord = setup.employee;
  EXPECT_TRUE(data::WriteRecord(*s.File(data::kHeaderChannel), header, h).ok());
  s.state.counts.AccountHeaderCount = header;
  // The upper-case key is used for sorting only; the index record gets the name as the test
  // spelled it.
  names_.push_back({ui::UpperKey(setup.name), setup.name, setup.kind, setup.id, header});
  RewriteIndex();
  return header;
}

int64_t PostingCompany::AddAccount(const std::string& kind, const std::string& name,
                                   const std::string& id, int64_t balanceCents) {
  AccountSetup setup;
  setup.kind = kind;
  setup.name = name;
  setup.id = id;
  setup.balanceCents = balanceCents;
  return AddAccount(setup);
}

// With two names the file becomes start in record 1, names in 2 and 3, and end in 4; the start
// record and LookupCount then both hold 4.
void PostingCompany::RewriteIndex() {
  data::Session& s = t_.Session();
  std::sort(names_.begin(), names_.end(),
            [](const Named& a, const Named& b) { return a.key < b.key; });
  platform::RecordFile& lookup = *s.File(data::kLookupChannel);
  ASSERT_TRUE(lookup.Truncate(0).ok());
  int64_t n = 1;
  data::LookupRecord start = data::NewLookupRecord(1);
  ASSERT_TRUE(data::WriteRecord(lookup, n++, start).ok());
  for (const Named& named : names_) {
    data::LookupRecord r;
    r.LkpKind = named.kind;
    r.LkpName = named.name;
    r.LkpSplit = " 0";
    r.LkpAccountId = named.id;
    r.LkpHeaderRecord = named.header;
    ASSERT_TRUE(data::WriteRecord(lookup, n, r).ok());
    // A new name can shift those after it, say from record 2 to 3, so every header gets its
    // look-up number again. Reading the header first preserves its balance and other fields.
    data::HeaderRecord h;
    ASSERT_TRUE(data::ReadRecord(*s.File(data::kHeaderChannel), named.header, &h).ok());
    h.HdrLookupRecord = n;
    ASSERT_TRUE(data::WriteRecord(*s.File(data::kHeaderChannel), named.header, h).ok());
    ++n;
  }
  data::LookupRecord end = data::NewLookupRecord(data::kNewLookupRecords);
  ASSERT_TRUE(data::WriteRecord(lookup, n, end).ok());
  // The end record's number is known only now, so the start record is written a second time.
  start.LkpHeaderRecord = n;
  ASSERT_TRUE(data::WriteRecord(lookup, 1, start).ok());
  s.state.counts.LookupCount = n;
}

// The file grows only when the number lies beyond ItemCount. The item is read before it is
// changed, so fields other than description and price survive.
void PostingCompany::NameItem(int64_t number, const std::string& name, double priceA) {
  data::Session& s = t_.Session();
  if (number > s.state.counts.ItemCount) {
    inventory::GrowthResult grown = inventory::GrowItemFile(s, number, [] { return false; });
    ASSERT_TRUE(grown.status.ok());
    ASSERT_TRUE(inventory::RecordHighestItem(s, number).ok());
  }
  data::ItemRecord item;
  ASSERT_TRUE(inventory::ReadItem(s, number, &item).ok());
  item.ItemDescription = name;
  item.ItemPriceA = priceA;
  ASSERT_TRUE(inventory::WriteItem(s, number, item).ok());
}

// A failed read marks the test failed and still returns a record, as ASSERT cannot be used in a
// function that returns a value.
data::EntryRecord PostingCompany::Entry(int64_t n) {
  data::EntryRecord r;
  EXPECT_TRUE(data::ReadRecord(*t_.Session().File(data::kAccountChannel), n, &r).ok());
  return r;
}

data::HeaderRecord PostingCompany::Header(int64_t n) {
  data::HeaderRecord r;
  EXPECT_TRUE(data::ReadRecord(*t_.Session().File(data::kHeaderChannel), n, &r).ok());
  return r;
}

data::DescriptionRecord PostingCompany::Description(int64_t n) {
  data::DescriptionRecord r;
  EXPECT_TRUE(data::ReadRecord(*t_.Session().File(data::kDescriptionChannel), n, &r).ok());
  return r;
}

int64_t PostingCompany::Total(int record) {
  data::BalanceRecord r;
  EXPECT_TRUE(data::ReadRecord(*t_.Session().File(data::kBalanceChannel), record, &r).ok());
  return data::BalanceCents(r);
}

// Records count from 1: record 3 of length 100 at offset 4 starts at byte 204. A range running
// past the end yields "<missing>" instead of reading beyond the buffer.
std::string PostingCompany::Bytes(const std::string& file, int recordLength, int64_t n, int offset,
                                  int width) {
  std::vector<uint8_t> bytes = t_.FileBytes(file);
  size_t at = static_cast<size_t>((n - 1) * recordLength + offset);
  if (at + static_cast<size_t>(width) > bytes.size()) return "<missing>";
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
}

// Whole records only: 250 bytes at length 100 give 2.
int64_t PostingCompany::Records(const std::string& file, int recordLength) {
  return static_cast<int64_t>(t_.FileBytes(file).size()) / recordLength;
}

// "12" and 47 give four spaces and then "12-47". An empty ID becomes six spaces, and one longer
// than six is kept whole.
std::string AccountNumberText(const std::string& id, int64_t header) {
  std::string text = id;
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text + "-" + std::to_string(header);
}

}  // namespace kestrel::accounts::test

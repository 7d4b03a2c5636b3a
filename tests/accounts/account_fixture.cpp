/*
 * Builds a small company in the test session's files and reads its records back for the tests. The
 * constructor fills the profile and the menu choice, opens the company files and then creates the
 * item file. AddAccount must come before AddEntries, which reads the account's header from the
 * file to find the end of its chain. AddAccount, AddEntries and AddDescription raise the counts in
 * State() along with the files, so that code run later sees the new records.
 */
#include "accounts/account_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/company_files.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "ui/name_index.h"

namespace kestrel::accounts::account_test {

AccountCompany::AccountCompany(kestrel::testing::TestSession& t, const std::string& menuGroup,
                               const std::string& menuItem)
    : t_(t) {
  data::Profile& p = t.State().profile;
  p[0] = "KESTREL TEST COMPANY";
  p[1] = "1 HARBOUR ROAD";
  p[2] = "PORTSMOUTH";
  p[5] = "N";
  p[6] = "C";
  p[9] = "11";
  p[13] = "Thank you for your business";
  p[17] = "N";
  // "D" leaves window keys unchanged, as TranslateWindowKey remaps them for "S" only.
  p[62] = "D";
  p[64] = "Y";
  p[65] = "N";
  p[75] = "A";
  p[76] = "06-15-1995";
  p[77] = "N";
  t.State().MenuGroup = menuGroup;
  t.State().MenuItem = menuItem;
  t.Platform().keyboard.SetDiscardKeepsScript(true);
  Open();
  // EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used in a
  // constructor; the methods here that return a value have the same limit.
  EXPECT_TRUE(inventory::CreateItemFile(S()).ok());
}

void AccountCompany::Open() {
  ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
  ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
}

data::LookupRecord AccountCompany::Entry(const std::string& kind, const std::string& name,
                                         int64_t header, const std::string& id,
                                         const std::string& split) {
  data::LookupRecord r;
  r.LkpKind = kind;
  r.LkpName = name;
  r.LkpSplit = split;
  r.LkpAccountId = id;
  r.LkpHeaderRecord = header;
  return r;
}

void AccountCompany::WriteIndex(const std::vector<data::LookupRecord>& records) {
  platform::RecordFile& file = *S().File(data::kLookupChannel);
  // Emptied first, because a shorter index would leave old records behind its end sentinel.
  ASSERT_TRUE(file.Truncate(0).ok());
  int64_t n = 1;
  data::LookupRecord start = data::NewLookupRecord(1);
  // The start sentinel holds the number of the end sentinel. Two accounts with their free slots
  // make four records, 2 to 5, so the end sentinel is 6, and LookupCount below becomes 6 too.
  start.LkpHeaderRecord = static_cast<int64_t>(records.size()) + 2;
  ASSERT_TRUE(data::WriteRecord(file, n++, start).ok());
  for (const data::LookupRecord& r : records) ASSERT_TRUE(data::WriteRecord(file, n++, r).ok());
  ASSERT_TRUE(data::WriteRecord(file, n, data::NewLookupRecord(data::kNewLookupRecords)).ok());
  State().counts.LookupCount = n;
}

data::HeaderRecord AccountCompany::NewHeader() {
  data::HeaderRecord h;
  h.HdrLedgerCode = "***";
  h.HdrNextYear = 9999;
  h.HdrNextMonth = 99;
  h.HdrNextDay = 99;
  return h;
}

int64_t AccountCompany::AddAccount(const std::string& kind, const std::string& indexName,
                                   data::HeaderRecord header, const std::string& id, int split) {
  const int64_t record = State().counts.AccountHeaderCount + 1;
  names_.push_back({kind, indexName, id, split, record});
  std::vector<Named> sorted = names_;
  // Stable, so accounts whose names match in upper case stay in the order they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Named& a, const Named& b) {
    return ui::UpperKey(a.name) < ui::UpperKey(b.name);
  });
  std::vector<data::LookupRecord> records;
  for (const Named& n : sorted) {
    records.push_back(Entry(n.kind, n.name, n.header, n.id,
                            std::string(n.split < 10 ? " " : "") + std::to_string(n.split)));
    records.push_back(ui::FreeSlotRecord());
  }
  WriteIndex(records);
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Every header is rewritten, because a new name may shift the others: the new one comes from
    // the argument, the rest from the file so that their entries and balances are kept. With
    // Walker first and Adams added, Adams takes index record 2 and Walker moves from 2 to 4, one
    // free slot after each.
    data::HeaderRecord h = sorted[i].header == record ? header : Header(sorted[i].header);
    h.HdrLookupRecord = 2 + 2 * static_cast<int64_t>(i);
    WriteHeader(sorted[i].header, h);
  }
  State().counts.AccountHeaderCount = record;
  return record;
}

std::vector<int64_t> AccountCompany::AddEntries(int64_t header,
                                                const std::vector<EntrySpec>& entries) {
  platform::RecordFile& file = *S().File(data::kAccountChannel);
  data::HeaderRecord h = Header(header);
  data::EntryRecord control;
  EXPECT_TRUE(data::ReadRecord(file, 1, &control).ok());
  // Control record 1 holds in EntAmount the last record in use. The floor of 1 keeps the first
  // entry off the control record: two entries in a new file go to 2 and 3.
  int64_t inUse = std::max<int64_t>(1, static_cast<int64_t>(control.EntAmount));
  std::vector<int64_t> written;
  for (const EntrySpec& wanted : entries) {
    const int64_t n = ++inUse;
    data::EntryRecord e;
    e.EntHeaderRecord = header;
    e.EntAmount = wanted.amount;
    e.EntBilledDate = wanted.billed;
    e.EntDate = wanted.date;
    e.EntKind = wanted.amount < 0 ? "2" : "1";
    e.EntItemNumber = wanted.item;
    e.EntReference = wanted.reference;
    e.EntEmployeeInitials = "***";
    EXPECT_TRUE(data::WriteRecord(file, n, e).ok());
    // Links through the file: the previous entry, perhaps written in the round before, is read
    // back and pointed at this one. This must happen before HdrLastEntry moves on to n, or the
    // entry would link to itself.
    if (h.HdrLastEntry > 0) {
      data::EntryRecord last = EntryAt(h.HdrLastEntry);
      last.EntNextEntry = n;
      EXPECT_TRUE(data::WriteRecord(file, h.HdrLastEntry, last).ok());
    }
    if (h.HdrFirstEntry == 0) h.HdrFirstEntry = n;
    h.HdrLastEntry = n;
    written.push_back(n);
  }
  control.EntAmount = static_cast<double>(inUse);
  EXPECT_TRUE(data::WriteRecord(file, 1, control).ok());
  State().counts.EntryCountInUse = inUse;
  WriteHeader(header, h);
  return written;
}

int64_t AccountCompany::AddDescription(const std::vector<std::string>& lines) {
  platform::RecordFile& file = *S().File(data::kDescriptionChannel);
  // A reference, so each ++count below also moves the count in the session's state.
  int64_t& count = State().counts.DescriptionCount;
  const int64_t first = count + 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    data::DescriptionRecord d;
    d.DescText = lines[i];
    // Three lines get "1", "1", "0"; the "0" keeps the next description out of this one.
    d.DescContinued = i + 1 < lines.size() ? "1" : "0";
    EXPECT_TRUE(data::WriteRecord(file, ++count, d).ok());
  }
  data::DescriptionRecord head;
  EXPECT_TRUE(data::SetDescriptionCount(&head, count).ok());
  EXPECT_TRUE(data::WriteRecord(file, 1, head).ok());
  return first;
}

void AccountCompany::NameItem(int64_t number, const std::string& name) {
  data::ItemRecord item;
  ASSERT_TRUE(inventory::ReadItem(S(), number, &item).ok());
  item.ItemDescription = name;
  ASSERT_TRUE(inventory::WriteItem(S(), number, item).ok());
}

data::HeaderRecord AccountCompany::Header(int64_t n) {
  data::HeaderRecord h;
  // A failed read raises no test failure here, so callers must check the fields they rely on.
  data::ReadRecord(*S().File(data::kHeaderChannel), n, &h).IgnoreError();
  return h;
}

void AccountCompany::WriteHeader(int64_t n, const data::HeaderRecord& header) {
  ASSERT_TRUE(data::WriteRecord(*S().File(data::kHeaderChannel), n, header).ok());
}

data::LookupRecord AccountCompany::Lookup(int64_t n) {
  data::LookupRecord r;
  data::ReadRecord(*S().File(data::kLookupChannel), n, &r).IgnoreError();
  return r;
}

std::vector<data::LookupRecord> AccountCompany::LookupRecords() {
  std::vector<data::LookupRecord> records;
  platform::RecordFile& file = *S().File(data::kLookupChannel);
  for (int64_t n = 1; n <= file.RecordCount(); ++n) records.push_back(Lookup(n));
  return records;
}

data::EntryRecord AccountCompany::EntryAt(int64_t n) {
  data::EntryRecord e;
  data::ReadRecord(*S().File(data::kAccountChannel), n, &e).IgnoreError();
  return e;
}

std::string AccountCompany::Message(int64_t n) {
  data::MessageRecord m;
  data::ReadRecord(*S().File(data::kMessageChannel), n, &m).IgnoreError();
  return m.MsgText;
}

int64_t AccountCompany::FileRecords(const std::string& hostName, int recordLength) {
  return static_cast<int64_t>(t_.FileBytes(hostName).size()) / recordLength;
}

std::string ScreenText(const kestrel::testing::TestSession& t, int row, int col, int width) {
  // Columns count from 1 and substr from 0; a column beyond the row's end would make substr throw.
  return t.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
}

}  // namespace kestrel::accounts::account_test

// A small company for the account header, display and form tests: a set-up profile, the
// company files opened as a step opens them, the reserved item file, and accounts, index
// records and entries written with the codec, so that each test states what it starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/session.h"
#include "support/harness.h"

namespace kestrel::accounts::account_test {

// One entry of an account's chain.
struct EntrySpec {
  double amount = 0;
  int64_t date = 60195;     // MMDDYY
  int64_t billed = 999999;  // not billed
  int64_t item = 11;        // "Regular payment"
  int64_t reference = 0;    // check or invoice number; ADEMESS record for item 0
};

class AccountCompany {
 public:
  explicit AccountCompany(kestrel::testing::TestSession& t, const std::string& menuGroup = "2",
                          const std::string& menuItem = "3");

  data::Session& S() { return t_.Session(); }
  data::RunState& State() { return t_.State(); }

  // OpenCompanyFiles and ComputeFileCounts, as every step starts.
  void Open();

  // Replaces LOOKUP by the start sentinel, `records` from record 2 on and the end sentinel.
  void WriteIndex(const std::vector<data::LookupRecord>& records);
  static data::LookupRecord Entry(const std::string& kind, const std::string& name, int64_t header,
                                  const std::string& id = "", const std::string& split = " 0");

  // An account of look-up kind `kind` ("1", "2", "5") whose index form is `indexName`: the
  // header is written at the next record, and the index is rewritten with every account so
  // far in name order, each followed by a free slot. Returns the header record.
  int64_t AddAccount(const std::string& kind, const std::string& indexName,
                     data::HeaderRecord header = NewHeader(), const std::string& id = "",
                     int split = 0);
  // A header as a new account holds it.
  static data::HeaderRecord NewHeader();

  // Appends the entries to ACCOUNT and links them after the account's last entry; the header
  // balance is left as it was (tests of the recomputation set it themselves).
  std::vector<int64_t> AddEntries(int64_t header, const std::vector<EntrySpec>& entries);
  // Writes free-text description lines to ADEMESS (continuation flags "1" but on the last);
  // returns the first record.
  int64_t AddDescription(const std::vector<std::string>& lines);
  // Names item `number` (an existing item of the file).
  void NameItem(int64_t number, const std::string& name);

  data::HeaderRecord Header(int64_t n);
  void WriteHeader(int64_t n, const data::HeaderRecord& header);
  data::LookupRecord Lookup(int64_t n);
  std::vector<data::LookupRecord> LookupRecords();
  data::EntryRecord EntryAt(int64_t n);
  std::string Message(int64_t n);
  int64_t FileRecords(const std::string& hostName, int recordLength);

 private:
  struct Named {
    std::string kind, name, id;
    int split;
    int64_t header;
  };
  kestrel::testing::TestSession& t_;
  std::vector<Named> names_;
};

// The text of screen row `row` from column `col`, `width` characters.
std::string ScreenText(const kestrel::testing::TestSession& t, int row, int col, int width);

}  // namespace kestrel::accounts::account_test

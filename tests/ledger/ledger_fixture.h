// A company for the ledger tests: its files opened as a step opens them, today 06-15-1995, and
// helpers that open ledger accounts through the operations and read the bytes of their files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/record_codec.h"
#include "data/records.h"
#include "data/text.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"
#include "support/harness.h"

namespace kestrel::ledger::testing {

class LedgerCompany {
 public:
  LedgerCompany() {
    data::RunState& state = t.State();
    state.profile[0] = "ACME HARDWARE";
    state.profile[9] = "11";
    state.profile[76] = "06-15-1995";
    state.MenuGroup = "1";
    state.MenuItem = "1";
    Reopen();
  }

  // Opens the company's files again and recounts, as the next step would.
  void Reopen() {
    ASSERT_TRUE(data::OpenCompanyFiles(t.Session()).ok());
    ASSERT_TRUE(data::ComputeFileCounts(t.Session()).ok());
  }

  // Opens `code` through the operations, creating its account record when it is new.
  void Open(const std::string& code, LedgerAccount* account) {
    platform::Status s = OpenLedgerFiles(t.Session(), code, account);
    ASSERT_TRUE(s.ok()) << s.ToString();
    if (account->IsNew()) {
      ASSERT_TRUE(CreateLedgerAccount(*account).ok());
    }
  }

  // Writes a dated entry; returns its record.
  int64_t Post(LedgerAccount& account, double amount, const std::string& date,
               const std::string& check = "", const std::string& payee = "",
               const std::string& memo = "") {
    LedgerEntry e;
    e.amount = amount;
    e.date = date;
    e.checkNumber = check;
    e.payee = payee;
    e.memo = memo;
    e.isCheck = !check.empty();
    int64_t record = 0;
    platform::Status s = WriteLedgerEntry(account, e, &record);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return record;
  }

  // Registers `code` in BALSHT as the given 12 characters of the code field.
  void PutBalanceLine(int64_t record, const std::string& description, const std::string& field) {
    data::BalanceRecord r;
    r.BalDescription = description;
    r.BalValue = field;
    ASSERT_TRUE(data::WriteRecord(*t.Session().File(data::kBalanceChannel), record, r).ok());
  }

  // Whether the program directory holds a file of that name.
  bool OnDisk(const std::string& name) const { return std::filesystem::exists(t.HostPath(name)); }

  // Bytes offset..offset+width of record n (1-based) of a file with `length`-byte records.
  std::string Field(const std::string& file, int64_t n, int offset, int width,
                    int length = LedgerEntryRecord::kRecordLength) const {
    std::vector<uint8_t> bytes = t.FileBytes(file);
    size_t from = static_cast<size_t>(n - 1) * length + offset;
    if (from + width > bytes.size()) return "<beyond the end>";
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(from + width));
  }
  int64_t Records(const std::string& file, int length = LedgerEntryRecord::kRecordLength) const {
    return static_cast<int64_t>(t.FileBytes(file).size()) / length;
  }

  // The entries of an account file as "date check payee" texts, records 2 .. next free - 1.
  std::vector<std::string> Order(const std::string& file) const {
    std::vector<std::string> out;
    int64_t nextFree = NextFree(file);
    for (int64_t n = 2; n < nextFree; ++n) {
      std::string line;
      for (const std::string& part :
           {Trim(Field(file, n, 10, 8)), Trim(Field(file, n, 18, 6)), Trim(Field(file, n, 24, 30))})
        if (!part.empty()) line += (line.empty() ? "" : " ") + part;
      out.push_back(line);
    }
    return out;
  }
  // Record 1's next free record, read with the S4 decoder.
  int64_t NextFree(const std::string& file) const {
    std::vector<uint8_t> bytes = t.FileBytes(file);
    if (bytes.size() < 76) return 0;
    return static_cast<int64_t>(data::DecodeS4(std::span<const uint8_t>(bytes).subspan(68, 4)));
  }

  static std::string Trim(const std::string& s) { return data::Trim(s); }

  kestrel::testing::TestSession t;
};

}  // namespace kestrel::ledger::testing

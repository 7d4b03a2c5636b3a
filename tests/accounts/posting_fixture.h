// A small company for the posting tests: a set-up profile, the company files opened as a step
// opens them, the reserved item file, and accounts written with the codec (header and look-up
// record, the index kept in name order), so that a test states exactly what it starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/session.h"
#include "support/harness.h"

namespace kestrel::accounts::test {

struct AccountSetup {
  std::string kind = "1";  // look-up kind: "1" receivable, "2" payable, "5" employee
  std::string id;          // ID code, "" for none
  std::string name;
  int64_t balanceCents = 0;  // HdrBalance and HdrCarriedBalance (no entries)
  double ratePercent = 0;
  int64_t creditLimitCents = 0;
  int64_t employee = 0;  // HdrEmployeeRecord
};

class PostingCompany {
 public:
  explicit PostingCompany(kestrel::testing::TestSession& t);

  // The profile of a company that has been set up: today 06-15-1995, American dates, no
  // inventory control (PR2), 11-inch paper, receipt autoposting to CHECK, disbursements to PAY.
  static void SetUpProfile(data::Profile& profile);
  // OpenCompanyFiles and ComputeFileCounts on `s`, as every step starts.
  static void Open(data::Session& s);

  // Writes the header (its balance carried forward, so that a recomputation from the entries
  // keeps it) and puts the name into the index. Returns the header record number.
  int64_t AddAccount(const AccountSetup& setup);
  int64_t AddAccount(const std::string& kind, const std::string& name, const std::string& id = "",
                     int64_t balanceCents = 0);
  // A ledger (checkbook) account registered in BALSHT, and an entry posted into it.
  void AddLedger(const std::string& code, const std::string& description);
  void PostLedger(const std::string& code, double amount, const std::string& date,
                  const std::string& check = "", const std::string& payee = "");

  // Names item `number` (growing the item file with blank items up to it).
  void NameItem(int64_t number, const std::string& name, double priceA = 0);

  data::EntryRecord Entry(int64_t n);
  data::HeaderRecord Header(int64_t n);
  data::DescriptionRecord Description(int64_t n);
  int64_t Total(int record);  // BALSHT record 1 or 2, cents
  // Prepares the session for the dispatcher: the menu has been shown, ACCOUNT is open.
  void ReadyForMenu();

  // The raw text of a field of record n of a file (host name such as "ACCOUNT.001").
  std::string Bytes(const std::string& file, int recordLength, int64_t n, int offset, int width);
  int64_t Records(const std::string& file, int recordLength);

 private:
  void RewriteIndex();

  kestrel::testing::TestSession& t_;
  struct Named {
    std::string key;
    std::string name;
    std::string kind;
    std::string id;
    int64_t header;
  };
  std::vector<Named> names_;
};

// The account number as screens show it: ID code right-aligned in 6, "-", header record.
std::string AccountNumberText(const std::string& id, int64_t header);

}  // namespace kestrel::accounts::test

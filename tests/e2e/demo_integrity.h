// An integrity check of a whole company data set, for the demonstration company and the large
// data sets: every chain of entries, every balance and total, the name index and the ledger
// accounts, read back from the files. Returns the faults found (none when the books hold
// together) and what it counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kestrel::testing {

struct BooksSummary {
  int64_t accounts[3] = {0, 0, 0};  // receivable, payable, employee
  int64_t entries = 0;              // chained ACCOUNT entries
  int64_t longestChain = 0;         // the entries of the longest account
  int64_t entriesByKind[10] = {};   // by EntKind digit
  int64_t entriesByItem[21] = {};   // by item number, 20 for every real item
  int64_t firstDateKey = 0;         // YYYYMMDD of the earliest and latest entry
  int64_t lastDateKey = 0;
  int64_t ledgerEntries = 0;           // in both ledger accounts
  int64_t ledgerDeposits = 0;          // "Deposit" entries written by autoposting
  int64_t ledgerChecksToAccounts = 0;  // checks whose payee is an account
  // The lowest running balance of each ledger account (cents), in the order of the codes.
  std::vector<int64_t> ledgerLowest;
  std::vector<std::string> faults;
};

// Reads the company .001 in `files` (its ledger accounts named by `ledgerCodes`).
BooksSummary CheckBooks(platform::FileSystem& files, const std::vector<std::string>& ledgerCodes);

}  // namespace kestrel::testing

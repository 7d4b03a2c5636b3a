// An account as the functions of receivables, payables and employees hold it in memory: its
// header record (ACCTHDR), its look-up record (LOOKUP: name, kind, ID code) and the two text
// lines it keeps in NMESSAG (third address line, remarks). Loading, the values of a new
// account, and saving it back.
//
// The header record number is the account's permanent number; a new account takes the number
// of headers + 1, and only counts (AccountHeaderCount) once it has been saved with a name.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/account_kind.h"
#include "data/header_record.h"
#include "data/lookup_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// HdrLedgerCode of an account without an expense code, and of a receivable whose responsible
// employee is named in HdrEmployeeRecord.
inline constexpr char kNoLedgerCode[] = "***";
// The next regular date of a new account: none.
inline constexpr int64_t kNoNextYear = 9999;
inline constexpr int64_t kNoNextMonthOrDay = 99;

struct Account {
  int64_t headerRecord = 0;
  data::HeaderRecord header;
  data::LookupRecord lookup;  // record header.HdrLookupRecord; blank when there is none
  std::string address3;       // NMESSAG record header.HdrAddress3Record
  std::string remarks;        // NMESSAG record header.HdrRemarksRecord
};

// Opens the company's files (OpenCompanyFiles, ComputeFileCounts) for an accounts function;
// false when the operator gave up waiting for a file another workstation holds (the step code
// then says where to go). Any other failure ends the program.
bool OpenAccountFiles(data::Session& s);
// A file operation that must not fail: a failure ends the program with the host's report.
void RequireOk(const platform::Status& status, const std::string& what);

// The header and look-up record `n` of the open files.
platform::Status ReadHeader(data::Session& s, int64_t n, data::HeaderRecord* header);
platform::Status WriteHeader(data::Session& s, int64_t n, const data::HeaderRecord& header);
platform::Status ReadLookupRecord(data::Session& s, int64_t n, data::LookupRecord* record);
platform::Status WriteLookupRecord(data::Session& s, int64_t n, const data::LookupRecord& record);

// Rewrites one field of header `n` in the file, leaving every other byte as it is.
platform::Status WriteHeaderLookupRecord(data::Session& s, int64_t n, int64_t lookupRecord);
platform::Status WriteHeaderBalance(data::Session& s, int64_t n, int64_t balanceCents);
platform::Status WriteHeaderLastEntry(data::Session& s, int64_t n, int64_t lastEntry);
platform::Status WriteHeaderUnbilledTime(data::Session& s, int64_t n, double unbilled);

// True when header `n` is an account of the file: 1 to AccountHeaderCount.
bool IsAccountRecord(const data::Session& s, int64_t n);

// True when `link` names an NMESSAG text line (2 to MessageCount; record 1 holds none). A link
// outside that range, as a damaged header may hold, counts as none, so that nothing is ever
// written far past the end of the file.
bool IsMessageRecord(const data::Session& s, int64_t link);
// The text of NMESSAG record `link` without trailing blanks; empty when it is none.
std::string ReadMessageText(data::Session& s, int64_t link);

// Account `n` with its look-up record and text lines. NotFound when `n` is not an account of
// the file (`account` then holds blanks).
platform::Status LoadAccount(data::Session& s, int64_t n, Account* account);

// A new account of `kind` at header record AccountHeaderCount + 1, with every field at its
// new-account value: no expense code ("***"), no next date (9999, 99, 99), amounts and
// balances 0, no look-up record yet.
Account NewAccount(const data::Session& s, AccountKind kind);

// Saves the account as the end of its dialogue does. An account without a look-up record (no
// name was ever accepted) is not saved: nothing is written and its header record number stays
// free for the next new account. Otherwise the text lines are written (a line that has text
// and no record yet takes NMESSAG record MessageCount + 1), then the header and the look-up
// record, and the header count becomes the header record number when that is larger.
// `saved` tells which of the two happened.
platform::Status SaveAccount(data::Session& s, Account& account, bool* saved = nullptr);

}  // namespace kestrel::accounts

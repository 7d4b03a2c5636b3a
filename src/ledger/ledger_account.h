// Ledger (checkbook) accounts as operations on their files, without a screen: the code rules,
// opening an account's entry and memo files, creating its account record, the one-time
// conversion of an older entry file, its registration in BALSHT and taking the files of a
// refused new code away again. The dialogue around them (the verification question, the
// description of a new account) is OpenLedgerAccount in ledger_open.h.
//
// A ledger code is upper case, without leading blanks, and never holds "\", ".", "/" or ",";
// it becomes part of the account's file names, so nothing else may reach the file system
// through it. The ledger code prompt takes at most 6 characters; codes from elsewhere (the
// autoposting prompt, the profile) may be longer, up to the 12 characters of BALSHT's code
// field, beyond which the registration could never be found again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/session.h"
#include "ledger/ledger_records.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::ledger {

// The longest code the ledger code prompt takes, and the longest any code may be.
inline constexpr int kLedgerCodeLength = 6;
inline constexpr int kLongestLedgerCode = 12;

// One open ledger account: its files, its account record and what opening found out.
struct LedgerAccount {
  std::string code;
  std::unique_ptr<platform::RecordFile> entries;
  std::unique_ptr<platform::RecordFile> memos;
  LedgerControlRecord control;
  // The memo file's length / 30, at least 1; the next memo goes to memoCount + 1.
  int64_t memoCount = 1;
  // The BALSHT record that registers the account; 0 while it is not registered.
  int64_t balanceRecord = 0;
  // The files held nothing when they were opened (they are new, or were left empty).
  bool entryFileWasEmpty = false;
  bool memoFileWasEmpty = false;
  // Record 1 as read, so that rewriting it keeps the bytes its fields do not cover.
  std::vector<uint8_t> controlBytes;

  bool IsOpen() const { return entries != nullptr; }
  // No account record yet: the next-free-record field is 0.
  bool IsNew() const { return control.GlNextFree == 0; }
  bool IsChecking() const { return control.GlLastCheck != kNotCheckingMark; }
  int64_t LastCheckNumber() const { return CheckNumberOf(control.GlLastCheck); }
  // The record after the last entry (at least 2, at most the record after the file's last).
  int64_t NextFree() const;
  int64_t EntryCount() const { return NextFree() - kFirstEntryRecord; }
};

// The code the operator or the profile gave, as the files are named by it: upper case,
// leading blanks removed. Nothing when it is empty, longer than 12 characters or holds "\",
// ".", "/" or ",".
std::optional<std::string> LedgerCodeOf(std::string_view typed);

// DataPrefix + "!" + code + CompanySuffix, and DataPrefix + "%#" + code + CompanySuffix.
std::string LedgerEntryFileName(const data::Session& s, std::string_view code);
std::string LedgerMemoFileName(const data::Session& s, std::string_view code);

// The BALSHT record from 3 on whose code field holds `code` right-aligned with only blanks
// before it; 0 when none does. Opens BALSHT when it is not open.
platform::Status FindLedgerRegistration(data::Session& s, std::string_view code, int64_t* record);

// Opens the account's entry file (an empty one is created when it does not exist) and memo
// file, reads record 1 and the memo count and looks the code up in BALSHT. `code` must be a
// code LedgerCodeOf gave. A file another workstation holds is waited for (Esc: the step code
// becomes 23000 and PermissionDenied is returned). Remembers the code as the last one opened.
platform::Status OpenLedgerFiles(data::Session& s, std::string_view code, LedgerAccount* account);

// Writes the account record of a new account: balance 0, next free record 2, the format mark
// "#  ", last check number and last check printed 0.
platform::Status CreateLedgerAccount(LedgerAccount& account);

// True when record 1 does not carry the format mark of the current layout.
bool NeedsFormatConversion(const LedgerAccount& account);
// Brings an entry file of the older layout up to date once: the first character of every
// entry's code field becomes a blank, then record 1 gets the mark "#  ". An interrupted
// conversion simply runs again.
platform::Status ConvertLedgerFormat(LedgerAccount& account);

// Appends the BALSHT record of the account (the description left-aligned, the code
// right-aligned in the 12-character field) and raises BalanceLineCount.
platform::Status RegisterLedgerAccount(data::Session& s, LedgerAccount& account,
                                       std::string_view description);

// Closes the files (the account is no longer open).
void CloseLedgerAccount(LedgerAccount& account);
// Closes the files and deletes those that held nothing when they were opened, so that a
// refused or abandoned new code leaves nothing on disk; an entry file that already held
// records is never deleted.
platform::Status DiscardLedgerAccount(data::Session& s, LedgerAccount& account);

// Record 1 read again from the file / written from account.control.
platform::Status ReadLedgerControl(LedgerAccount& account);
platform::Status WriteLedgerControl(LedgerAccount& account);

// Marks the account as not a checking account ("000000" as its last check number).
platform::Status MarkNotChecking(LedgerAccount& account);

platform::Status ReadLedgerEntry(LedgerAccount& account, int64_t record, LedgerEntryRecord* entry);
// The memo text of memo record n (blank when there is none).
platform::Status ReadLedgerMemo(LedgerAccount& account, int64_t record, std::string* text);

}  // namespace kestrel::ledger

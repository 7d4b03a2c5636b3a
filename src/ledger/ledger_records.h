// The files of one ledger (checkbook) account: the entry file and the memo file, and the older
// chart file that a conversion reads.
//
// Entry file DataPrefix + "!" + code + CompanySuffix (76-byte records). Record 1 is the
// account record, records 2 .. GlNextFree - 1 the entries in date order.
//
//   offset width code      entry record (2 and up)          record 1 (the account record)
//    0     10   num-text  GlAmount: dollars, + = out,        GlBalance: balance in cents
//                          - = in
//   10      8   text      GlDate: "MM-DD-YY"; blank = none   -
//   18      6   rtext     GlCheckNumber; blank when none,    GlLastCheck: last check number;
//                          "000000" for a check of an         "000000" marks an account that
//                          account that is not a checking     is not a checking account
//                          account
//   24     30   text      GlPayee: payee or description      -
//   54      3   rtext     GlCode: income/expense code,       GlFormatMark: "#  "
//                          blank when none
//   57     11   text      GlReference: the reference         -
//                          account's number text, kept as
//                          written (right-aligned by the
//                          checkbook, left-aligned by
//                          account autoposting)
//   68      4   S4        GlMemoRecord: memo record; 0=none  GlNextFree: next free record
//   72      4   S4        GlHeaderRecord: ACCTHDR record of  GlLastCheckPrinted
//                          the payee account; 0 = none
//
// Record 1 leaves the bytes that none of its fields covers as it found them.
//
// Memo file DataPrefix + "%#" + code + CompanySuffix (30-byte records): one memo text each.
// Memo records are appended at the memo count + 1 (the count is the file length / 30, at least
// 1, so record 1 holds none) and never move; entries point to them.
//
//    0     30   text      GlMemoText
//
// Older chart EXPACC (30-byte records; the record number is the code):
//
//    0     30   text      LedDescription
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/record_codec.h"

namespace kestrel::ledger {

inline constexpr char kEntryFilePrefix[] = "!";
inline constexpr char kMemoFilePrefix[] = "%#";
inline constexpr char kOldChartBase[] = "EXPACC";
inline constexpr char kChartTextBase[] = "PL";

// Record 1's expense-code field in the current format.
inline constexpr char kFormatMark[] = "#  ";
// Record 1's last check number of an account that is not a checking account, and the check
// number field of its checks.
inline constexpr char kNotCheckingMark[] = "000000";

inline constexpr int64_t kAccountRecord = 1;
inline constexpr int64_t kFirstEntryRecord = 2;

struct LedgerEntryRecord {
  static constexpr int kRecordLength = 76;
  static std::span<const data::Field<LedgerEntryRecord>> Fields();

  double GlAmount = 0;
  std::string GlDate;
  std::string GlCheckNumber;
  std::string GlPayee;
  std::string GlCode;
  std::string GlReference;
  int64_t GlMemoRecord = 0;
  int64_t GlHeaderRecord = 0;

  bool operator==(const LedgerEntryRecord&) const = default;
};

struct LedgerControlRecord {
  static constexpr int kRecordLength = 76;
  static std::span<const data::Field<LedgerControlRecord>> Fields();

  int64_t GlBalance = 0;
  std::string GlLastCheck;
  std::string GlFormatMark;
  int64_t GlNextFree = 0;
  int64_t GlLastCheckPrinted = 0;

  bool operator==(const LedgerControlRecord&) const = default;
};

// What a pass that totals entries by expense code reads: the amount, date and code, decoded
// into a LedgerEntryRecord whose other members are left as they were.
struct LedgerTotalsFields : LedgerEntryRecord {
  static std::span<const data::Field<LedgerTotalsFields>> Fields();
};

// What the ordering of entries looks at: the date and the check number of an entry record.
struct LedgerOrderFields {
  static constexpr int kRecordLength = 76;
  static std::span<const data::Field<LedgerOrderFields>> Fields();

  std::string GlDate;
  std::string GlCheckNumber;
};

// The first character of an entry's code field, which the format conversion blanks.
struct LedgerCodeLead {
  static constexpr int kRecordLength = 76;
  static std::span<const data::Field<LedgerCodeLead>> Fields();

  std::string GlCodeLead;
};

struct LedgerMemoRecord {
  static constexpr int kRecordLength = 30;
  static std::span<const data::Field<LedgerMemoRecord>> Fields();

  std::string GlMemoText;

  bool operator==(const LedgerMemoRecord&) const = default;
};

struct OldChartRecord {
  static constexpr int kRecordLength = 30;
  static std::span<const data::Field<OldChartRecord>> Fields();

  std::string LedDescription;
};

// The number a check number field holds (0 for blank, "000000" or text that is no number).
int64_t CheckNumberOf(std::string_view field);

// True for a date field that holds no date: blank, or the "00-00-00" of a date taken away
// in the ledger editing.
bool IsBlankLedgerDate(std::string_view date);

}  // namespace kestrel::ledger

// The check layout of a ledger account: where each piece of a check goes on the preprinted
// form, and the lines of one printed check composed from it.
//
// Layout file DataPrefix + "&@" + code + CompanySuffix (5-byte records). Records 1-14 are the
// data fields, record 15 holds the lines per check form in its line field. An empty file: no
// layout yet.
//
//   offset width code   field           meaning
//    0      2   rtext  CheckLine       form line of the field, 1-99; 0 or blank: not printed
//                                      (record 15: lines per check form, voucher included)
//    2      2   rtext  CheckPosition   starting print column, 1-99
//    4      1   text   CheckSymbol     "#" check number, "D" date, "P" payee, "A" address
//                                      (three lines), "$" amount, "*" amount in the EXACTLY
//                                      form, "M" memo
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_codec.h"
#include "data/session.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::ledger {

inline constexpr char kCheckLayoutPrefix[] = "&@";
inline constexpr int kCheckFields = 14;
inline constexpr int64_t kLinesPerFormRecord = 15;
inline constexpr char kCheckSymbols[] = "#DPA$*M";

struct CheckLayoutRecord {
  static constexpr int kRecordLength = 5;
  static std::span<const data::Field<CheckLayoutRecord>> Fields();

  int64_t CheckLine = 0;
  int64_t CheckPosition = 0;
  std::string CheckSymbol;

  bool operator==(const CheckLayoutRecord&) const = default;
};

struct CheckLayout {
  std::array<CheckLayoutRecord, kCheckFields> fields{};
  int64_t linesPerForm = 0;
};

// DataPrefix + "&@" + code + CompanySuffix.
std::string CheckLayoutFileName(const data::Session& s, std::string_view code);

// Opens (creating when missing) the account's layout file.
platform::Status OpenCheckLayout(data::Session& s, std::string_view code,
                                 std::unique_ptr<platform::RecordFile>* file);
// Reads the layout; `exists` is false for an empty file.
platform::Status ReadCheckLayout(platform::RecordFile& file, CheckLayout* layout, bool* exists);
// Writes field `n` (1-14), or the lines per form (record 15).
platform::Status WriteCheckField(platform::RecordFile& file, int n, const CheckLayoutRecord& field);
platform::Status WriteLinesPerForm(platform::RecordFile& file, int64_t lines);

// What one check prints.
struct CheckData {
  std::string checkNumber;  // as the entry holds it
  std::string date;         // in the operator's date format
  std::string payee;
  double amount = 0;
  std::array<std::string, 3> address{};  // the payee account's three address lines
  std::string memo;
};

// The "*" field: "EXACTLY " and the amount in "**$########,.##", then asterisks that fill
// the words' room by the size of the amount.
std::string ExactlyAmountText(double amount);

// The printed lines of one check, one per form line: each field on its line at its position
// in field order; an "A" field prints the three address lines and takes three form lines, the
// fields after it on its line going onto the third. Never more lines than the form has: address
// lines past its end are left off.
std::vector<std::string> CheckFormLines(const CheckLayout& layout, const CheckData& check);

}  // namespace kestrel::ledger

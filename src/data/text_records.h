// The single-line text files and the balance-sheet lines.
//
// NMESSAG (30-byte records, channel 6): third address lines and remarks of accounts.
//    0     30   text    MsgText
// ADEMESS (31-byte records, channel 7): free-text descriptions of entries, possibly continued.
//    0     30   text    DescText
//   30      1   text    DescContinued   "1": the next record continues the description
// In both files record 1 holds no text line (ADEMESS keeps the number of records in use there
// as number text in DescText); an empty file counts as 1 record and a new line is written at
// the count plus one.
//
// BALSHT (42-byte records, channel 10):
//    0     30   text    BalDescription
//   30     12   rtext   BalValue
// Record 1 caches the receivables total and record 2 the payables total, each as num-text in
// cents in BalValue (BalanceCents / SetBalanceCents); a new file gets these two records blank.
// Every record from 3 on registers one ledger (checkbook) account: its description, and its
// code right-aligned in BalValue.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kMessageBase[] = "NMESSAG";
inline constexpr char kDescriptionBase[] = "ADEMESS";
inline constexpr char kBalanceBase[] = "BALSHT";
inline constexpr int kNewBalanceRecords = 2;

struct MessageRecord {
  static constexpr int kRecordLength = 30;
  static std::span<const Field<MessageRecord>> Fields();

  std::string MsgText;

  bool operator==(const MessageRecord&) const = default;
};

struct DescriptionRecord {
  static constexpr int kRecordLength = 31;
  static std::span<const Field<DescriptionRecord>> Fields();

  std::string DescText;
  std::string DescContinued;

  bool operator==(const DescriptionRecord&) const = default;
};

struct BalanceRecord {
  static constexpr int kRecordLength = 42;
  static std::span<const Field<BalanceRecord>> Fields();

  std::string BalDescription;
  std::string BalValue;

  bool operator==(const BalanceRecord&) const = default;
};

// The cached total of BALSHT record 1 or 2, in cents (blank reads as 0).
int64_t BalanceCents(const BalanceRecord& record);
platform::Status SetBalanceCents(BalanceRecord* record, int64_t cents);

// The number of ADEMESS records in use as record 1 keeps it (blank reads as 0).
int64_t DescriptionCountOf(const DescriptionRecord& record);
platform::Status SetDescriptionCount(DescriptionRecord* record, int64_t count);

}  // namespace kestrel::data

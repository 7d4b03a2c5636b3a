// LOOKUP: the name look-up index (44-byte records, channel 5).
//
//   offset width code    field            meaning
//    0      1   text    LkpKind          "1" receivable, "2" payable, "5" employee; "#" in record 1
//    1     31   text    LkpName          the account's name in index order
//   32      2   rtext   LkpSplit         where the name turns back into reading order
//   34      6   rtext   LkpAccountId     account ID code
//   40      4   S4      LkpHeaderRecord  ACCTHDR record of the account
//
// A new index has four records: 1 the start sentinel (LkpKind "#", LkpName 31 x "@", which
// sorts below every name), 2 and 3 free slots (blank, LkpHeaderRecord 0), 4 the end sentinel
// (LkpName 31 x "{", above every name). Once the index has grown, record 1's LkpHeaderRecord
// holds the highest record number in use.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kLookupBase[] = "LOOKUP";
inline constexpr int kLookupNameWidth = 31;
inline constexpr int kNewLookupRecords = 4;
// Record 1 is the start sentinel; the names start at record 2.
inline constexpr int kFirstLookupEntry = 2;

struct LookupRecord {
  static constexpr int kRecordLength = 44;
  static std::span<const Field<LookupRecord>> Fields();

  std::string LkpKind;
  std::string LkpName;
  std::string LkpSplit;
  std::string LkpAccountId;
  int64_t LkpHeaderRecord = 0;

  bool operator==(const LookupRecord&) const = default;
};

// Record n (1-4) of a new index.
LookupRecord NewLookupRecord(int n);

}  // namespace kestrel::data

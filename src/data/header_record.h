// ACCTHDR: account headers of customers/clients, vendors and employees (174-byte records,
// channel 3). The account's name is not here but in its LOOKUP record.
//
//   offset width code      field               meaning
//    0     30   text      HdrAddress1         first address line
//   30     30   text      HdrAddress2         second address line
//   60      4   S4        HdrAddress3Record   NMESSAG record of the third address line; 0 = none
//   64     10   rtext     HdrTelephone        7 or 10 digits, blanks when none
//   74      4   S4        HdrFirstEntry       first ACCOUNT record of the chain; 0 = none
//   78      4   S4        HdrLastEntry        last ACCOUNT record of the chain
//   82      3   rtext     HdrLedgerCode       expense account code of a payable; "***" = none
//   85      4   S4        HdrNextYear         next regular date: year, four digits
//   89      2   I2        HdrNextMonth        next regular date: month 1-12
//   91      2   I2        HdrNextDay          next regular date: day
//   93      1   text      HdrPriceLevel       "A"-"D" (receivables); exemptions "0"-"9"
//   94      1   text      HdrReserved94       not used; blank
//   95      1   text      HdrChargeInterest   "Y" or "N"
//   96      9   num-text  HdrRegularAmount    regular payment amount, dollars
//  105      9   text      HdrTaxpayerId       taxpayer id / social security number, digits
//  114      4   S4        HdrRemarksRecord    NMESSAG record of the remarks line; 0 = none
//  118      8   num-text  HdrCreditLimit      credit limit, cents
//  126      4   S4        HdrRatePercent      discount (negative) or markup percent; employees:
//                                             hourly wage rate
//  130     12   num-text  HdrBalance          current balance, cents
//  142     12   num-text  HdrCarriedBalance   balance carried forward, cents
//  154      4   S4        HdrUnbilledTime     unbilled time, dollars (employees: total hours)
//  158      1   text      HdrInterval         "1"-"6" months, "7" 7 days, "B" 12 months,
//                                             "C" 14 days, "D" 20 days
//  159      4   S4        HdrLookupRecord     LOOKUP record of the account's name
//  163      3   num-text  HdrPaymentsLeft     regular payments remaining, 0-999
//  166      4   S4        HdrEmployeeRecord   ACCTHDR record of the responsible employee; 0 = none
//  170      4   S4        HdrRegularItem      item record naming the regular payment
//
// Earlier releases wrote 166-byte records (up to HdrPaymentsLeft) and 170-byte records (up to
// HdrEmployeeRecord).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kHeaderBase[] = "ACCTHDR";

struct HeaderRecord {
  static constexpr int kRecordLength = 174;
  static constexpr int kOldestLength = 166;  // before HdrEmployeeRecord
  static constexpr int kMiddleLength = 170;  // before HdrRegularItem
  static std::span<const Field<HeaderRecord>> Fields();

  std::string HdrAddress1;
  std::string HdrAddress2;
  int64_t HdrAddress3Record = 0;
  std::string HdrTelephone;
  int64_t HdrFirstEntry = 0;
  int64_t HdrLastEntry = 0;
  std::string HdrLedgerCode;
  int64_t HdrNextYear = 0;
  int64_t HdrNextMonth = 0;
  int64_t HdrNextDay = 0;
  std::string HdrPriceLevel;
  std::string HdrReserved94;
  std::string HdrChargeInterest;
  double HdrRegularAmount = 0;
  std::string HdrTaxpayerId;
  int64_t HdrRemarksRecord = 0;
  int64_t HdrCreditLimit = 0;
  double HdrRatePercent = 0;
  int64_t HdrBalance = 0;
  int64_t HdrCarriedBalance = 0;
  double HdrUnbilledTime = 0;
  std::string HdrInterval;
  int64_t HdrLookupRecord = 0;
  int64_t HdrPaymentsLeft = 0;
  int64_t HdrEmployeeRecord = 0;
  int64_t HdrRegularItem = 0;

  bool operator==(const HeaderRecord&) const = default;
};

}  // namespace kestrel::data

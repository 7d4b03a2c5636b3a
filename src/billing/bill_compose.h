// Deciding which receivable accounts a bill run bills, and composing one account's bill as the
// lines of the bill work file.
//
// Work-file lines start with a flag character: "0" an ordinary line, printed without its flag;
// "1" the last line of a bill, printed as the bill's restart line. A bill is filled with "0"
// lines to form length - 5 lines before its "1" line, so that with the restart line and the
// four blank lines printed after it every bill fills whole forms.
//
// Money is counted in cents. The interest base is the balance billed before (the carried
// balance plus every entry billed earlier) less the credits received since: new charges are
// not charged interest until they have been billed once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::billing {

inline constexpr char kBillLineFlag = '0';
inline constexpr char kBillEndFlag = '1';
inline constexpr int64_t kTimeBillingItem = 7;
inline constexpr int64_t kInterestItem = 8;
inline constexpr int64_t kRegularChargeItem = 9;

// What a bill run reads from the company profile, and today.
struct BillSettings {
  bool draft = true;
  bool preprintedHeadings = false;  // element 5 "Y"
  bool windowEnvelopes = false;     // element 65 "Y"
  bool accountNumber = true;        // element 64 not "N"
  int formLength = 66;              // 6 x paper length
  int64_t minimumBillCents = 0;     // element 7
  float annualRate = 0;             // element 8
  std::string timeDescription;      // element 10
  std::string timeOptions;          // element 12: initials Y/N, hours Y/N
  std::string message;              // element 13
  int64_t todayKey = 0;             // YYYYMMDD
  int64_t todayNumber = 0;          // MMDDYY, the date stamp
  std::string todayShown;           // in the operator's date format
};
BillSettings BillSettingsOf(const data::Profile& profile, bool draft);

// Why an account is due, and the regular charge it carries.
struct DueAccount {
  // The balance with the unbilled time reaches the minimum bill; otherwise the account is due
  // only for its scheduled regular charge.
  bool balanceDue = false;
  // The regular charge in dollars: the header's amount, or for an account without one the
  // price of its regular item at the account's price level. 0: none.
  double regularAmount = 0;
};

// Whether the bill run bills the account today: its next billing date has come and either
// the balance due (with the unbilled time) reaches the minimum bill and is above zero, or a
// regular charge is scheduled.
std::optional<DueAccount> AccountDue(data::Session& s, const BillSettings& settings,
                                     const data::HeaderRecord& header);

// The regular-charge item of an account: its own, or item 9 when it names none.
int64_t RegularItemOf(const data::HeaderRecord& header);

// One composed bill and what a final run writes for it.
struct ComposedBill {
  std::vector<std::string> lines;  // work-file lines, flags included
  std::vector<int64_t> unbilled;   // entries printed for the first time, in chain order
  int64_t interestCents = 0;       // 0: no interest entry
  int64_t timeCents = 0;           // the unbilled time charged; 0: none
  int64_t regularCents = 0;        // 0: no regular charge
  double regularAmount = 0;        // dollars, as the entry holds it
  int64_t regularItem = 0;
  int64_t balanceCents = 0;  // the balance due
  int pages = 1;
};

// Composes the bill of `account`. The only file it may change is the item file: a regular
// charge item without a name is named "Regular payment" first, in a draft run too.
platform::Status ComposeBill(data::Session& s, const BillSettings& settings,
                             const accounts::Account& account, const DueAccount& due,
                             ComposedBill* bill);

}  // namespace kestrel::billing

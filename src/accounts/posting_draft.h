// An account posting as it is built in memory before anything is written: which function posts
// it (2.1 ... 6.2), the answers gathered so far, and the rules that turn them into the detail
// entry (sign by amount column, billed date, kind character, number and code fields). The
// dialogue (posting_dialogue.h) gathers the answers; these rules are plain functions so that
// the entry a posting writes can be checked without a screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_kind.h"
#include "accounts/write_entry.h"

namespace kestrel::accounts {

// The posting functions: charges (x.1) and credits (x.2) of each kind of account.
struct PostingFunction {
  AccountKind kind = AccountKind::kReceivable;
  bool charges = true;           // x.1; false for x.2
  char menuDigit = '2';          // '2', '3', '6'
  char itemDigit = '1';          // '1', '2'
  const char* journalWord = "";  // row 22: "Receivables", "Cash received", ...
  const char* entryKind = "";    // EntKind: 2.1 "1", 2.2 "2", 3.1 "6", 3.2 "7"; 6.x "1", "2"
};

// The function of menu choice group.item; nothing for a choice that is not a posting.
std::optional<PostingFunction> PostingFunctionOf(const std::string& group, const std::string& item);

// Reserved items (records 1-19 of the pricelist) that the postings treat apart.
inline constexpr int64_t kOnAccountItem = 1;
inline constexpr int64_t kDisbursementItem = 2;
inline constexpr int64_t kLastCreditItem = 6;
inline constexpr int64_t kTimeBillingItem = 7;
inline constexpr int64_t kInvoiceItem = 10;
inline constexpr int64_t kFirstPricedItem = 20;

// Row-14 column of the amount: 53 (credits) for items 1 and 6 of every kind and item 2 of a
// payable, 42 (charges) otherwise. An amount in the credits column is stored negated.
inline constexpr int kChargeColumn = 42;
inline constexpr int kCreditColumn = 53;
int AmountColumn(AccountKind kind, int64_t item);

// Items an x.1 function accepts: 0 and 7 up; an x.2 function: 0 to 6.
bool ItemAllowed(const PostingFunction& function, int64_t item);

// What the operator gave, step by step.
struct PostingDraft {
  int64_t headerRecord = 0;
  std::string accountId;  // the account's ID code
  std::string date;       // "MM-DD-YY"
  int64_t item = 0;
  std::string description;         // the item's name as the entry shows it
  std::vector<std::string> lines;  // item 0: the free-text lines
  int64_t number = 0;              // check or invoice number; 0 = none
  double amount = 0;               // as entered (positive for a credit too), after any discount
  double hours = 0;                // time billing: hours x 100 (single precision); 0 = none
  int64_t employee = 0;            // the employee credited (receivables); 0 = none
  std::string code;                // income/expense code (items 1 and 2); blank = none
};

// The detail entry of the draft: the amount negated in the credits column, billed date
// 999999 (0 for an amount of 0), the date as MMDDYY, the function's kind character, the number
// for items 1-6 and 10 (0 otherwise; the first ADEMESS line for item 0, set by WriteEntry),
// the income/expense code for items 1 and 2 (right-aligned) or "***", hours x 100 and the
// employee. Receivable postings move BALSHT record 1, payable postings record 2, employee
// postings no total.
NewEntry BuildEntry(const PostingFunction& function, const PostingDraft& draft);

// True when an amount (and the balance it leaves the account with) fits the entry's 12
// characters and the header's balance field; larger amounts are refused at the prompt, so the
// posting never fails half-way over a number the files cannot hold.
bool AmountFits(double amount, int64_t balanceCents);

// A typed amount with more than two decimal places ("12.345").
bool HasMoreThanTwoDecimals(const std::string& amountText);

// The ledger autoposting applies: the profile names a ledger code for the kind (element 14
// for receivables, 15 for payables and employees), and the item is 1-6 on a receivable or
// 1-2 on a payable or employee account.
int AutopostElement(AccountKind kind);
bool AutopostsItem(AccountKind kind, int64_t item);

// Hours and rates set with the arrow keys. Right arrow: when a decrease was armed, the step
// is first refined (divided by 10 while above 1, back to 100 after 1) and the decrease
// disarmed; then the step is added. Left arrow: subtracts the step when a decrease is armed,
// otherwise only arms it. Time counts in hundredths of an hour (step 100 = one hour), rates
// in dollars (step 100 = 100 dollars).
struct ArrowSetting {
  double value = 0;
  double step = 100;
  bool decreaseArmed = false;
  void Right();
  void Left();
};

}  // namespace kestrel::accounts

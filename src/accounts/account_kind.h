// The three kinds of account — receivables (customers and clients, menu 2), payables (vendors,
// menu 3) and employees (menu 6) — and the words each kind's screens and forms use.
//
// The menu digit picks the kind; the look-up record stores the digit minus one ("1", "2", "5").
#pragma once

#include <optional>
#include <string>

namespace kestrel::accounts {

enum class AccountKind { kReceivable, kPayable, kEmployee };

struct KindWords {
  char menuDigit;        // '2', '3', '6'
  char lookupKind;       // '1', '2', '5'
  const char* title;     // "Receivable" ...: the header screen and the printed form
  const char* nextWord;  // after "Date next": "bill", "payment", "pay"
  const char* dateWord;  // the interval and next-date prompts: "Billing", "Payment", "pay"
  const char* line7;     // the label of the expense code: "Client of", "Expense account"
  // The name of transaction item 1 on this kind's accounts: "Received on account" or "Paid on
  // account"; none for employees. One item record serves both kinds, so the postings rename it
  // and the entry lines name it by the account's kind.
  const char* onAccountItem;
};

const KindWords& WordsOf(AccountKind kind);

// The kind of menu group "2", "3" or "6"; nothing for the other groups.
std::optional<AccountKind> KindOfMenu(const std::string& menuGroup);
// The kind of the current menu group, receivables for a group without accounts of its own (a
// function of the checkbook or the pricelist that lets the operator add a customer).
AccountKind KindOfMenuOrReceivable(const std::string& menuGroup);
// The kind whose look-up character is `lookupKind` ("1", "2", "5").
std::optional<AccountKind> KindOfLookup(const std::string& lookupKind);

inline std::string LookupKindOf(AccountKind kind) {
  return std::string(1, WordsOf(kind).lookupKind);
}
inline std::string MenuDigitOf(AccountKind kind) { return std::string(1, WordsOf(kind).menuDigit); }

}  // namespace kestrel::accounts

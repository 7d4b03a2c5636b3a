/*
 * Keeps one constant set of words per account kind and maps menu groups and look-up characters to
 * kinds. The characters in the tables and the comparisons in KindOfMenu and KindOfLookup state the
 * same mapping twice, so they must change together.
 */
#include "accounts/account_kind.h"

namespace kestrel::accounts {
namespace {

constexpr KindWords kReceivableWords{'2',       '1',         "Receivable",         "bill",
                                     "Billing", "Client of", "Received on account"};
constexpr KindWords kPayableWords{
    '3', '2', "Payable", "payment", "Payment", "Expense account", "Paid on account"};
// The null last entry means callers must test onAccountItem before using it as text.
constexpr KindWords kEmployeeWords{'6', '5', "Employee", "pay", "pay", "Expense account", nullptr};

}  // namespace

const KindWords& WordsOf(AccountKind kind) {
  switch (kind) {
    case AccountKind::kPayable:
      return kPayableWords;
    case AccountKind::kEmployee:
      return kEmployeeWords;
    case AccountKind::kReceivable:
      break;
  }
  return kReceivableWords;
}

std::optional<AccountKind> KindOfMenu(const std::string& menuGroup) {
  if (menuGroup == "2") return AccountKind::kReceivable;
  if (menuGroup == "3") return AccountKind::kPayable;
  if (menuGroup == "6") return AccountKind::kEmployee;
  return std::nullopt;
}

AccountKind KindOfMenuOrReceivable(const std::string& menuGroup) {
  return KindOfMenu(menuGroup).value_or(AccountKind::kReceivable);
}

// The same digit means different things here and in KindOfMenu: "2" is a payable as a look-up
// character but receivables as a menu group.
std::optional<AccountKind> KindOfLookup(const std::string& lookupKind) {
  if (lookupKind == "1") return AccountKind::kReceivable;
  if (lookupKind == "2") return AccountKind::kPayable;
  if (lookupKind == "5") return AccountKind::kEmployee;
  return std::nullopt;
}

}  // namespace kestrel::accounts

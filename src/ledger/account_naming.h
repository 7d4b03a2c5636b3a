// How the checkbook names an account chosen at its payee and reference prompts. The typed and
// printed forms of names and the account number text belong to the account functions, which
// sit above the ledger; the program start installs them here (AccountNames() = {...}).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/lookup_record.h"
#include "data/session.h"

namespace kestrel::ledger {

struct AccountNaming {
  // The name as payees show it: the typed form with its "*" replaced by a blank.
  std::function<std::string(const data::LookupRecord&)> printedName;
  // The account number: the ID code right-aligned in 6 characters, "-", the header record.
  std::function<std::string(std::string_view idCode, int64_t headerRecord)> accountNumber;
};
AccountNaming& AccountNames();

// The payee name of header record `header` (its look-up name as the index holds it while no
// naming is installed).
std::string PayeeNameOf(data::Session& s, int64_t header);
// The account number text of header record `header` (the bare record number while no naming
// is installed).
std::string AccountNumberOf(data::Session& s, int64_t header);
// The payable's expense account code (HdrLedgerCode) of header record `header`, and whether
// its look-up kind is a payable's.
struct PayeeAccount {
  std::string ledgerCode;
  bool payable = false;
};
PayeeAccount PayeeAccountOf(data::Session& s, int64_t header);

}  // namespace kestrel::ledger

// The checkbook postings, menu functions 1.1-1.4: checks, deposits, bank charges and bank
// credits posted one after another into one ledger account on the same screen, with the
// transfer of funds into a second account, and the balance line they show.
//
// A stored amount is what the entry takes out of the account: checks and charges are
// positive, deposits and credits negative, and every entry lowers the balance (cents) by its
// cents value. Nothing is written before "Are all entries CORRECT? [Y/N]" is answered Y.
//
// F9 at the payee (1.1) or reference prompt (1.1, 1.2) hands over to the account dialogue for
// a new payable or receivable account; when that ends the function starts again on the same
// ledger account (step codes kResumeChecksStep ...).
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "ledger/ledger_account.h"

namespace kestrel::ledger {

enum class PostingFunction { kChecks = 1, kDeposits = 2, kCharges = 3, kCredits = 4 };

// Re-entry after the account dialogue that F9 opened: the function again, on the last ledger
// account opened, without asking for its code.
inline constexpr int kResumeChecksStep = 1011;
inline constexpr int kResumeDepositsStep = 1012;

inline constexpr char kOverdrawnWarning[] = "WARNING - ACCOUNT OVERDRAWN!";
inline constexpr char kTransferMemo[] = "TRANSFER FUNDS";
inline constexpr char kTransferDepositPayee[] = "DEPOSIT";
inline constexpr char kTransferredFrom[] = "FUNDS TRANSFERRED FROM ";

// The whole function: the ledger code, the screen, then entries until Esc.
void PostLedgerEntries(data::Session& s, PostingFunction function);

// The step functions of the menu choices 1.1-1.4 and of the two re-entry step codes.
void PostChecks(data::Session& s);
void PostDeposits(data::Session& s);
void PostCharges(data::Session& s);
void PostCredits(data::Session& s);
void ResumePostingChecks(data::Session& s);
void ResumePostingDeposits(data::Session& s);

// Row 23: "ACCOUNT BALANCE:" and the balance in dollars ("$$########,,.##" at column 18), then
// "Esc=Menu"; "WARNING - ACCOUNT OVERDRAWN!" blinking at column 40 when the balance is below
// zero on a checking account that has written checks.
void ShowLedgerBalance(data::Session& s, const LedgerAccount& account, int64_t balanceCents);
inline void ShowLedgerBalance(data::Session& s, const LedgerAccount& account) {
  ShowLedgerBalance(s, account, account.control.GlBalance);
}

// The heading the ledger functions share: `title` on row 1 (none when empty), "ACCOUNT:  " and
// the code centred on column 36 of row 2, and the column heads of row 4 ("CHECK" only on a
// checking account). The rows between are left as they are.
void ShowLedgerHeading(data::Session& s, const LedgerAccount& account, const std::string& title);

}  // namespace kestrel::ledger

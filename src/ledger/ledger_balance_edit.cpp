/*
 * Shows the balance kept in record 1 of a ledger account and overwrites it with an amount the
 * operator enters. SetLedgerBalance opens the account, asks until the answer is usable or empty,
 * and hands the cents value to WriteLedgerBalance. That function reads record 1 again before it
 * changes the balance, so the other fields go back as the file holds them.
 */
#include "ledger/ledger_balance_edit.h"

#include <string>

#include "data/codec.h"
#include "data/money.h"
#include "ledger/ledger_listing_line.h"
#include "ledger/ledger_open.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

constexpr int kFrameTop = 11;
constexpr int kFrameBottom = 13;
constexpr int kFrameLeft = 10;
constexpr int kFrameRight = 71;
constexpr int kBalanceRow = 12;
constexpr int kLabelColumn = 22;
constexpr int kBalanceColumn = 47;
// The picture used to show the balance is also 15 characters long, so the answer field lies
// exactly over it, columns 47 to 61.
constexpr int kBalanceWidth = 15;

// Formats the number only to learn whether ten characters hold it; the text itself is dropped.
bool FitsBalance(int64_t cents) {
  std::string text;
  return data::FormatNumText(cents, 10, &text).ok();
}

}  // namespace

platform::Status WriteLedgerBalance(LedgerAccount& account, int64_t balanceCents) {
  if (!account.IsOpen()) return platform::Status::Invalid("ledger account not open");
  if (!FitsBalance(balanceCents)) return platform::Status::Invalid("GlBalance: too long");
  platform::Status st = ReadLedgerControl(account);
  if (!st.ok()) return st;
  account.control.GlBalance = balanceCents;
  return WriteLedgerControl(account);
}

void SetLedgerBalance(data::Session& s) {
  if (!StartLedgerFunction(s, "7")) return;
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.Clear(attr);
  ui::WriteAt(s, 1, 1, kBalanceEditTitle, attr);
  LedgerAccount account;
  if (AskLedgerCode(s, LedgerCaller::kOther, &account) != LedgerCodeAnswer::kOpened) return;

  ui::DrawFrame(s, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight, attr);
  ui::WriteAt(s, kBalanceRow, kLabelColumn, account.code + " ACCOUNT BALANCE:  ", attr);
  ui::WriteAt(s, kBalanceRow, kBalanceColumn,
              ui::FormatPicture("$$########,,.##", data::DollarsOf(account.control.GlBalance)),
              ui::kReverseVideo);
  for (;;) {
    ui::LineRequest request;
    request.prompt = "1  Enter CORRECT BALANCE. If no change press C/R.     $";
    request.AmountField = true;
    request.field = ui::FieldPosition{kBalanceRow, kBalanceColumn, kBalanceWidth};
    ui::LineResult answer = ui::AskLine(s, request);
    if (!answer.Entered() || answer.text.empty()) return;
    // The test for a missing amount must stay first, because the last test dereferences it.
    // "150.25" passes and is written as 15025 cents; "12.345" beeps and is asked again.
    if (!answer.amount || AmountHasMoreThanTwoDecimals(answer.text) ||
        !FitsBalance(data::CentsOf(*answer.amount))) {
      s.platform.screen.Beep();
      continue;
    }
    RequireLedgerOk(WriteLedgerBalance(account, data::CentsOf(*answer.amount)),
                    "write the ledger balance");
    return;
  }
}

}  // namespace kestrel::ledger

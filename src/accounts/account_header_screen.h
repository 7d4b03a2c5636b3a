// The account header screen (rows 1-11): every field of one account, drawn by the header
// maintenance, the postings and the account display.
//
//   row  2  kind title, ID code (col 23), -record (29)   Date next / bill|payment|pay / date
//   row  3                                               Regular payment      $$#####,,.##
//   row  4  name (30)       Phone number (34)            Billing interval  nn months
//   row  5  address 1       telephone (34)               Payments remaining      nnn
//   row  6  address 2                                    Description           #####
//   row  7  address 3                                    Client of / Expense account
//   row  8                                               Price level / Exemptions      x
//   row  9  Account balance  Credit limit   Unbilled time  Taxpayer ID  Interest  Markup
//   row 10  balance CR      credit limit    unbilled time   taxpayer id    Y     ###.#%
//   row 11  Remarks  text
//
// Drawing the whole screen recomputes the account's balance from its entries and stores it.
#pragma once

#include <cstdint>

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// The parts of the screen one prompt changes, numbered by the prompt of the header dialogue
// (1 ID code ... 19 remarks), and the parts that no prompt changes.
enum class HeaderPart : int {
  kIdCode = 1,
  kName = 2,
  kAddress1 = 3,
  kAddress2 = 4,
  kAddress3 = 5,
  kTelephone = 6,
  kNextDate = 7,
  kRegularAmount = 8,
  kInterval = 9,
  kPaymentsLeft = 10,
  kRegularItem = 11,
  kLedgerOrEmployee = 12,
  kPriceLevel = 13,
  kCreditLimit = 14,
  kUnbilledTime = 15,
  kTaxpayerId = 16,
  kInterest = 17,
  kPercent = 18,
  kRemarks = 19,
  kRecordNumber = 20,
  kBalance = 21,
};

// Where a part's value is shown (the dialogue shows its typed answers there).
struct PartPlace {
  int row = 0;
  int col = 0;
  int width = 0;
};
PartPlace PlaceOf(HeaderPart part);

// Draws one part's value, in `attr` (reverse video while its prompt is open); 0 = the
// session's screen colours.
void DrawHeaderPart(data::Session& s, const Account& account, AccountKind kind, HeaderPart part,
                    uint8_t attr = 0);

// Draws rows 1-11 from the account as it is in memory, without touching the files.
void DrawAccountHeader(data::Session& s, const Account& account, AccountKind kind);

// AccountHeaderScreen: recomputes the balance (WalkAccountBalance, which stores it in the
// header, in memory and in the file), then draws rows 1-11.
platform::Status AccountHeaderScreen(data::Session& s, Account& account, AccountKind kind);
// The same for the kind of the current menu group.
platform::Status AccountHeaderScreen(data::Session& s, Account& account);

}  // namespace kestrel::accounts

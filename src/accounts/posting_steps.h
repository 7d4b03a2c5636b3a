// The steps of one account posting on the screen, shared by the files that hold them
// (posting_dialogue.cpp: account, date, number, employee, code, confirmation and writing;
// posting_description.cpp: the item or free-text description; posting_amount.cpp: the amount
// and time billing; posting_autopost.cpp: the ledger posting after the write). Internal to
// the postings; other functions call PostAccountEntry (posting_dialogue.h).
//
// The screen: rows 1-11 the account header screen, row 14 the entry being built (date at
// column 1, description at 11, check or invoice number after it, the amount at column 42 for
// a charge or 53 for a credit), row 22 the heading "2.1 - Posting Receivables journal entry:",
// rows 23-24 the hints of the current question, row 25 the question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "accounts/account_file.h"
#include "accounts/posting_draft.h"
#include "data/session.h"
#include "platform/keys.h"

namespace kestrel::accounts {

inline constexpr int kEntryRow = 14;
inline constexpr int kHeadingRow = 22;
inline constexpr int kHintRow = 23;
inline constexpr int kDetailRow = 24;
// The width of an amount shown with "$$######,,.##".
inline constexpr int kAmountWidth = 13;
inline constexpr char kEntryAmountPicture[] = "$$######,,.##";

// The account prompt of the posting and undo functions.
inline constexpr char kAccountPrompt[] = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";

enum class AccountChoice { kChosen, kMenu, kHandedOver };

// Step 1 of the postings and the undo: the account prompt until an account of the menu's kind
// is chosen and loaded, and its header screen drawn. F9 (where `handOverStep` is not 0) hands
// over to the account dialogue, which comes back to `handOverStep`. `handedBack` is the
// account that dialogue returned (0: none; the prompt is asked).
AccountChoice ChoosePostingAccount(data::Session& s, AccountKind kind, int handOverStep,
                                   int64_t handedBack, Account* account);

// Item 1 is shared by receivables and payables: it is named for the kind whose function
// starts ("Received on account", "Paid on account"; employees leave it as it is), so that
// the postings and the undo of that kind show their own word for it.
void NameOnAccountItem(data::Session& s, AccountKind kind);

// Shows `message` on the prompt line and waits for C/R.
void WaitForReturn(data::Session& s, const std::string& message);
// The next key, after showing the screen when no key is waiting.
platform::Key NextKey(data::Session& s);
// Blanks rows first..last in the screen colours.
void ClearRows(data::Session& s, int first, int last);

class PostingDialogue {
 public:
  PostingDialogue(data::Session& s, const PostingFunction& function);

  // Runs the posting from step 1 (or with the account the F9 dialogue handed back).
  void Run(int64_t handedBack);

 private:
  enum class Next {
    kAccount,
    kDate,
    kDescription,
    kNumber,
    kAmount,
    kEmployee,
    kCode,
    kConfirm,
    kPost,
    kMenu,
    kHandedOver,
  };

  Next AskAccount(int64_t handedBack);
  Next AskDate();
  Next AskDescription();  // posting_description.cpp
  Next AskNumber();
  Next AskAmount();  // posting_amount.cpp
  Next AskEmployee();
  Next AskCode();
  Next Confirm();
  void Post();
  void Autopost(int64_t entryRecord);  // posting_autopost.cpp

  // Description helpers.
  enum class Browse { kTaken, kPrompt, kMenu };
  Browse BrowseItems(int64_t* item);
  void ShowBrowsedItem(int64_t item);
  Next TakeFreeText();
  Next TakeItem(int64_t item);

  // Amount helpers.
  enum class Amount { kTaken, kTime, kBack, kMenu };
  Amount AskPricedAmount();
  Amount AskChargeAmount();
  Amount AskPlainAmount();
  Next TimeBilling();
  Next AfterAmount();
  bool TakeTypedAmount(const std::string& text, const std::string& typed);
  void ShowAmount(uint8_t attr = 0);
  void ShowPrice(double rate, double hours);

  bool IsReceivable() const { return function_.kind == AccountKind::kReceivable; }
  bool HasNumberPrompt() const;
  int AmountCol() const { return AmountColumn(function_.kind, draft_.item); }
  // The account's discount (negative) or markup percent. An employee's header holds the
  // hourly wage in that field, which is no percent: employee postings have none.
  double Percent() const {
    return function_.kind == AccountKind::kEmployee ? 0 : account_.header.HdrRatePercent;
  }
  // The step before the amount: the number prompt when the item has one, else the item.
  Next BeforeAmount() const { return HasNumberPrompt() ? Next::kNumber : Next::kDescription; }
  // The steps after the amount, employee and code.
  Next AfterEmployee() const;

  data::Session& s_;
  PostingFunction function_;
  Account account_;
  PostingDraft draft_;
};

}  // namespace kestrel::accounts

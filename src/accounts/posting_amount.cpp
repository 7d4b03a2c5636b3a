// Steps 5 and 6 of a posting: the amount — a price level of the item, time billing (hours and
// an hourly rate, typed or set with the arrow keys), or an amount typed — then the discount or
// markup of the account, the amount on the entry line, and the credit-limit warning.
#include <cmath>
#include <string>

#include "accounts/posting_records.h"
#include "accounts/posting_steps.h"
#include "data/codec.h"
#include "data/item_record.h"
#include "data/money.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {

using platform::Key;
using platform::KeyCode;

namespace {

// These are character codes placed in the prompt text, not key codes; the keys pressed are
// compared as KeyCode::kLeft and KeyCode::kRight.
constexpr char kLeftArrow = 27, kRightArrow = 26;

// A price as the item file holds it (single precision) turned back into the decimal amount it
// was typed as, so that 12.34 posts as 12.34 and not as 12.3400001525879.
double DecimalPrice(double price) { return data::ParseNumber(ui::PlainNumber(price)); }

// Names the one field that a new price changes, so that RewriteFields can be given that field
// beside the record. Any level outside 0-2 gives level D, so the caller must check the letter
// first, as AskPricedAmount does.
double data::ItemRecord::*PriceMember(int level) {
  switch (level) {
    case 0:
      return &data::ItemRecord::ItemPriceA;
    case 1:
      return &data::ItemRecord::ItemPriceB;
    case 2:
      return &data::ItemRecord::ItemPriceC;
    default:
      return &data::ItemRecord::ItemPriceD;
  }
}

// The sum starts from a std::string, so adding a char appends one character. A literal plus a char
// would be pointer arithmetic instead.
std::string ArrowPrompt(const std::string& what) {
  return what + "  [" + kLeftArrow + "] to decrease; [" + kRightArrow +
         "] to increase; C/R = when set";
}

}  // namespace

// An attr of 0 stands for the session's current attribute. The clearing runs from the start of the
// charge column to the end of the credit column, so an amount left in either one is gone before
// the new one is written.
void PostingDialogue::ShowAmount(uint8_t attr) {
  if (attr == 0) attr = s_.state.Attribute();
  inventory::ClearCells(s_, kEntryRow, kChargeColumn, kCreditColumn + kAmountWidth - kChargeColumn);
  ui::WriteAt(s_, kEntryRow, AmountCol(), ui::FormatPicture(kEntryAmountPicture, draft_.amount),
              attr);
}

// Checks an answer and stores it in draft_.amount only when it passes every test; on false the
// draft is untouched and the callers beep and ask again. A zero needs care: without an item (item
// 0) it must have been typed as exactly "0", so "0.00" is refused there, while with an item a zero
// amount is let through.
bool PostingDialogue::TakeTypedAmount(const std::string& text, const std::string& typed) {
  if (typed.empty() || data::IsLetter(typed[0])) return false;
  const double amount = data::ParseNumber(text);
  if (draft_.item == 0 && amount == 0 && typed != "0") return false;
  if (HasMoreThanTwoDecimals(text)) return false;
  if (!AmountFits(amount, account_.header.HdrBalance)) return false;
  draft_.amount = amount;
  return true;
}

// Runs the amount step until it has an outcome other than Next::kAmount, which means "ask again"
// whether it comes from TimeBilling or from AfterAmount. Each round starts by zeroing hours and
// amount, so that hours from an abandoned time billing cannot stay with an amount typed
// afterwards.
PostingDialogue::Next PostingDialogue::AskAmount() {
  for (;;) {
    draft_.hours = 0;
    draft_.amount = 0;
    ClearRows(s_, kHintRow, kDetailRow);
    inventory::ClearCells(s_, kEntryRow, kChargeColumn,
                          kCreditColumn + kAmountWidth - kChargeColumn);
    Amount got;
    // The order matters: a priced item gets the price-level question whatever the function or kind
    // of account. Only then do charges to accounts that are not payables get the shorter question
    // with [T], and the rest a plain amount.
    if (draft_.item >= kFirstPricedItem)
      got = AskPricedAmount();
    else if (function_.charges && function_.kind != AccountKind::kPayable)
      got = AskChargeAmount();
    else
      got = AskPlainAmount();
    if (got == Amount::kMenu) return Next::kMenu;
    if (got == Amount::kBack) return BeforeAmount();
    // When time billing succeeds it returns kConfirm and control falls through to AfterAmount,
    // just as for an amount that was taken directly.
    if (got == Amount::kTime) {
      Next time = TimeBilling();
      if (time == Next::kMenu) return Next::kMenu;
      if (time == Next::kAmount) continue;
    }
    ClearRows(s_, kHintRow, kDetailRow);
    Next next = AfterAmount();
    if (next == Next::kAmount) continue;
    return next;
  }
}

// Takes a level letter, "T" or an amount. An answer that begins with a letter is settled inside
// the letter branch and never reaches TakeTypedAmount, which would refuse it anyway.
PostingDialogue::Amount PostingDialogue::AskPricedAmount() {
  data::ItemRecord item;
  RequireOk(inventory::ReadItem(s_, draft_.item, &item), "read the item");
  const uint8_t attr = s_.state.Attribute();
  ui::WriteAt(s_, kHintRow, 7, "Prices:", attr);
  const char* labels[] = {"Level A", "Level B", "Level C", "Level D"};
  const int labelCols[] = {14, 23, 32, 41};
  for (int level = 0; level < 4; ++level)
    ui::WriteAt(s_, kHintRow, labelCols[level], labels[level], attr);
  std::string prices;
  for (int level = 0; level < 4; ++level)
    prices += ui::FormatPicture("$$#########,.##", inventory::PriceOf(item, level));
  ui::WriteAt(s_, kDetailRow, 12, prices, attr);

  ui::LineRequest request;
  request.prompt = "7  Enter [A-D] for Price Level; [T] for Time Billing; or AMOUNT  $";
  request.AmountField = true;
  request.field = ui::FieldPosition{kEntryRow, AmountCol(), kAmountWidth};
  for (;;) {
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Amount::kMenu;
    if (answer.PreviousStepRequested) return Amount::kBack;
    const std::string& typed = answer.typed;
    if (!typed.empty() && data::IsLetter(typed[0])) {
      const char letter = data::Upper(typed[0]);
      if (typed.size() == 1 && letter == 'T') return Amount::kTime;
      if (typed.size() != 1 || letter < 'A' || letter > 'D') {
        s_.platform.screen.Beep();
        continue;
      }
      const int level = letter - 'A';
      double price = DecimalPrice(inventory::PriceOf(item, level));
      bool back = false;
      // A level without a price (0) cannot be posted, so the price is asked for here. An empty or
      // zero answer simply asks again; going back a step returns to question 7, not to the step
      // before the amount.
      while (price == 0) {
        ui::LineRequest ask;
        ask.prompt = std::string("8  Enter PRICE for level ") + letter + "    $";
        ask.AmountField = true;
        ui::LineResult given = ui::AskLine(s_, ask);
        if (given.EscPressed) return Amount::kMenu;
        if (given.PreviousStepRequested) {
          back = true;
          break;
        }
        if (!given.amount || *given.amount == 0) continue;
        if (!AmountFits(*given.amount, account_.header.HdrBalance)) {
          s_.platform.screen.Beep();
          continue;
        }
        // The level's price is the item's from now on, whatever becomes of this posting.
        inventory::SetPrice(&item, level, *given.amount);
        // SetPrice has already changed the record in memory; this carries the change to the item
        // file, naming only the chosen level's field.
        RequireOk(RewriteFields(*inventory::ItemFile(s_), draft_.item, item, PriceMember(level)),
                  "write the item's price");
        price = *given.amount;
      }
      // The flag is needed because a continue inside the price loop would only repeat question 8;
      // here it repeats question 7.
      if (back) continue;
      // A price already on file has not been tested yet, and whether it fits depends on this
      // account's balance.
      if (!AmountFits(price, account_.header.HdrBalance)) {
        s_.platform.screen.Beep();
        continue;
      }
      draft_.amount = price;
      return Amount::kTaken;
    }
    if (TakeTypedAmount(answer.text, typed)) return Amount::kTaken;
    s_.platform.screen.Beep();
  }
}

PostingDialogue::Amount PostingDialogue::AskChargeAmount() {
  ui::LineRequest request;
  request.prompt = "7  Enter [T] for Time Billing; or enter AMOUNT  $";
  request.AmountField = true;
  request.field = ui::FieldPosition{kEntryRow, AmountCol(), kAmountWidth};
  for (;;) {
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Amount::kMenu;
    if (answer.PreviousStepRequested) return Amount::kBack;
    const std::string& typed = answer.typed;
    if (typed.size() == 1 && data::Upper(typed[0]) == 'T') return Amount::kTime;
    if (TakeTypedAmount(answer.text, typed)) return Amount::kTaken;
    s_.platform.screen.Beep();
  }
}

// The wording follows the sign of the account's percent, negative for a discount and positive for
// a markup. It asks for the amount before the percent, because AfterAmount offers to apply the
// percent later.
PostingDialogue::Amount PostingDialogue::AskPlainAmount() {
  ui::LineRequest request;
  if (!function_.charges || Percent() == 0)
    request.prompt = "13  Enter TRANSACTION AMOUNT";
  else if (Percent() < 0)
    request.prompt = "11  Enter non-discounted TRANSACTION AMOUNT";
  else
    request.prompt = "12  Enter non-marked up TRANSACTION AMOUNT";
  request.prompt += "  $";
  const int64_t balance = account_.header.HdrBalance;
  // For these two items a balance other than zero is offered as the default, without its sign: a
  // balance of -12500 cents is offered as 125 dollars.
  const bool offersBalance =
      (draft_.item == kOnAccountItem || draft_.item == kDisbursementItem) && balance != 0;
  const double balanceDollars = data::DollarsOf(balance < 0 ? -balance : balance);
  if (offersBalance) {
    std::string dollars = data::FormatNumber(balanceDollars);
    request.prompt += " C/R = $" + dollars.substr(dollars.find_first_not_of(' '));
  }
  request.AmountField = true;
  request.field = ui::FieldPosition{kEntryRow, AmountCol(), kAmountWidth};
  for (;;) {
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Amount::kMenu;
    if (answer.PreviousStepRequested) return Amount::kBack;
    // This must come before TakeTypedAmount, which refuses an empty answer. While a balance is
    // offered, a typed zero also means the whole balance.
    if (offersBalance && (answer.typed.empty() || (answer.amount && *answer.amount == 0))) {
      draft_.amount = balanceDollars;
      return Amount::kTaken;
    }
    if (TakeTypedAmount(answer.text, answer.typed)) return Amount::kTaken;
    s_.platform.screen.Beep();
  }
}

// Only a preview; the draft is not changed. The percent is always included here: a rate of 40 for
// 1.5 hours at -10 percent shows 54, while TimeBilling stores 60 and leaves the percent to the
// question in AfterAmount.
void PostingDialogue::ShowPrice(double rate, double hours) {
  const double price = rate * hours;
  const double adjusted = price + price * Percent() / 100;
  const uint8_t attr = s_.state.Attribute();
  ui::WriteAt(s_, kDetailRow, 35, ui::FormatPicture("$$#####,.##", rate), attr);
  ui::WriteAt(s_, kDetailRow, 68, ui::FormatPicture("$$######,.##", adjusted), attr);
  ui::WriteAt(s_, kEntryRow, AmountCol(), ui::FormatPicture(kEntryAmountPicture, adjusted),
              ui::kReverseVideo);
}

// Asks for the time and then the rate, each typed or, after an empty answer, set with the arrow
// keys. Going back from the rate returns to the time, and from the time to the amount question.
// The draft is filled only at the end, so leaving earlier stores nothing.
PostingDialogue::Next PostingDialogue::TimeBilling() {
  const uint8_t attr = s_.state.Attribute();
  inventory::ClearCells(s_, kEntryRow, AmountCol(), kAmountWidth);
  ClearRows(s_, kHintRow, kDetailRow);
  ui::WriteAt(s_, kDetailRow, 1, "Time:", attr);
  ui::WriteAt(s_, kDetailRow, 20, "x Hourly Rate:", attr);
  // The percent, where the account has one, would run into the rate before it and the price
  // label after it: it moves one column right, and the label gives up its "= " to make room.
  if (Percent() == 0) {
    ui::WriteAt(s_, kDetailRow, 58, "= Price:", attr);
  } else {
    const std::string percent = Percent() < 0 ? ui::FormatPicture("- ###.#% DISCNT", -Percent())
                                              : ui::FormatPicture("+ ###.#%MARKUP", Percent());
    ui::WriteAt(s_, kDetailRow, 46, percent, attr);
    ui::WriteAt(s_, kDetailRow, 62, "Price:", attr);
  }

  for (;;) {
    // The time, in hundredths of an hour as the entry keeps it (single precision).
    double hundredths = 0;
    ui::LineRequest timeRequest;
    timeRequest.prompt = "9  Enter TIME in hours (XX.XX) C/R=Help";
    ui::LineResult time = ui::AskLine(s_, timeRequest);
    if (time.EscPressed) return Next::kMenu;
    if (time.PreviousStepRequested) return Next::kAmount;
    if (!time.text.empty()) {
      // Both the parsed number and the product are rounded to single precision; 1.25 hours becomes
      // 125.
      hundredths = static_cast<float>(static_cast<float>(data::ParseNumber(time.text)) * 100.0f);
      if (hundredths == 0) {
        s_.platform.screen.Beep();
        continue;
      }
      ui::WriteAt(s_, kDetailRow, 6, ui::FormatPicture("####.## HOURS", hundredths / 100), attr);
    } else {
      ArrowSetting setting;
      ui::ShowPromptLine(s_, ArrowPrompt("2.1.10  Set TIME:"));
      auto show = [&] {
        ui::WriteAt(s_, kDetailRow, 6, ui::FormatPicture("####.## Hours", setting.value / 100),
                    attr);
      };
      show();
      for (;;) {
        const Key key = NextKey(s_);
        if (key.Is(KeyCode::kEsc)) return Next::kMenu;
        // Enter is ignored while the value is still zero, so the loop cannot end without a time.
        if (key.Is(KeyCode::kEnter) && setting.value != 0) break;
        if (key.Is(KeyCode::kRight)) setting.Right();
        if (key.Is(KeyCode::kLeft)) setting.Left();
        show();
      }
      ui::ClearPromptLine(s_);
      hundredths = setting.value;
    }
    const double hours = hundredths / 100;

    bool backToTime = false;
    double rate = 0;
    for (;;) {
      ui::LineRequest rateRequest;
      rateRequest.prompt = "11  Enter HOURLY RATE (XXXX.XX) C/R=Help";
      ui::LineResult typed = ui::AskLine(s_, rateRequest);
      if (typed.EscPressed) return Next::kMenu;
      if (typed.PreviousStepRequested) {
        backToTime = true;
        break;
      }
      if (!typed.text.empty()) {
        rate = data::ParseNumber(typed.text);
        if (rate == 0) {
          s_.platform.screen.Beep();
          continue;
        }
        ShowPrice(rate, hours);
      } else {
        ArrowSetting setting;
        // The arrows start from the rate last accepted this way. Unlike the time, this value is in
        // whole units of the rate and is not divided by 100.
        setting.value = s_.state.LastArrowRate;
        ui::ShowPromptLine(s_, ArrowPrompt("2.1.12  HOURLY RATE:"));
        ShowPrice(setting.value, hours);
        for (;;) {
          const Key key = NextKey(s_);
          if (key.Is(KeyCode::kEsc)) return Next::kMenu;
          if (key.Is(KeyCode::kEnter) && setting.value != 0) break;
          if (key.Is(KeyCode::kRight)) setting.Right();
          if (key.Is(KeyCode::kLeft)) setting.Left();
          ShowPrice(setting.value, hours);
        }
        ui::ClearPromptLine(s_);
        rate = setting.value;
        // Remembered before the size check below, so a rate refused there is still the starting
        // point when the arrows are used again. A typed rate does not change it.
        s_.state.LastArrowRate = rate;
      }
      // Tests the product before any percent; when it does not fit, only the rate is asked again
      // and the time is kept. AfterAmount tests again once the percent is applied.
      if (!AmountFits(rate * hours, account_.header.HdrBalance)) {
        s_.platform.screen.Beep();
        continue;
      }
      break;
    }
    if (backToTime) continue;
    draft_.amount = rate * hours;
    // The draft keeps hundredths, not hours: 125 for 1.25 hours, while the amount above used 1.25.
    draft_.hours = hundredths;
    ClearRows(s_, kHintRow, kDetailRow);
    return Next::kConfirm;  // the caller goes on with the discount question
  }
}

// Finishes the amount, whichever way it was entered: the percent if wanted, the entry line, then
// the credit-limit warning, which therefore judges the adjusted amount.
PostingDialogue::Next PostingDialogue::AfterAmount() {
  if (function_.charges && Percent() != 0) {
    std::string question = " . .14  Apply DISCOUNT/MARKUP?  [Y/N]";
    // Positions 0 and 2 are the blanks before the two dots; digits 2 and 1 would make the number
    // read 2.1.14.
    question[0] = function_.menuDigit;
    question[2] = function_.itemDigit;
    ui::KeyAnswer answer = ui::AskKey(s_, question, "", /*noMenuPrefix=*/true);
    if (answer.EscPressed) return Next::kMenu;
    if (answer.PreviousStepRequested) return Next::kAmount;
    if (answer.key == "Y") {
      // An amount of 200 at -15 percent becomes 170. If the result does not fit, kAmount makes
      // AskAmount start over from zero.
      const double adjusted = draft_.amount + draft_.amount * Percent() / 100;
      if (!AmountFits(adjusted, account_.header.HdrBalance)) {
        s_.platform.screen.Beep();
        return Next::kAmount;
      }
      draft_.amount = adjusted;
    }
  }
  ShowAmount();

  const int64_t limit = account_.header.HdrCreditLimit;
  // A limit of 0 means no check, and reaching the limit exactly gives no warning. All figures are
  // in cents: with a limit of 50000 and a balance of 45000, a charge of 60.00 makes 51000 and
  // warns. The warning does not forbid the posting; Enter goes on with it.
  if (IsReceivable() && function_.charges && limit != 0 &&
      account_.header.HdrBalance + data::CentsOf(draft_.amount) > limit) {
    s_.platform.screen.Beep();
    ui::ShowPromptLine(s_, "WARNING-CREDIT LIMIT EXCEEDED.  Press C/R to continue...");
    for (;;) {
      const Key key = NextKey(s_);
      if (key.Is(KeyCode::kEnter)) break;
      if (key.Is(KeyCode::kEsc)) return Next::kMenu;
      if (key.Is(KeyCode::kF10)) return Next::kDescription;
    }
    ui::ClearPromptLine(s_);
  }
  // Only receivables are asked for an employee; for other accounts AfterEmployee picks the next
  // step at once.
  return IsReceivable() ? Next::kEmployee : AfterEmployee();
}

}  // namespace kestrel::accounts

/*
 * Runs the numbered questions that add an account header or change one, then saves it. Each pass
 * asks add or update, fills one working account in memory, walks the prompts forward and back over
 * it, and saves at the end however the prompts were left. Most answers change only that working
 * copy until the save, but a new item description is written to its file at once. The prompts
 * share the working account and the current step number, which places the input field on the
 * screen. Other functions enter through a hand-over that lends the dialogue its own menu position
 * and passes back the account number.
 */
#include "accounts/account_header_dialog.h"

#include <cmath>
#include <optional>
#include <string>

#include "accounts/account_file.h"
#include "accounts/account_header_fields.h"
#include "accounts/account_header_screen.h"
#include "accounts/account_names.h"
#include "accounts/name_insert.h"
#include "data/codec.h"
#include "data/money.h"
#include "inventory/item_file.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

using platform::KeyCode;

// The step numbers are also the values of HeaderPart: a step is cast to the part of the screen it
// highlights. Changing one numbering without the other would highlight and edit the wrong field.
constexpr int kFirstStep = 1;
constexpr int kLastStep = 19;
using data::kMainMenuStep;

// Where an answer leads: on to the following step, back to the one before, or out of the prompts
// altogether. Leaving still saves what was accepted so far.
enum class StepEnd { kNext, kPrevious, kLeave };
// kBackToQuestion comes from stepping back past the first prompt and returns to add or update;
// kDone ends the dialogue. Both pass through the save.
enum class SequenceEnd { kBackToQuestion, kDone };

// The outcome of one question of the dialogue.
struct Answer {
  // kNext together with an empty text means "keep the present value", which most steps treat as a
  // finished answer.
  StepEnd end = StepEnd::kNext;
  std::string text;  // the answer, blanks around it removed
  std::optional<double> amount;
  std::optional<int64_t> listChoice;
  std::string listChoiceText;
};

class HeaderDialog {
 public:
  HeaderDialog(data::Session& s, AccountKind kind, bool fromAnotherFunction)
      : s_(s), kind_(kind), words_(WordsOf(kind)), fromAnotherFunction_(fromAnotherFunction) {}

  // Returns the account number of the latest save, or 0. If account 12 is saved by stepping back
  // out of prompt 1 and the operator then presses Esc at the question, the result is still 12; a
  // further pass that ends without a name sets it to 0.
  int64_t Run() {
    ui::InstallLookupHooks();
    ClearScreen();
    int64_t chosen = 0;
    for (;;) {
      std::optional<bool> adding = AskAddOrUpdate();
      if (!adding) return chosen;
      if (*adding) {
        StartAdding();
      } else if (!StartUpdating()) {
        return chosen;
      }
      SequenceEnd end = RunPrompts();
      // Saved before the end is looked at, so Esc in the middle of the prompts keeps the answers
      // already accepted.
      chosen = Save();
      if (end == SequenceEnd::kDone) return chosen;
    }
  }

 private:
  // ---- opening ----------------------------------------------------------------------------

  // True for [A]dd, false for [U]pdate; nothing for Esc or F10.
  std::optional<bool> AskAddOrUpdate() {
    for (;;) {
      ui::KeyAnswer key = ui::AskKey(s_, kAddOrUpdateQuestion, "AU", /*noMenuPrefix=*/true);
      if (key.EscPressed || key.PreviousStepRequested) return std::nullopt;
      if (key.key == "A") return true;
      if (key.key == "U") return false;
      s_.platform.screen.Beep();
    }
  }

  // Replaces the whole working account, so nothing of the account from an earlier pass carries
  // over. It is also reached from the update prompt by F9.
  void StartAdding() {
    account_ = NewAccount(s_, kind_);
    ClearScreen();
    RequireOk(AccountHeaderScreen(s_, account_, kind_), "store the account balance");
    const uint8_t attr = s_.state.Attribute();
    ui::WriteAt(s_, 21, 2, MenuDigitOf(kind_) + ".3 - ADDING ACCOUNT HEADER TO FILE:", attr);
    ui::WriteAt(s_, 23, 2, "Enter data", attr);
  }

  // Asks for the account; false when the menu is to return.
  bool StartUpdating() {
    // Only an answer without an account number asks again. An account of another kind shows its
    // message and ends the dialogue; because false makes Run return at once, the refused account
    // left in account_ is never saved.
    for (;;) {
      ClearScreen();
      ui::AccountRequest request;
      request.prompt = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";
      request.update = true;
      ui::AccountAnswer answer = ui::AskAccount(s_, request);
      if (answer.EscPressed || answer.PreviousStepRequested) return false;
      // Tested before the record number, because the operator has asked for a new account here
      // instead of naming one.
      if (answer.AddUpdateRequested) {
        StartAdding();
        return true;
      }
      if (answer.record <= 0) {
        s_.platform.screen.Beep();
        continue;
      }
      if (!LoadForUpdate(answer.record)) {
        s_.platform.screen.Beep();
        ui::AskContinue(s_, kAccountNotOnDisk);
        return false;
      }
      break;
    }
    ClearScreen();
    RequireOk(AccountHeaderScreen(s_, account_, kind_), "store the account balance");
    const uint8_t attr = s_.state.Attribute();
    ui::WriteAt(s_, 18, 2, MenuDigitOf(kind_) + ".3 - UPDATING ACCOUNT HEADER:", attr);
    ui::WriteAt(s_, 20, 2, "To change:  Enter new data", attr);
    ui::WriteAt(s_, 21, 2, "No change:  Press C/R to move to next field", attr);
    ui::WriteAt(s_, 22, 2, "To delete:  Enter zero (0) or blank space", attr);
    ui::WriteAt(s_, 23, 2, "Functions:", attr);
    ui::WriteAt(s_, 23, 13, "F1=On Line Help   F6=List Box  F10=Repeat prior step   Esc=Menu",
                attr);
    return true;
  }

  // Loads the account for the update; false when it belongs to another kind.
  bool LoadForUpdate(int64_t record) {
    RequireOk(LoadAccount(s_, record, &account_), "read the account");
    data::LookupRecord& lookup = account_.lookup;
    const int64_t link = account_.header.HdrLookupRecord;
    // A look-up record that does not name this account is another account's entry (or a
    // sentinel): this account has no entry of its own, and nothing of that record is used.
    if (link > 0 && (lookup.LkpHeaderRecord != record || link == 1)) {
      // With the link at 0 the account counts as nameless: prompt 2 insists on a name, and until
      // one is accepted the save writes nothing.
      account_.header.HdrLookupRecord = 0;
      lookup = data::LookupRecord{};
    }
    const std::string kind = LookupKindOf(kind_);
    const bool blankKind = lookup.LkpKind.find_first_not_of(' ') == std::string::npos;
    // The first records of the index (the entries of an index's first days) are put right
    // rather than refused.
    if (!blankKind && lookup.LkpKind != kind && account_.header.HdrLookupRecord > 3) return false;
    // These repairs are made in memory only and reach the file with the save.
    lookup.LkpKind = kind;
    lookup.LkpHeaderRecord = record;
    if (lookup.LkpSplit.empty()) lookup.LkpSplit = SplitText(0);
    return true;
  }

  void ClearScreen() { s_.platform.screen.Clear(s_.state.Attribute()); }

  // ---- the prompts ------------------------------------------------------------------------

  bool Applies(int step) const {
    const data::HeaderRecord& h = account_.header;
    switch (step) {
      case 7:
        // The next bill of an account that charges interest and owes something is set by the
        // bill run.
        return !(h.HdrChargeInterest == "Y" && h.HdrBalance > 0);
      // Step 13 asks a receivable for its price level and an employee for exemptions; a payable
      // has neither.
      case 13:
        return kind_ != AccountKind::kPayable;
      case 15:
        return kind_ == AccountKind::kReceivable;
      default:
        return true;
    }
  }

  // Walks the steps with a position and a direction. The direction is remembered so that a step
  // that does not apply is passed in the way the operator was moving: for a payable, F10 at step
  // 14 passes 13 and lands on 12. With a fixed forward skip it would bounce straight back to 14.
  SequenceEnd RunPrompts() {
    int step = kFirstStep;
    int direction = 1;
    for (;;) {
      if (step < kFirstStep) return SequenceEnd::kBackToQuestion;
      if (step > kLastStep) {
        // A calling function is waiting for the account, so the closing prompt is left out.
        if (fromAnotherFunction_) return SequenceEnd::kDone;
        if (!ContinueAfterLastStep()) return SequenceEnd::kDone;
        step = kLastStep;
        direction = -1;
        continue;
      }
      if (!Applies(step)) {
        step += direction;
        continue;
      }
      const HeaderPart part = static_cast<HeaderPart>(step);
      // The field is highlighted while its question is open. It is drawn again in normal colours
      // after each outcome, Esc included, which also shows the accepted value.
      DrawHeaderPart(s_, account_, kind_, part, ui::kReverseVideo);
      StepEnd end = AskStep(step);
      DrawHeaderPart(s_, account_, kind_, part);
      if (end == StepEnd::kLeave) return SequenceEnd::kDone;
      direction = end == StepEnd::kNext ? 1 : -1;
      step += direction;
    }
  }

  // "  Press C/R to continue...": F10 goes back to the remarks, any other key ends.
  bool ContinueAfterLastStep() {
    ui::ShowPromptLine(s_, "  Press C/R to continue...");
    s_.platform.screen.Present();
    platform::Key key = s_.platform.keyboard.Read();
    ui::ClearPromptLine(s_);
    return key.Is(KeyCode::kF10);
  }

  // Puts one question through the line editor and reduces its result to an Answer. The input field
  // is found from currentStep_, so AskStep must set that first; withField is false for answers
  // that are not typed into the step's own field, such as an item's description.
  Answer Ask(const std::string& prompt, int maxLength, bool withField = true, bool amount = false,
             bool listBox = false) {
    ui::LineRequest request;
    request.prompt = prompt;
    request.maxLength = maxLength;
    request.AmountField = amount;
    request.offersListBox = listBox;
    if (withField && currentStep_ > 0) {
      PartPlace place = PlaceOf(static_cast<HeaderPart>(currentStep_));
      request.field = ui::FieldPosition{place.row, place.col, place.width};
    }
    ui::LineResult result = ui::AskLine(s_, request);
    Answer answer;
    answer.text = result.text;
    answer.amount = result.amount;
    answer.listChoice = result.ListChoice;
    answer.listChoiceText = result.ListChoiceText;
    if (result.EscPressed) answer.end = StepEnd::kLeave;
    // Stands after the Esc test, so a request for the previous step wins if both are reported.
    if (result.PreviousStepRequested) answer.end = StepEnd::kPrevious;
    return answer;
  }

  void Refuse() { s_.platform.screen.Beep(); }

  // Repeats the same step, with a beep, until it yields an outcome. A step refuses an answer by
  // returning nothing.
  StepEnd AskStep(int step) {
    currentStep_ = step;
    for (;;) {
      std::optional<StepEnd> end = AskOnce(step);
      if (end) return *end;
      Refuse();
    }
  }

  // One question of prompt `step`; nothing when the answer was refused.
  std::optional<StepEnd> AskOnce(int step) {
    data::HeaderRecord& h = account_.header;
    const std::string dateWord = words_.dateWord;
    // Most cases share one pattern: an answer that ends the step or is empty returns before
    // anything is changed, so plain C/R keeps the old value. A typed value is checked first and
    // stored only when it passes.
    switch (step) {
      case 1: {
        Answer a = Ask("1  Enter ACCOUNT ID CODE (6 characters, first must be numeric)", 6);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> id = IdCodeAnswer(a.text);
        if (!id) return std::nullopt;
        account_.lookup.LkpAccountId = *id;
        return StepEnd::kNext;
      }
      case 2:
        return AskName();
      case 3:
      case 4: {
        Answer a = Ask(
            step == 3 ? "3  Enter FIRST LINE OF ADDRESS" : "4  Enter SECOND LINE OF ADDRESS", 30);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        (step == 3 ? h.HdrAddress1 : h.HdrAddress2) = a.text == "0" ? "" : a.text;
        return StepEnd::kNext;
      }
      case 5: {
        Answer a = Ask("5  Enter THIRD LINE OF ADDRESS", 30);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        // Only "0" clears the line: an address may well begin with "#" or "(".
        account_.address3 = a.text == "0" ? "" : a.text;
        return StepEnd::kNext;
      }
      case 6: {
        Answer a = Ask("6  Enter TELEPHONE NUMBER  (XXXXXXX or XXXXXXXXXX, etc.)", 12);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> phone = TelephoneAnswer(h.HdrTelephone, a.text);
        if (!phone) return std::nullopt;
        h.HdrTelephone = *phone;
        return StepEnd::kNext;
      }
      case 7:
        return AskNextDate();
      case 8: {
        Answer a = Ask("8  Enter REGULAR PAYMENT AMOUNT    $", 0, true, /*amount=*/true);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        // Checked here, while the operator can still type another amount, rather than left for the
        // save.
        if (!a.amount || !FitsNumText(*a.amount, 9)) return std::nullopt;
        h.HdrRegularAmount = *a.amount;
        return StepEnd::kNext;
      }
      case 9: {
        Answer a = Ask("9  Enter " + dateWord + " INTERVAL in months [1-6, 12] or days [7, 14, 20]",
                       3, /*withField=*/false);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> code = IntervalCodeAnswer(a.text);
        if (!code) return std::nullopt;
        h.HdrInterval = *code;
        return StepEnd::kNext;
      }
      case 10: {
        Answer a = Ask("10  Enter number of regular PAYMENTS REMAINING  [0-999]", 3);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<int64_t> n = WholeNumber(a.text, 0, 999);
        if (!n) return std::nullopt;
        h.HdrPaymentsLeft = *n;
        return StepEnd::kNext;
      }
      case 11:
        return AskRegularItem();
      case 12:
        // Step 12 is two different questions. A receivable names an employee through the account
        // prompt, while the other kinds give an expense code.
        return kind_ == AccountKind::kReceivable ? AskEmployee() : AskExpenseCode();
      case 13: {
        const bool receivable = kind_ == AccountKind::kReceivable;
        Answer a = Ask(
            receivable ? "13  Enter PRICE LEVEL  [A-D]" : "13  Enter number of EXEMPTIONS  [0-9]",
            1);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> value =
            receivable ? PriceLevelAnswer(a.text) : ExemptionsAnswer(a.text);
        if (!value) return std::nullopt;
        // One header field serves both questions: the price level of a receivable and the number
        // of exemptions of an employee.
        h.HdrPriceLevel = *value;
        return StepEnd::kNext;
      }
      case 14: {
        Answer a = Ask("14  Enter CREDIT LIMIT for this account  (ie: 500, etc.)    $", 0);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        // The limit is typed in whole dollars and cents with a point, never as cents.
        std::optional<double> dollars = PlainNumberAnswer(Unformatted(a.text));
        if (!dollars) return std::nullopt;
        // "$1,500.00" loses its dollar sign and comma, becomes 1500 and is kept as 150000 cents.
        // The text made below is thrown away; it only proves that the cents fit in eight
        // characters.
        int64_t cents = data::CentsOf(*dollars);
        std::string text;
        if (!data::FormatNumText(cents, 8, &text).ok()) return std::nullopt;
        h.HdrCreditLimit = cents;
        return StepEnd::kNext;
      }
      case 15: {
        Answer a = Ask("15  Enter dollar amount for UNBILLED TIME    $", 0, true, /*amount=*/true);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        if (!a.amount || !FitsS4(*a.amount)) return std::nullopt;
        h.HdrUnbilledTime = *a.amount;
        return StepEnd::kNext;
      }
      case 16: {
        Answer a = Ask("16  Enter TAXPAYER ID/SOCIAL SECURITY NO.", 11);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> id = TaxpayerIdAnswer(a.text);
        if (!id) return std::nullopt;
        h.HdrTaxpayerId = *id;
        return StepEnd::kNext;
      }
      case 17: {
        Answer a = Ask("17  Charge INTEREST?  [Y/N]", 1);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<std::string> yes = YesNoAnswer(a.text);
        if (!yes) return std::nullopt;
        h.HdrChargeInterest = *yes;
        return StepEnd::kNext;
      }
      case 18: {
        const bool employee = kind_ == AccountKind::kEmployee;
        Answer a =
            Ask(employee ? "18  Enter HOURLY WAGE RATE   $"
                         : "18  Enter DISCOUNT/MARKUP % (minus sign=Discount; otherwise=Markup) ",
                8);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        std::optional<double> rate = PlainNumberAnswer(Unformatted(a.text));
        // For a discount this keeps the rate above -100 percent: -99.5 is taken, -100 is refused.
        // The same test applies to an employee's wage.
        if (!rate || *rate <= -100 || !FitsS4(*rate)) return std::nullopt;
        // Holds the hourly wage of an employee and the discount or markup percentage of the other
        // kinds, so its meaning depends on the kind of account.
        h.HdrRatePercent = *rate;
        return StepEnd::kNext;
      }
      case 19: {
        Answer a = Ask("19  Enter REMARKS", 30);
        if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
        account_.remarks = a.text == "0" ? "" : a.text;
        return StepEnd::kNext;
      }
      default:
        return StepEnd::kNext;
    }
  }

  // The name step is what makes an account savable, because SaveAccount writes nothing without a
  // look-up record. That is why an empty answer is refused while there is none, though F10 and Esc
  // still get out.
  std::optional<StepEnd> AskName() {
    Answer a = Ask("2  NAME  (Include * for alphabetizing)", 30);
    if (a.end != StepEnd::kNext) return a.end;
    const bool hasName = account_.header.HdrLookupRecord > 0;
    if (a.text.empty()) {
      // Updating: the name stays. An account without a name cannot do without one.
      if (hasName) return StepEnd::kNext;
      return std::nullopt;
    }
    std::optional<IndexName> name = IndexNameOf(a.text);
    if (!name) return std::nullopt;
    // Done as soon as the name is accepted, not left for the save, which relies on the look-up
    // link being there.
    RequireOk(InsertNameEntry(s_, account_, *name, kind_), "place the name in the index");
    return StepEnd::kNext;
  }

  // The present date is both shown in the prompt and handed to NormalizeDate along with the typed
  // text. Year, month and day are stored together after both conversions succeed, so a refused
  // date never leaves a mixture of old and new parts.
  std::optional<StepEnd> AskNextDate() {
    const std::string current = NextDateText(account_.header);
    const std::string prompt = ui::DatePrompt(
        s_.state.profile, "7  Enter NEXT " + std::string(words_.dateWord) + " DATE ", current);
    Answer a = Ask(prompt, 8);
    if (a.end != StepEnd::kNext || a.text.empty()) return a.end;
    std::optional<std::string> date = ui::NormalizeDate(s_.state, a.text, current);
    if (!date) return std::nullopt;
    std::optional<NextDate> next = NextDateOf(*date);
    if (!next) return std::nullopt;
    account_.header.HdrNextYear = next->year;
    account_.header.HdrNextMonth = next->month;
    account_.header.HdrNextDay = next->day;
    return StepEnd::kNext;
  }

  // Loops for one case only: F10 at the description question returns to the item number, not to
  // step 10.
  std::optional<StepEnd> AskRegularItem() {
    for (;;) {
      Answer a = Ask("11  Enter ITEM NUMBER for regular payment description  F6=LB", 5, true, false,
                     /*listBox=*/true);
      if (a.end != StepEnd::kNext) return a.end;
      int64_t item = 0;
      // A choice from the list box comes before the typed text, which may be empty then and would
      // otherwise count as no change.
      if (a.listChoice) {
        item = *a.listChoice;
      } else if (a.text.empty()) {
        return StepEnd::kNext;
      } else {
        std::optional<int64_t> n = WholeNumber(a.text, 0, inventory::kLastItemNumber);
        if (!n) return std::nullopt;
        item = *n;
      }
      // Must precede the read below: an item outside the file is refused with a beep here, whereas
      // a failed read ends the program.
      if (!IsRegularPaymentItem(item)) return std::nullopt;
      // Stored before the description is asked, so the redrawn field shows the new number during
      // that question. Esc there keeps the number, and the save writes it.
      account_.header.HdrRegularItem = item;
      DrawHeaderPart(s_, account_, kind_, HeaderPart::kRegularItem, ui::kReverseVideo);
      // Item 0 stands for no item, so there is no record to read.
      if (item == 0) return StepEnd::kNext;

      data::ItemRecord record;
      RequireOk(inventory::ReadItem(s_, item, &record), "read the item");
      if (!inventory::IsFreeItem(record)) return StepEnd::kNext;
      // A payment described by a blank item gets its description here.
      Answer d = Ask("4  Enter DESCRIPTON for item number" + data::FormatNumber(item), 30,
                     /*withField=*/false);
      if (d.end == StepEnd::kLeave) return StepEnd::kLeave;
      if (d.end == StepEnd::kPrevious) continue;
      // An empty description leaves the item blank and still goes on. A typed one is written at
      // once and stays in the item file even if the account is never saved.
      if (!d.text.empty()) {
        record.ItemDescription = d.text;
        RequireOk(inventory::WriteItem(s_, item, record), "write the item");
      }
      return StepEnd::kNext;
    }
  }

  // Items 9 (the regular payment) and 20 up describe a regular payment; the other reserved
  // items name other transactions. An item must exist in the file: a number past its end
  // would leave a gap of undefined records.
  bool IsRegularPaymentItem(int64_t item) const {
    if (item == 0) return true;
    if (item < 0 || (item >= 1 && item <= 8) || (item >= 10 && item <= 19)) return false;
    return inventory::ItemFile(s_) && item <= s_.state.counts.ItemCount;
  }

  std::optional<StepEnd> AskEmployee() {
    ui::AccountRequest request;
    request.prompt = "12  Enter responsible EMPLOYEE NAME/NUMBER  F6=LB";
    request.employee = true;
    ui::AccountAnswer a = ui::AskAccount(s_, request);
    if (a.EscPressed) return StepEnd::kLeave;
    if (a.PreviousStepRequested) return StepEnd::kPrevious;
    if (!a.Answered()) return std::nullopt;
    data::HeaderRecord& h = account_.header;
    if (a.record > 0) {
      h.HdrEmployeeRecord = a.record;
      // The "***" marks the account as having no expense code, which is what makes the printed
      // form show the employee number in its place.
      h.HdrLedgerCode = kNoLedgerCode;
    } else if (!a.text.empty()) {
      // Text that led to no account clears the employee; an empty answer leaves both fields alone.
      h.HdrEmployeeRecord = 0;
    }
    return StepEnd::kNext;
  }

  std::optional<StepEnd> AskExpenseCode() {
    Answer a = Ask("12  Enter EXPENSE ACCOUNT code  F6=LB", 3, true, false, /*listBox=*/true);
    if (a.end != StepEnd::kNext) return a.end;
    if (a.listChoice) {
      account_.header.HdrLedgerCode =
          a.listChoiceText.empty() ? std::to_string(*a.listChoice) : a.listChoiceText;
    } else if (!a.text.empty()) {
      account_.header.HdrLedgerCode = a.text;
    }
    return StepEnd::kNext;
  }

  // ---- helpers ----------------------------------------------------------------------------

  static std::string Unformatted(std::string text) {
    std::string out;
    for (char c : text)
      if (c != ',' && c != '$') out += c;
    return out;
  }

  // Takes digits only, so a sign, a point or an inner blank is refused, and "007" gives 7. The
  // limit of nine digits keeps stoll from throwing on a number too large for it.
  static std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
    for (char c : text)
      if (c < '0' || c > '9') return std::nullopt;
    if (text.empty() || text.size() > 9) return std::nullopt;
    int64_t n = std::stoll(text);
    if (n < low || n > high) return std::nullopt;
    return n;
  }

  // Formats the value as a trial and keeps only whether that worked; the text is dropped.
  static bool FitsNumText(double value, int width) {
    std::string text;
    return data::FormatNumText(value, width, &text).ok();
  }

  // Turns away infinities and not-a-number as well as magnitudes of 1e30 and more.
  static bool FitsS4(double value) { return std::isfinite(value) && std::fabs(value) < 1e30; }

  // ---- leaving ----------------------------------------------------------------------------

  int64_t Save() {
    bool saved = false;
    RequireOk(SaveAccount(s_, account_, &saved), "save the account");
    if (!saved) return 0;
    s_.state.SelectedAccount = account_.headerRecord;
    return account_.headerRecord;
  }

  data::Session& s_;
  AccountKind kind_;
  const KindWords& words_;
  bool fromAnotherFunction_;
  // The working copy. StartAdding or LoadForUpdate fills it, the prompts change it, and the next
  // pass overwrites it after the save.
  Account account_;
  // 0 until the first prompt; a question asked then would get no field position.
  int currentStep_ = 0;
};

// Runs the dialogue on behalf of another function and goes back to it. The return step and the
// menu position are copied first, because the shared run state is overwritten while the dialogue
// runs.
void RunHandOver(data::Session& s, AccountKind kind) {
  data::RunState& st = s.state;
  const int back = st.ReturnStepCode;
  const std::string group = st.MenuGroup;
  const std::string item = st.MenuItem;
  // Cleared before the files are opened, so that a failed opening leaves no old return step or
  // account number behind. The step code set by OpenAccountFiles then stands.
  st.ReturnStepCode = 0;
  st.ReturnAccount = 0;
  if (!OpenAccountFiles(s)) return;
  st.StepCode = back;
  // The dialogue is the function x.3 of its kind while it runs: its prompts are numbered so,
  // and its dates are the next dates of that function.
  st.MenuGroup = MenuDigitOf(kind);
  st.MenuItem = "3";
  const int64_t account = MaintainAccountHeader(s, kind, /*fromAnotherFunction=*/true);
  st.MenuGroup = group;
  st.MenuItem = item;
  // The caller finds the saved account here, or 0 when nothing was saved.
  st.ReturnAccount = account;
  // Set again after the dialogue, so control returns to the caller whatever the step code became
  // in the meantime.
  st.StepCode = back;
}

}  // namespace

// Expects the company's files to be open; the hand-over and the menu step both open them before
// calling it.
int64_t MaintainAccountHeader(data::Session& s, AccountKind kind, bool fromAnotherFunction) {
  return HeaderDialog(s, kind, fromAnotherFunction).Run();
}

void MaintainAccountHeaderStep(data::Session& s) {
  if (!OpenAccountFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  MaintainAccountHeader(s, KindOfMenuOrReceivable(s.state.MenuGroup), false);
  s.state.StepCode = kMainMenuStep;
}

// Takes the kind from the current menu group, unlike the three steps below. Those fix it, so a
// function of one group can add an account of another kind; the hand-over restores the caller's
// group afterwards.
void AddUpdateAccountStep(data::Session& s) {
  RunHandOver(s, KindOfMenuOrReceivable(s.state.MenuGroup));
}
void AddUpdateReceivableStep(data::Session& s) { RunHandOver(s, AccountKind::kReceivable); }
void AddUpdatePayableStep(data::Session& s) { RunHandOver(s, AccountKind::kPayable); }
void AddUpdateEmployeeStep(data::Session& s) { RunHandOver(s, AccountKind::kEmployee); }

}  // namespace kestrel::accounts

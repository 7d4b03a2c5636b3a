/*
 * Runs the full-screen dialogue that builds an invoice or pick sheet, prints it and, for an
 * invoice, posts it. Prepare walks the questions as numbered steps, and the Flow value each one
 * returns moves it forward, back or out; Decide then loops over post, change and abort. The
 * prompts fill the shared invoice inv_, while the session keeps defaults such as the last date and
 * the copy counts. F9 at a customer prompt stores the whole invoice in the session's HeldWork and
 * ends the run, and ResumeInvoice later rebuilds the screen and goes on at the same prompt.
 */
#include "invoicing/prepare_invoice.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <string>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "data/date_key.h"
#include "data/text.h"
#include "inventory/cost_layers.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "inventory/item_line.h"
#include "inventory/pricelist_search.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_files.h"
#include "invoicing/invoice_forms.h"
#include "invoicing/post_invoice.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::invoicing {

using platform::Key;
using platform::KeyCode;

namespace {

// Line rows run from 6 to 21, which leaves rows 22 to 24 for totals, amounts and item information.
constexpr int kFirstLineRow = 6;
constexpr int kRowsPerBlock = 16;
constexpr int64_t kTimeBillingItem = 7;
constexpr char kNotReceivable[] =
    "Invalid account type (ie: not a RECEIVABLE). Press C/R to continue.";
constexpr char kAccountPrompt[] = "1  ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";

int RowOf(int line) { return kFirstLineRow + (line - 1) % kRowsPerBlock; }
int BlockOf(int line) { return (line - 1) / kRowsPerBlock; }

// kHandedOver: F9 at SHIP TO or BILL TO handed the operator over to the account dialogue.
enum class Flow { kNext, kBack, kEndLines, kMenu, kHandedOver };
// How an invoice left the dialogue: done (posted, aborted or empty: the next one starts), back
// to the menu, or held while the account dialogue runs.
enum class Outcome { kNextInvoice, kMenu, kHandedOver };

// What the invoice keeps while F9 hands the operator over to the account dialogue: the whole
// invoice as it stands and the prompt to come back to.
struct HeldInvoice {
  Invoice invoice;
  bool pickSheets = false;
  bool atBillTo = false;        // BILL TO, else SHIP TO
  bool fromCorrection = false;  // asked as a correction: Post/Change/Abort follows
  int64_t billToEmployee = 0;
};

// One object serves a whole run of invoices. Methods that take a line number by reference may
// change it, because the item browse can move to another block, so callers must go on with the
// changed number.
class Dialogue {
 public:
  Dialogue(data::Session& s, bool pickSheets) : s_(s), pick_(pickSheets) {}

  // A new invoice, or the held one (coming back from the account dialogue).
  void Run(const HeldInvoice* held) {
    // Clears a step code left by earlier work, so that a code found later was set during this run:
    // by the opening of the files, or by HandOver.
    s_.state.StepCode = 0;
    if (!OpenFiles()) return;
    // A held invoice is carried to its end first. When it ends as kNextInvoice the loop goes on
    // with a new one, just as after an ordinary invoice.
    Outcome outcome = held ? Resume(*held) : Outcome::kNextInvoice;
    while (outcome == Outcome::kNextInvoice) {
      StartInvoice();
      // Pick sheets skip the date question; Prepare gives them today's date once the questions are
      // answered.
      outcome = Prepare(pick_ ? kShipTo : kDate);
    }
    // A held invoice's line descriptions are written again when it comes back.
    if (outcome != Outcome::kHandedOver)
      accounts::RequireOk(DeleteLineDescriptions(s_), "delete the line description file");
    s_.CloseAll();
  }

 private:
  uint8_t Attr() const { return s_.state.Attribute(); }
  // Colour 31: bright white, blinking, on the screen's background.
  uint8_t Blinking() const {
    // Bit 0x80 is blinking, 15 is bright white and the background sits from bit 4 up. Background 1
    // gives 0x80 + 0x10 + 0x0F = 0x9F.
    return static_cast<uint8_t>(0x80 | 15 | (s_.state.UserBackground << 4));
  }
  void Write(int row, int col, const std::string& text) { ui::WriteAt(s_, row, col, text, Attr()); }
  void Clear(int row, int col, int count) { Write(row, col, std::string(count, ' ')); }

  // Opens the company files, then counts their records, then opens the invoice files. False means
  // that the operator gave up waiting for the files; other failures go to RequireOk. PrintAndPost
  // ends with this call too, so the next invoice starts from fresh counts.
  bool OpenFiles() {
    platform::Status st = data::OpenCompanyFiles(s_);
    // Both conditions are needed: a denied opening without the give-up step code is treated as an
    // error.
    if (st.IsPermissionDenied() && s_.state.StepCode == data::kGaveUpWaitingStep) return false;
    accounts::RequireOk(st, "open the company files");
    accounts::RequireOk(data::ComputeFileCounts(s_), "count the records of the company files");
    accounts::RequireOk(OpenInvoiceFiles(s_), "open the invoice files");
    return true;
  }

  void StartInvoice() {
    accounts::RequireOk(OpenLineDescriptions(s_), "open the line description file");
    data::ItemRecord shipping;
    // Item 13 gets its fixed name again at the start of each invoice. When it can't be read the
    // renaming is skipped and the invoice starts all the same.
    if (inventory::ReadItem(s_, kShippingItem, &shipping).ok()) {
      shipping.ItemDescription = kShippingName;
      accounts::RequireOk(inventory::WriteItem(s_, kShippingItem, shipping), "name item 13");
    }
    inv_ = Invoice{};
    // All lines exist from the start, so Line(n) can be used for a line not yet entered. How many
    // are in use is told by LineCount, not by the size of the vector.
    inv_.lines.assign(kMaxInvoiceLines, InvoiceLine{});
    // Only a proposal: InvLastNumber itself is not changed here, so an invoice aborted without a
    // number change leaves its number to the next one.
    inv_.number = s_.state.counts.InvLastNumber + 1;
    // -1 stands for no block on the screen and makes ShowBlock draw. Without it ShowBlock would
    // return early and leave the cleared rows empty.
    block_ = -1;
    DrawScreen();
  }

  // The caller sets block_ to -1 first, as StartInvoice and Redraw do, since the line rows are
  // drawn through ShowBlock.
  void DrawScreen() {
    s_.platform.screen.Clear(Attr());
    ui::DrawFrame(s_, 1, 1, 4, 80, Attr());
    Write(2, 2, "SHIP TO:");
    Write(2, 44, "BALANCE:");
    Write(2, 67, "PRICE LEVEL");
    if (!pick_) Write(3, 2, "INVOICE NO.");
    Write(3, 23, "BILL TO:");
    Write(3, 39, "CREDIT LIMIT:");
    Write(3, 66, "SALESMAN:");
    Write(5, 1, "LINE  QUANTITY  ITEM NUMBER AND DESCRIPTION");
    Write(5, 59, "UNIT PRICE   EXTENSION");
    ShowNumber();
    ShowBlock(1);
  }

  void ShowNumber() {
    if (!pick_) Write(3, 13, ui::FormatPicture("########", inv_.number).substr(0, 9));
  }

  // Besides showing the values, this keeps the limit and balance, in cents, for the credit check
  // in ShowTotals. BILL TO is asked after SHIP TO, so the bill-to account's values replace those
  // of the ship-to account.
  void ShowAccountValues(const accounts::Account& a) {
    Write(2, 53, ui::FormatPicture("$$####,,.##", static_cast<double>(a.header.HdrBalance) / 100));
    Write(2, 79, a.header.HdrPriceLevel.empty() ? " " : a.header.HdrPriceLevel.substr(0, 1));
    creditLimit_ = a.header.HdrCreditLimit;
    balance_ = a.header.HdrBalance;
    ShowCreditLimit(false);
  }

  void ShowCreditLimit(bool blink) {
    ui::WriteAt(
        s_, 3, 39,
        "CREDIT LIMIT:" + ui::FormatPicture("$$####,,.##", static_cast<double>(creditLimit_) / 100),
        blink ? Blinking() : Attr());
  }

  // ---- the line rows ----

  void ShowBlock(int line) {
    // Moving within a block draws nothing, so a changed row needs its own ShowLine.
    if (BlockOf(line) == block_) return;
    block_ = BlockOf(line);
    for (int n = block_ * kRowsPerBlock + 1; n <= (block_ + 1) * kRowsPerBlock; ++n) ShowLine(n);
  }

  // Takes a number counted from 1. The reference holds only until inv_ or its lines are replaced.
  InvoiceLine& Line(int n) { return inv_.lines[static_cast<size_t>(n - 1)]; }

  void ShowLine(int n) {
    const int row = RowOf(n);
    Clear(row, 1, 80);
    Write(row, 1, ui::FormatPicture("###", n));
    const InvoiceLine& line = Line(n);
    // A line without an item shows its number only.
    if (line.item == 0) return;
    // An item can be chosen before its quantity is answered. Until then entered is false and the
    // quantity, price and extension stay blank.
    if (line.entered) Write(row, 7, ui::FormatPicture("########", line.quantity).substr(0, 8));
    Write(row, 16,
          ui::FormatPicture("#####  ", static_cast<double>(line.item)) +
              line.description.substr(0, 33));
    if (!line.entered) return;
    Write(row, 56, inventory::PriceText(line.unitPrice));
    ShowExtension(n);
  }

  void ShowExtension(int n) {
    const InvoiceLine& line = Line(n);
    // A zero extension is shown as a lone "$" in column 80: eleven blanks from column 69, then the
    // sign.
    Write(RowOf(n), 69,
          line.extensionCents == 0
              ? std::string(11, ' ') + "$"
              : ui::FormatPicture("$$#####,,.##", static_cast<double>(line.extensionCents) / 100));
  }

  // ---- accounts ----

  // A receivable for SHIP TO or BILL TO; nothing on Esc or F10. F9 holds the invoice and
  // hands over to the account dialogue, which comes back to this prompt.
  Flow AskCustomer(int64_t defaultRecord, bool atBillTo, int64_t* record) {
    for (;;) {
      ui::AccountRequest request;
      request.prompt = kAccountPrompt;
      request.defaultRecord = defaultRecord;
      ui::AccountAnswer answer = ui::AskAccount(s_, request);
      if (answer.EscPressed) return Flow::kMenu;
      if (answer.PreviousStepRequested) return Flow::kBack;
      if (answer.AddUpdateRequested) {
        // The invoice must be stored before this returns, because the run ends on kHandedOver and
        // the Dialogue object goes with it.
        HandOver(atBillTo);
        return Flow::kHandedOver;
      }
      // Record 0 means that no account was chosen. There is no way on without one, so the prompt
      // comes back.
      if (answer.record == 0) {
        s_.platform.screen.Beep();
        continue;
      }
      accounts::Account a;
      // Only accounts of kind "1" are accepted. An account that can't be loaded gets the same
      // message.
      if (!accounts::LoadAccount(s_, answer.record, &a).ok() || a.lookup.LkpKind != "1") {
        ui::ClearPromptLine(s_);
        s_.platform.screen.Beep();
        ui::AskContinue(s_, kNotReceivable);
        continue;
      }
      *record = answer.record;
      return Flow::kNext;
    }
  }

  // Copies name, address and telephone into the invoice, so the party stays as it was when chosen,
  // also while the invoice is held. The third address line comes from the account itself and not
  // from its header.
  InvoiceParty PartyOf(int64_t record, accounts::Account* loaded = nullptr) {
    accounts::Account a;
    accounts::RequireOk(accounts::LoadAccount(s_, record, &a), "read an account");
    InvoiceParty party;
    party.record = record;
    party.accountNumber = accounts::AccountNumberText(a.lookup.LkpAccountId, record);
    party.name = accounts::PrintedNameOf(a.lookup);
    party.address = {a.header.HdrAddress1, a.header.HdrAddress2, a.address3};
    party.telephone = a.header.HdrTelephone;
    // Gives the caller the balance, credit limit, rate and employee without a second read.
    if (loaded) *loaded = a;
    return party;
  }

  void HandOver(bool atBillTo) {
    // The values are listed in the order of HeldInvoice's members. correcting_ records whether the
    // prompt was asked from Correct, and so where Resume goes on.
    s_.state.HeldWork = HeldInvoice{inv_, pick_, atBillTo, correcting_, billToEmployee_};
    s_.state.ReturnStepCode = kResumeInvoiceStep;
    // Starts at 0, so a return without an account is seen as such and the prompt keeps its own
    // default.
    s_.state.ReturnAccount = 0;
    s_.state.StepCode = data::kAddUpdateReceivableStep;
  }

  // The account the dialogue came back with, once, as the default of the prompt resumed.
  int64_t TakeHandedBack(int64_t otherwise) {
    // Clearing it makes the handed-back account count once. When the prompt is asked again later,
    // the party already in the invoice is proposed.
    const int64_t record = handedBack_;
    handedBack_ = 0;
    return record ? record : otherwise;
  }

  Flow ShipTo() {
    int64_t record = 0;
    Flow f = AskCustomer(TakeHandedBack(inv_.shipTo.record), false, &record);
    // Leaving before the party is set keeps the earlier ship-to account whole when the operator
    // backs out.
    if (f != Flow::kNext) return f;
    accounts::Account a;
    inv_.shipTo = PartyOf(record, &a);
    Clear(2, 11, 32);
    Write(2, 11, inv_.shipTo.name.substr(0, 32));
    ShowAccountValues(a);
    return Flow::kNext;
  }

  Flow BillTo() {
    // The proposal is the account brought back, else the bill-to chosen earlier, else the ship-to.
    const int64_t proposed =
        TakeHandedBack(inv_.billTo.record ? inv_.billTo.record : inv_.shipTo.record);
    Write(3, 23, "BILL TO: ");
    ui::WriteAt(s_, 3, 32, ui::FormatPicture("#####", static_cast<double>(proposed)),
                ui::kReverseVideo);
    int64_t record = 0;
    Flow f = AskCustomer(proposed, true, &record);
    if (f != Flow::kNext) return f;
    accounts::Account a;
    inv_.billTo = PartyOf(record, &a);
    // Discount or markup and the proposed salesman come from the bill-to account, not from the
    // ship-to. AskPrice uses the rate for level prices, so lines priced before a change of bill-to
    // keep their prices.
    inv_.ratePercent = a.header.HdrRatePercent;
    billToEmployee_ = a.header.HdrEmployeeRecord;
    Write(3, 23, "BILL TO: " + ui::FormatPicture("#####", static_cast<double>(record)));
    ShowAccountValues(a);
    return Flow::kNext;
  }

  // The customer's own discount or markup, in the place of the bill-to record.
  void ShowDiscount() {
    // A rate of -10 is shown as a discount of 10.0%, a rate of 10 as a markup. Both pictures are
    // 14 characters, as wide as "BILL TO: " with its five digits, so they cover that text fully.
    if (!inv_.SeparateBillTo() && inv_.ratePercent != 0) {
      Write(3, 23,
            inv_.ratePercent < 0 ? ui::FormatPicture("DISCOUNT:##.#%", -inv_.ratePercent)
                                 : ui::FormatPicture(" MARKUP: ##.#%", inv_.ratePercent));
    }
  }

  void ShowSalesman() {
    Write(3, 76, ui::FormatPicture("####", static_cast<double>(inv_.salesman)));
  }

  Flow Salesman() {
    ShowDiscount();
    ui::AccountRequest request;
    request.prompt = "2  Enter EMPLOYEE NAME/NUMBER for credit  F6=LB";
    request.employee = true;
    // A salesman already chosen goes before the bill-to account's employee. Both can be 0, and the
    // salesman then stays 0 on an empty answer.
    request.defaultRecord = inv_.salesman ? inv_.salesman : billToEmployee_;
    ui::AccountAnswer answer = ui::AskAccount(s_, request);
    if (answer.EscPressed) return Flow::kMenu;
    if (answer.PreviousStepRequested) return Flow::kBack;
    inv_.salesman = answer.record ? answer.record : request.defaultRecord;
    ShowSalesman();
    return Flow::kNext;
  }

  // ---- one line ----

  void ShowItemInfo(int64_t number, const data::ItemRecord& item) {
    Clear(23, 1, 80);
    Clear(24, 1, 80);
    // The stock row is for real items under inventory control, which profile entry 17 switches on
    // with "Y".
    if (number >= inventory::kFirstRealItem && s_.state.profile[17] == "Y") {
      std::string text =
          "QUANTITY ON HAND:" + ui::FormatPicture("##,###", inventory::TotalOnHand(item)) +
          "  LAST COST:" +
          ui::FormatPicture(
              inventory::HasThirdDecimal(item.ItemCostNewest) ? "$$###,,.###" : "$$####,,.##",
              item.ItemCostNewest);
      std::string remarks;
      // Remarks are an extra: when they can't be read, or are empty, the row is shown without
      // them.
      if (inventory::ReadItemRemarks(s_, item, &remarks).ok() && !remarks.empty()) {
        text += " *" + remarks;
      }
      Write(23, 1, text.substr(0, 80));
    }
    // Item 7 lies outside the real items for this test but has prices to show as well.
    if (number >= inventory::kFirstRealItem || number == kTimeBillingItem) {
      const double prices[4] = {item.ItemPriceA, item.ItemPriceB, item.ItemPriceC, item.ItemPriceD};
      const char* labels[4] = {"A:", "   B:", "   C:", "   D:"};
      std::string text;
      for (int k = 0; k < 4; ++k) {
        text +=
            labels[k] + ui::FormatPicture(inventory::HasThirdDecimal(prices[k]) ? "$$########,.###"
                                                                                : "$$#########,.##",
                                          prices[k]);
      }
      Write(24, 1, text.substr(0, 80));
    }
  }

  // The confirmation browse from `number` on line n; the item taken, or nothing on F10.
  // Page Up and Page Down carry the browse to the same place 16 lines earlier or later, so that
  // the item is taken for that line (n is changed).
  std::optional<int64_t> Confirm(int& n, int64_t number) {
    // Taken once at the start. Number count + 1 stands for a new item, the highest the browse can
    // reach: with 250 items it is 251.
    const int64_t count = s_.state.counts.ItemCount;
    ui::ShowPromptLine(s_,
                       "5.1.4  [\x1A/\x18] = higher items, [\x1B/\x19] = lower items, C/R = "
                       "this item");
    for (;;) {
      data::ItemRecord item;
      // A blank item is written past the end before it is read, so that the row and the prices
      // show an empty item.
      if (number > count) {
        accounts::RequireOk(inventory::WriteBlankItemPastEnd(s_), "show a new item");
        number = count + 1;
      }
      inventory::ReadItem(s_, number, &item).IgnoreError();
      ui::WriteAt(
          s_, RowOf(n), 16,
          data::Padded(
              ui::FormatPicture("#####  ", static_cast<double>(number)) + item.ItemDescription, 40),
          ui::kReverseVideo);
      ShowItemInfo(number, item);
      // With keys already waiting the screen is not presented, so a held-down arrow key is not
      // slowed by showing each item it passes.
      if (!s_.platform.keyboard.Pending()) s_.platform.screen.Present();
      const Key key = s_.platform.keyboard.Read();
      if (key.Is(KeyCode::kEnter)) return number;
      if (key.Is(KeyCode::kF10) || key.Is(KeyCode::kEsc)) return std::nullopt;
      // Right and Up go 1 and 10 up, Left and Down 1 and 10 down. Left from the first real item
      // goes round to the new item at the end, while Down stops at the first real item. The page
      // keys change the line and keep the item number.
      if (key.Is(KeyCode::kRight))
        number = number + 1;
      else if (key.Is(KeyCode::kUp))
        number = number + 10;
      else if (key.Is(KeyCode::kLeft))
        number = number - 1 < inventory::kFirstRealItem ? count + 1 : number - 1;
      else if (key.Is(KeyCode::kDown))
        number = std::max(inventory::kFirstRealItem, number - 10);
      else if (key.Is(KeyCode::kPgUp) && n > kRowsPerBlock)
        MoveToLine(n, n - kRowsPerBlock);
      else if (key.Is(KeyCode::kPgDn) && n + kRowsPerBlock <= kMaxInvoiceLines)
        MoveToLine(n, n + kRowsPerBlock);
      else
        s_.platform.screen.Beep();
      // Cuts back the steps upward: with 250 items, Up from 245 gives 255 and becomes 251.
      if (number > count + 1) number = count + 1;
    }
  }

  // Leaves line n as it was and goes on at line `to` (its block drawn).
  void MoveToLine(int& n, int to) {
    // The browse has written over the row, so the old line is drawn again first. This matters when
    // the operator returns to its block without a redraw.
    ShowLine(n);
    n = to;
    // AskAmount takes its row from line_, so it has to follow the move.
    line_ = to;
    ShowBlock(n);
  }

  // Takes item `number` for line n: a blank real item gets its description first.
  bool TakeItem(int n, int64_t number) {
    data::ItemRecord item;
    inventory::ReadItem(s_, number, &item).IgnoreError();
    // A free number becomes a new item on the spot. The numbers below the first real item can't be
    // created this way and are refused.
    if (inventory::IsFreeItem(item)) {
      if (number < inventory::kFirstRealItem) {
        s_.platform.screen.Beep();
        return false;
      }
      for (;;) {
        ui::LineRequest request;
        request.prompt = "5  Enter DESCRIPTION for" + ui::PlainNumber(static_cast<double>(number)) +
                         "  (**=WILD CARD)";
        request.maxLength = 30;
        ui::LineResult r = ui::AskLine(s_, request);
        // Leaving the description prompt saves nothing, and the line keeps the item it had.
        if (!r.Entered()) return false;
        if (r.text.empty()) {
          s_.platform.screen.Beep();
          continue;
        }
        item.ItemDescription = r.text;
        std::string remarks;
        accounts::RequireOk(inventory::SaveItem(s_, number, &item, remarks), "save the item");
        break;
      }
    }
    InvoiceLine& line = Line(n);
    // Only the item, description and remarks change here. Quantity, price and taxes of the line
    // stay until AskAmounts deals with them.
    line.item = number;
    line.description = item.ItemDescription;
    std::string remarks;
    if (inventory::ReadItemRemarks(s_, item, &remarks).ok()) line.remarks = remarks;
    // Must run before the description is written to the work file, so that the file holds the
    // completed text. The item's own record keeps its "**".
    FillWildCards(n);
    accounts::RequireOk(WriteLineDescription(s_, n, line.description),
                        "write the line description");
    ShowLine(n);
    return true;
  }

  void FillWildCards(int n) {
    std::string& text = Line(n).description;
    // Works from left to right until no "**" is left; an item may have several. An empty answer
    // simply takes the two stars out.
    for (size_t at; (at = text.find("**")) != std::string::npos;) {
      // The limit is 30 characters, and the two stars being replaced free two more. "PAINT **
      // GLOSS" has 14 characters, so 32 - 14 = 18 may be typed, and 12 + 18 is 30 again.
      const int m = 32 - static_cast<int>(data::TrimRight(text).size());
      ui::WriteAt(s_, RowOf(n), 22 + static_cast<int>(at), "**", ui::kReverseVideo);
      ui::LineRequest request;
      request.prompt = "6  Enter WILD CARD (Max. len." + ui::PlainNumber(m) + " char.)";
      ui::LineResult r = ui::AskLine(s_, request);
      if (!r.Entered()) continue;  // every wild card must be filled
      if (static_cast<int>(r.text.size()) > m) {
        s_.platform.screen.Beep();
        ui::AskContinue(s_, "Data too long.  Press any key to re-do.");
        continue;
      }
      text = (text.substr(0, at) + r.text + text.substr(at + 2)).substr(0, 30);
    }
  }

  // The item of line n; the browse may carry the entry to another line (n is changed).
  Flow AskItem(int& n) {
    ShowBlock(n);
    Clear(23, 1, 53);
    Clear(24, 1, 80);
    Write(24, 1,
          "[1-" + std::to_string(s_.state.counts.ItemCount + 1) +
              "]=Descriptions from pricelist [S]=Search for phrases");
    for (;;) {
      ui::LineRequest request;
      request.prompt = "3  Enter ITEM NUMBER  F6=LB Press Esc if done";
      request.field = ui::FieldPosition{RowOf(n), 16, 5};
      request.maxLength = 5;
      request.offersListBox = true;
      ui::LineResult r = ui::AskLine(s_, request);
      // Esc is the normal way to end the line entry, and so is not treated as leaving the invoice.
      if (r.EscPressed) return Flow::kEndLines;
      if (r.PreviousStepRequested) return Flow::kBack;
      std::optional<int64_t> chosen;
      // An item picked from the list box goes straight to TakeItem, without the confirmation
      // browse.
      if (r.ListChoice) {
        chosen = *r.ListChoice;
      } else if (r.ListBoxRequested) {
        continue;
      } else if (data::Upper(r.text) == "S") {
        // The search calls back with an item, and the function shows it on the row of line n. n is
        // captured by value, as the search doesn't change lines.
        inventory::PhraseSearchResult found = inventory::SearchItemPhrases(
            s_, [this, n](data::Session&, int64_t number, const data::ItemRecord& item,
                          const std::string&) {
              ui::WriteAt(s_, RowOf(n), 16,
                          data::Padded(ui::FormatPicture("#####  ", static_cast<double>(number)) +
                                           item.ItemDescription,
                                       40),
                          ui::kReverseVideo);
            });
        if (found.end == inventory::PhraseSearchResult::End::kEndLines) return Flow::kEndLines;
        // The search has left its last item on the row, so the line is drawn again before the next
        // question.
        if (found.end != inventory::PhraseSearchResult::End::kTaken) {
          ShowLine(n);
          continue;
        }
        if (TakeItem(n, found.number)) return Flow::kNext;
        continue;
      } else {
        // An empty answer on an empty line starts the browse at the first real item.
        int64_t number = r.text.empty() ? (Line(n).item ? Line(n).item : inventory::kFirstRealItem)
                                        : data::WholeNumberOf(data::ParseNumber(r.text));
        // Goes on without TakeItem, so the filled-in wild cards and the description stay as they
        // are and only the amounts are asked again.
        if (r.text.empty() && Line(n).item) return Flow::kNext;  // keeps the line's item
        // The number after the last item is allowed, because it makes a new item.
        if (number < 1 || number > s_.state.counts.ItemCount + 1) {
          s_.platform.screen.Beep();
          continue;
        }
        // From here on n may be another line, and the item is taken for that one.
        chosen = Confirm(n, number);
        if (!chosen) {
          ShowLine(n);
          continue;
        }
      }
      if (TakeItem(n, *chosen)) return Flow::kNext;
      ShowLine(n);
    }
  }

  // Quantity, price and taxes of line n.
  Flow AskAmounts(int n) {
    InvoiceLine& line = Line(n);
    for (;;) {
      ui::LineRequest request;
      request.prompt = "7  Enter QUANTITY";
      request.field = ui::FieldPosition{RowOf(n), 8, 7};
      request.maxLength = 7;
      ui::LineResult r = ui::AskLine(s_, request);
      if (r.EscPressed) return Flow::kEndLines;
      if (r.PreviousStepRequested) return Flow::kBack;
      // An empty answer keeps the quantity the line already has, which lets a correction pass over
      // it.
      if (!r.text.empty()) {
        line.quantity = data::RoundToS4(data::ParseNumber(r.text));
        line.entered = true;
      }
      // A quantity of 0 needs no price or tax. The amounts of an earlier answer are cleared so
      // that they don't stay in the totals.
      if (line.quantity == 0) {
        line.unitPrice = 0;
        line.extensionCents = 0;
        line.taxCents = {};
        ShowLine(n);
        return Flow::kNext;
      }
      ShowLine(n);
      data::ItemRecord item;
      inventory::ReadItem(s_, line.item, &item).IgnoreError();
      // Items without a newest cost are not checked. This is a warning only: Enter goes on with
      // the larger quantity, and F10 asks for the quantity again.
      if (s_.state.profile[17] == "Y" && item.ItemCostNewest != 0 &&
          line.quantity > inventory::TotalOnHand(item)) {
        s_.platform.screen.Beep();
        ui::KeyAnswer k =
            ui::AskKey(s_, "8  WARNING-Quantity exceeds inventory on hand. Press C/R to continue.");
        if (k.EscPressed) return Flow::kEndLines;
        if (k.PreviousStepRequested) continue;
      }
      Flow f = AskPrice(n, &item);
      // F10 at the price level comes back to the quantity.
      if (f == Flow::kBack) continue;
      return f;
    }
  }

  // Takes the item by pointer, because a level without a price gets one here and the item is
  // written back with it.
  Flow AskPrice(int n, data::ItemRecord* item) {
    InvoiceLine& line = Line(n);
    for (;;) {
      std::string prompt = "5.1.9  PRICE LEVEL [A-D].";
      if (inv_.ratePercent > 0) prompt += " (MARKUP will be computed.)";
      if (inv_.ratePercent < 0) prompt += " (DISCOUNT will be computed.)";
      prompt += " C/R=you key in price";
      ui::KeyAnswer k = ui::AskKey(s_, prompt, "", true);
      if (k.EscPressed) return Flow::kEndLines;
      if (k.PreviousStepRequested) return Flow::kBack;
      if (k.key.empty()) {
        // A price keyed in may be 0 and is used as typed, without the customer's discount or
        // markup.
        std::optional<double> price = AskAmount("11  Enter UNIT PRICE    $", false);
        if (!price) continue;
        line.unitPrice = *price;
      } else if (k.key.size() == 1 && k.key[0] >= 'A' && k.key[0] <= 'D') {
        double* levels[4] = {&item->ItemPriceA, &item->ItemPriceB, &item->ItemPriceC,
                             &item->ItemPriceD};
        // A reference into the item record, so the assignment below fills the chosen level in the
        // record that is then written.
        double& base = *levels[k.key[0] - 'A'];
        // A level price of 0 counts as not set. The price typed for it is stored unadjusted, since
        // the customer's rate is applied to this line alone.
        if (base == 0) {
          std::optional<double> price =
              AskAmount("10  Enter UNIT PRICE for LEVEL " + k.key + "    $", true);
          if (!price) continue;
          base = *price;
          accounts::RequireOk(inventory::WriteItem(s_, line.item, *item), "save the price");
        }
        line.unitPrice = AdjustedPrice(base, inv_.ratePercent);
      } else {
        s_.platform.screen.Beep();
        continue;
      }
      // Must be set before AskTaxes, which works the taxes out from extensionCents.
      line.extensionCents = ExtensionCents(line.quantity, line.unitPrice);
      ShowLine(n);
      // Pick sheets ask no taxes.
      if (pick_) return Flow::kNext;
      Flow f = AskTaxes(n);
      if (f == Flow::kBack) continue;
      return f;
    }
  }

  // An amount at a price prompt; nothing on F10 (Esc too: the caller asks again).
  std::optional<double> AskAmount(const std::string& prompt, bool refuseZero) {
    for (;;) {
      ui::LineRequest request;
      request.prompt = prompt;
      request.AmountField = true;
      // The field is placed on the row of line_ and not of a line passed in, so Lines, Correct and
      // MoveToLine keep line_ in step.
      request.field = ui::FieldPosition{RowOf(line_), 56, 13};
      ui::LineResult r = ui::AskLine(s_, request);
      if (!r.Entered()) return std::nullopt;
      // An entry without an amount is asked again, as is 0 when a level price is being set.
      if (!r.amount || (refuseZero && *r.amount == 0)) {
        s_.platform.screen.Beep();
        continue;
      }
      return *r.amount;
    }
  }

  Flow AskTaxes(int n) {
    InvoiceLine& line = Line(n);
    // Old taxes are dropped first. When Esc ends the questions early, the taxes not yet answered
    // stay 0.
    line.taxCents = {};
    for (int k = 0; k < kTaxCount;) {
      // Tax k has its rate in profile entry 21 + k and its name in entry 71 + k. A rate of 0 means
      // that the tax is not in use, and it is not asked.
      const double rate = data::ParseNumber(s_.state.profile[static_cast<size_t>(21 + k)]);
      if (rate == 0) {
        ++k;
        continue;
      }
      ui::KeyAnswer a = ui::AskKey(s_,
                                   "5.1." + std::to_string(12 + k) + "  Add " +
                                       s_.state.profile[static_cast<size_t>(71 + k)] +
                                       " SALES TAX to this line?  [Y/N]",
                                   "YN", true);
      if (a.EscPressed) return Flow::kEndLines;
      if (a.PreviousStepRequested) {
        // F10 looks for the last tax before this one that is in use. With rates 0.05, 0 and 0.03,
        // F10 at the third goes back to the first, and F10 there leaves for the price.
        int back = k - 1;
        while (back >= 0 &&
               data::ParseNumber(s_.state.profile[static_cast<size_t>(21 + back)]) == 0)
          --back;
        if (back < 0) return Flow::kBack;
        k = back;
        continue;
      }
      if (a.key.empty()) {
        s_.platform.screen.Beep();
        continue;
      }
      // The rate is a fraction applied to the cents: an extension of 100.00 at 0.05 is 10000 x
      // 0.05 = 500 cents.
      line.taxCents[static_cast<size_t>(k)] =
          a.key == "Y" ? RoundToCent(static_cast<double>(line.extensionCents) * rate) : 0;
      ++k;
    }
    return Flow::kNext;
  }

  // Lines from `first` until Esc; false when the operator left for the menu.
  Flow Lines(int first) {
    int n = first;
    for (;;) {
      line_ = n;
      Flow f = AskItem(n);
      if (f == Flow::kBack) {
        if (n == 1) return Flow::kBack;
        --n;
        continue;
      }
      if (f == Flow::kEndLines) break;
      f = AskAmounts(n);
      // F10 at the quantity asks the item of the same line again, while F10 at the item goes to
      // the line before.
      if (f == Flow::kBack) continue;
      ShowTotals();
      if (f == Flow::kEndLines) break;
      if (inv_.LineCount() >= kMaxInvoiceLines) break;
      n = inv_.LineCount() + 1;
    }
    Clear(23, 1, 80);
    Clear(24, 1, 80);
    ShowTotals();
    return Flow::kNext;
  }

  void ShowTotals() {
    const InvoiceTotals totals = ComputeTotals(inv_);
    Write(22, 54, ui::FormatPicture("INVOICE TOTAL $$######,,.##", totals.invoiceTotal));
    // A limit of 0 means no limit. The balance is in cents and the total in dollars: balance 90000
    // and total 150.00 give 105000, which is over a limit of 100000. The limit then blinks, but
    // nothing is refused.
    const bool over =
        creditLimit_ != 0 && static_cast<double>(balance_) + totals.invoiceTotal * 100 >
                                 static_cast<double>(creditLimit_);
    ShowCreditLimit(over);
  }

  // ---- after the lines ----

  Flow AskMoney(const std::string& prompt, int row, int col, double* value) {
    ui::LineRequest request;
    request.prompt = prompt;
    request.AmountField = true;
    request.field = ui::FieldPosition{row, col, 13};
    ui::LineResult r = ui::AskLine(s_, request);
    if (r.EscPressed) return Flow::kEndLines;
    if (r.PreviousStepRequested) return Flow::kBack;
    // An entry without an amount keeps the earlier value, and the field shows what is kept.
    if (r.amount) *value = *r.amount;
    Write(row, col, ui::FormatPicture("$$####,###.##", *value));
    return Flow::kNext;
  }

  Flow AskText(const std::string& prompt, int row, int col, int width, std::string* value) {
    ui::LineRequest request;
    request.prompt = prompt;
    request.field = ui::FieldPosition{row, col, width};
    request.maxLength = width;
    ui::LineResult r = ui::AskLine(s_, request);
    if (r.EscPressed) return Flow::kEndLines;
    if (r.PreviousStepRequested) return Flow::kBack;
    // An empty answer keeps the earlier text, so it can be replaced here but not emptied.
    if (!r.text.empty()) *value = r.text;
    Write(row, col, data::Padded(*value, width));
    return Flow::kNext;
  }

  // Shipping to comment; kBack from the first returns to the lines.
  Flow AfterLines() {
    Write(22, 1, "SHIPPING & HANDLING CHARGES");
    Write(23, 1, "AMOUNT RECEIVED");
    Write(23, 35, "Check No.");
    Write(23, 54, "P.O. Number");
    Write(24, 1, "COMMENT:");
    int step = 0;
    while (step < 5) {
      Flow f = Flow::kNext;
      if (step == 0) {
        f = AskMoney("16  Enter SHIPPING & HANDLING CHARGES if any   $", 22, 29, &inv_.shipping);
      } else if (step == 1) {
        f = AskMoney("17  Enter AMOUNT RECEIVED with invoice if any   $", 23, 18, &inv_.received);
      } else if (step == 2) {
        // The check number is asked only when money was received.
        if (inv_.received != 0) {
          double check = static_cast<double>(inv_.checkNumber);
          ui::LineRequest request;
          request.prompt = "18  Enter CHECK NUMBER if any";
          request.field = ui::FieldPosition{23, 45, 7};
          request.maxLength = 7;
          ui::LineResult r = ui::AskLine(s_, request);
          f = r.EscPressed ? Flow::kEndLines : r.PreviousStepRequested ? Flow::kBack : Flow::kNext;
          if (f == Flow::kNext && !r.text.empty()) check = data::ParseNumber(r.text);
          inv_.checkNumber = data::WholeNumberOf(check);
          Write(23, 45, ui::FormatPicture("#######", check));
        }
      } else if (step == 3) {
        f = AskText("19  Enter customer's PURCHASE ORDER NUMBER if any", 23, 66, 15,
                    &inv_.purchaseOrder);
      } else {
        f = AskText("20  Enter COMMENT", 24, 10, 50, &inv_.comment);
      }
      ShowTotals();
      // Esc skips the remaining questions. The answers given so far stay, and the invoice goes on
      // to Post/Change/Abort.
      if (f == Flow::kEndLines) return Flow::kNext;
      if (f == Flow::kBack) {
        // F10 at the shipping charges is the way back to the lines.
        if (step == 0) return Flow::kBack;
        --step;
        continue;
      }
      ++step;
    }
    return Flow::kNext;
  }

  // ---- the invoice from its date to Post/Change/Abort; false: back to the menu ----

  enum Step { kDate, kShipTo, kBillTo, kSalesman, kLines, kAfter, kDecide };

  // The values of Step stand in the order of the questions, since the loop moves by adding or
  // taking away 1. A new question needs its value in the right place there.
  Outcome Prepare(int step) {
    while (step != kDecide) {
      Flow f = Flow::kNext;
      switch (step) {
        case kDate: {
          ui::DateRequest request;
          request.prompt = "0  Enter INVOICE DATE ";
          request.defaultDate = s_.state.LastInvoiceDate;
          request.after = " Esc=Menu";
          ui::DateAnswer d = ui::AskDate(s_, request);
          // Leaving the date prompt in whatever way goes to the menu, as no question comes before
          // it.
          if (!d.Entered()) return Outcome::kMenu;
          inv_.date = d.date;
          s_.state.LastInvoiceDate = d.date;
          break;
        }
        case kShipTo:
          f = ShipTo();
          break;
        case kBillTo:
          f = BillTo();
          break;
        case kSalesman:
          f = Salesman();
          break;
        case kLines:
          // Starts at the first unused line, so coming back from the later questions adds lines
          // instead of asking the old ones again.
          f = Lines(inv_.LineCount() + 1);
          break;
        case kAfter:
          f = AfterLines();
          break;
      }
      if (f == Flow::kMenu) return Outcome::kMenu;
      if (f == Flow::kHandedOver) return Outcome::kHandedOver;
      if (f == Flow::kBack) {
        // For pick sheets SHIP TO is the first question, so F10 there leaves for the menu.
        if (step == kShipTo && pick_) return Outcome::kMenu;
        step = step == kLines ? kBillTo : step - 1;
        continue;
      }
      ++step;
    }
    if (pick_) inv_.date = data::TodayDate(s_.state.profile);
    return Decide();
  }

  // Post/Change/Abort.
  Outcome Decide() {
    for (;;) {
      // Tested on each round, because deleting lines in Correct can leave none. An invoice without
      // lines is dropped without printing or posting.
      if (inv_.LineCount() == 0) return Outcome::kNextInvoice;
      ui::KeyAnswer k =
          ui::AskKey(s_, "5.1.21  [P]=Post & Print, [C]=Change, [A]=Abort", "PCA", true);
      if (k.PreviousStepRequested) {
        // F10 opens the questions after the lines again, and F10 there the lines. Whatever Lines
        // returns, the next question is Post/Change/Abort.
        if (AfterLines() == Flow::kBack) Lines(inv_.LineCount() + 1);
        continue;
      }
      if (k.key == "A") {
        ui::KeyAnswer c = ui::AskKey(s_, "5.1.25  Confirm ABORTING function  [Y/N]", "YN", true);
        if (c.key == "Y") {
          accounts::RequireOk(DeleteLineDescriptions(s_), "delete the line description file");
          return Outcome::kNextInvoice;
        }
        continue;
      }
      if (k.key == "C") {
        if (Correct() == Flow::kHandedOver) return Outcome::kHandedOver;
        continue;
      }
      // False, as when the operator leaves the printer or copies prompt, brings the question back
      // with the invoice unchanged.
      if (k.key == "P" && PrintAndPost()) return Outcome::kNextInvoice;
    }
  }

  Flow Correct() {
    const int count = inv_.LineCount();
    Clear(24, 1, 80);
    Write(24, 1,
          "[N]=NAME  [B]=BILL TO  [S]=SALESMAN  [I]=INVOICE NUMBER  [1 -" + ui::PlainNumber(count) +
              "]=LINE NUMBER");
    ui::LineRequest request;
    request.prompt = "22  Enter [N], [B], [S], [I] or LINE NUMBER to be corrected";
    request.maxLength = 3;
    ui::LineResult r = ui::AskLine(s_, request);
    Clear(24, 1, 80);
    if (!r.Entered()) return Flow::kNext;
    const std::string answer = data::Upper(r.text);
    if (answer == "N" || answer == "B") {
      // Set only around these prompts, so that HandOver can note that a correction was under way.
      // It is cleared at once, whatever the answer was.
      correcting_ = true;
      const Flow f = answer == "N" ? ShipTo() : BillTo();
      correcting_ = false;
      return f;
    } else if (answer == "S") {
      // The result is not used: leaving the salesman prompt from a correction goes back to
      // Post/Change/Abort, not to the menu.
      Salesman();
    } else if (answer == "I" && !pick_) {
      NextInvoiceNumber();
    } else {
      int n = static_cast<int>(data::ParseNumber(answer));
      // An answer that is neither a letter offered nor a line in use changes nothing.
      if (n < 1 || n > count) return Flow::kNext;
      ShowBlock(n);
      for (;;) {
        ui::KeyAnswer k = ui::AskKey(s_, "5.1.24  [C]orrect or [D]elete line?", "", true);
        if (k.EscPressed || k.PreviousStepRequested) return Flow::kNext;
        if (k.key == "D") {
          // The line is emptied in place and the lines after it keep their numbers, so the
          // description file needs a change for this one line only.
          Line(n) = InvoiceLine{};
          accounts::RequireOk(WriteLineDescription(s_, n, ""), "clear the line description");
          ShowLine(n);
          ShowTotals();
          return Flow::kNext;
        }
        if (k.key == "C") {
          // Needed before the prompts, because AskAmount places its field by line_.
          line_ = n;
          // After a full correction the entry goes on at the end of the lines, so further ones can
          // be added. Leaving a prompt early skips that.
          if (AskItem(n) == Flow::kNext && AskAmounts(n) == Flow::kNext) {
            ShowTotals();
            Lines(inv_.LineCount() + 1);
          }
          ShowTotals();
          return Flow::kNext;
        }
        s_.platform.screen.Beep();
      }
    }
    return Flow::kNext;
  }

  void NextInvoiceNumber() {
    for (;;) {
      ui::LineRequest request;
      request.prompt = "23  Current Invoice Number:" + ui::PlainNumber(inv_.number) +
                       ".  Enter new INVOICE NUMBER";
      ui::LineResult r = ui::AskLine(s_, request);
      if (!r.Entered() || r.text.empty()) return;
      if (r.text.size() > 7) {
        s_.platform.screen.Beep();
        continue;
      }
      const double n = data::ParseNumber(r.text);
      // The new number is written at once, not at posting, so it stays in force when this invoice
      // is aborted afterwards.
      accounts::RequireOk(SetNextInvoiceNumber(s_, n), "write the invoice number");
      inv_.number = n;
      ShowNumber();
      return;
    }
  }

  // P: the charged account, the printer, the copies, the forms and the posting.
  bool PrintAndPost() {
    // Fills in the bill-to party when it is not a separate one, so that what follows finds a party
    // there.
    if (!inv_.SeparateBillTo()) inv_.billTo = inv_.shipTo;
    int pageLines = 0;
    if (ui::SingleSheets(s_.state.profile)) {
      for (;;) {
        ui::KeyAnswer k = ui::AskKey(s_, kLoadInvoiceFormPrompt, "", true);
        // Leaving here, or at the printer or copies prompts below, returns to Post/Change/Abort
        // before anything is printed or posted.
        if (k.EscPressed || k.PreviousStepRequested) return false;
        if (k.key.empty()) break;
      }
      accounts::RequireOk(LoadSingleSheet(s_), "load the invoice form");
    } else if (!ui::PreparePrinter(s_, pageLines).Go()) {
      return false;
    }
    std::optional<FormPlan> plan = AskCopies();
    if (!plan) return false;
    const InvoiceTotals totals = ComputeTotals(inv_);
    accounts::RequireOk(PrintInvoiceForms(s_, inv_, totals, *plan), "print the invoice");
    // Pick sheets end with the printing: no stock, account or sales record is changed for them.
    if (!pick_) accounts::RequireOk(PostInvoice(s_, inv_), "post the invoice");
    accounts::RequireOk(DeleteLineDescriptions(s_), "delete the line description file");
    return OpenFiles();
  }

  // The copies to print; nothing on Esc, or on F10 at the first count.
  std::optional<FormPlan> AskCopies() {
    // A separate bill-to account adds one copy to the number proposed, except on pick sheets.
    const int extra = !pick_ && inv_.SeparateBillTo() ? 1 : 0;
    for (;;) {
      FormPlan plan;
      plan.pickSheets = pick_;
      // In 5.3 the answer is the number of pick sheets.
      Count copies = AskCount("27  Enter number of INVOICES to be printed  (0-10)  C/R =",
                              s_.state.InvoiceCopies + extra);
      if (copies.end != Count::kTaken && copies.end != Count::kTyped) return std::nullopt;
      if (copies.end == Count::kTyped) {
        // A typed count is the number of invoices printed, the bill-to copy included.
        plan.invoices = copies.value;
        s_.state.InvoiceCopies = copies.value;
      } else {
        // With 2 copies remembered and a separate bill-to, the prompt proposes 3. Enter gives 2
        // invoices and 1 extra and keeps the 2, while typing 3 gives 3 invoices, no extra, and 3
        // is remembered.
        plan.invoices = s_.state.InvoiceCopies;
        plan.extra = extra;
      }
      if (pick_) {
        // The packing slips the invoices of this run were printed with add as many pick sheets.
        plan.packingSlips = s_.state.PackingSlips;
        return plan;
      }
      Count slips = AskCount("28  Enter number of PACKING SLIPS to be printed  (0-10)  C/R =",
                             s_.state.PackingSlips);
      // F10 asks for the invoice copies again with a new plan.
      if (slips.end == Count::kBack) continue;
      if (slips.end == Count::kEsc) return std::nullopt;
      // A packing-slip count typed drops the bill-to copy: the slip goes with the goods.
      if (slips.end == Count::kTyped) plan.extra = 0;
      plan.packingSlips = slips.value;
      s_.state.PackingSlips = slips.value;
      return plan;
    }
  }

  // Tells a proposal taken with Enter from a number typed, even when both are the same. AskCopies
  // treats the bill-to copy differently in the two cases.
  struct Count {
    enum End { kTaken, kTyped, kEsc, kBack } end = kTaken;
    int value = 0;
  };

  Count AskCount(const std::string& prompt, int proposed) {
    for (;;) {
      ui::LineRequest request;
      request.prompt = prompt + std::to_string(proposed);
      request.maxLength = 2;
      ui::LineResult r = ui::AskLine(s_, request);
      // Tested before Entered, which is also false on F10; in the other order F10 would be taken
      // for Esc.
      if (r.PreviousStepRequested) return {Count::kBack, proposed};
      if (!r.Entered()) return {Count::kEsc, proposed};
      if (r.text.empty()) return {Count::kTaken, proposed};
      const double n = data::ParseNumber(r.text);
      // Two digits can be typed, so numbers from 11 to 99 have to be refused here.
      if (n < 0 || n > 10) {
        s_.platform.screen.Beep();
        continue;
      }
      return {Count::kTyped, static_cast<int>(n)};
    }
  }

  // ---- coming back from the account dialogue ----

  Outcome Resume(const HeldInvoice& held) {
    inv_ = held.invoice;
    billToEmployee_ = held.billToEmployee;
    // Moved out of the session at once, so the account is used for this return only. 0 means that
    // none came back.
    handedBack_ = s_.state.ReturnAccount;
    s_.state.ReturnAccount = 0;
    // The work file went with the files closed around the account dialogue: it is written
    // again from the lines held.
    accounts::RequireOk(OpenLineDescriptions(s_), "open the line description file");
    for (int n = 1; n <= inv_.LineCount(); ++n) {
      // Lines deleted before the hand-over have no item and need no description.
      if (Line(n).item != 0)
        accounts::RequireOk(WriteLineDescription(s_, n, Line(n).description),
                            "write the line description");
    }
    Redraw(held.fromCorrection);
    // Outside a correction the questions go on from the prompt where F9 was pressed, through all
    // the steps after it.
    if (!held.fromCorrection) return Prepare(held.atBillTo ? kBillTo : kShipTo);
    correcting_ = true;
    const Flow f = held.atBillTo ? BillTo() : ShipTo();
    correcting_ = false;
    // F9 may be pressed again at this prompt, and the invoice is then held once more. Other
    // answers lead to Post/Change/Abort.
    if (f == Flow::kHandedOver) return Outcome::kHandedOver;
    return Decide();
  }

  // The screen of the held invoice as it stood when it was handed over.
  void Redraw(bool pastTheLines) {
    block_ = -1;
    DrawScreen();
    if (inv_.shipTo.record) Write(2, 11, inv_.shipTo.name.substr(0, 32));
    // The bill-to account's balance and limit are shown once one is chosen, as BillTo had done
    // before the hand-over.
    const int64_t shown = inv_.billTo.record ? inv_.billTo.record : inv_.shipTo.record;
    accounts::Account a;
    if (shown && accounts::LoadAccount(s_, shown, &a).ok()) ShowAccountValues(a);
    if (inv_.billTo.record)
      Write(3, 23,
            "BILL TO: " + ui::FormatPicture("#####", static_cast<double>(inv_.billTo.record)));
    // Lines come after the salesman question.
    if (inv_.LineCount() > 0) {
      // Comes after the BILL TO text is written, because the discount takes the same place.
      // ShowTotals in turn needs the limit and balance set by ShowAccountValues above.
      ShowDiscount();
      ShowSalesman();
      ShowTotals();
    }
    // Only a correction is made after the shipping and comment questions, so only then are their
    // fields drawn.
    if (!pastTheLines) return;
    Write(22, 1, "SHIPPING & HANDLING CHARGES");
    Write(22, 29, ui::FormatPicture("$$####,###.##", inv_.shipping));
    Write(23, 1, "AMOUNT RECEIVED");
    Write(23, 18, ui::FormatPicture("$$####,###.##", inv_.received));
    Write(23, 35, "Check No.");
    if (inv_.received != 0)
      Write(23, 45, ui::FormatPicture("#######", static_cast<double>(inv_.checkNumber)));
    Write(23, 54, "P.O. Number");
    Write(23, 66, data::Padded(inv_.purchaseOrder, 15));
    Write(24, 1, "COMMENT:");
    Write(24, 10, data::Padded(inv_.comment, 50));
  }

  data::Session& s_;
  const bool pick_;
  Invoice inv_;
  bool correcting_ = false;  // SHIP TO or BILL TO asked from the correction prompt
  int64_t handedBack_ = 0;   // the account the account dialogue came back with
  // Block of 16 lines on the screen, counted from 0; -1 when none is drawn.
  int block_ = -1;
  // Line being entered, counted from 1; gives the row of the price field.
  int line_ = 1;
  // In cents, like balance_; 0 means no limit.
  int64_t creditLimit_ = 0;
  int64_t balance_ = 0;
  // Proposed as salesman until one is chosen. It is held along with the invoice across the account
  // dialogue.
  int64_t billToEmployee_ = 0;
};

}  // namespace

void PrepareInvoice(data::Session& s) {
  // Starting anew gives up an invoice still held, so it can't be resumed later. PrintPickSheets
  // does the same.
  s.state.HeldWork.reset();
  Dialogue(s, false).Run(nullptr);
}

void PrintPickSheets(data::Session& s) {
  s.state.HeldWork.reset();
  Dialogue(s, true).Run(nullptr);
}

void ResumeInvoice(data::Session& s) {
  // The pointer form of any_cast gives null when HeldWork is empty or holds another type, where
  // the reference form would throw.
  const HeldInvoice* held = std::any_cast<HeldInvoice>(&s.state.HeldWork);
  if (!held) return;  // nothing held: the menu
  // A copy is needed, because the reset below destroys the object that held points to. The reset
  // comes before the run, so that an invoice held again during it is not wiped out.
  const HeldInvoice work = *held;
  s.state.HeldWork.reset();
  ui::SetGroupColours(s, s.state.MenuGroup);
  Dialogue(s, work.pickSheets).Run(&work);
}

}  // namespace kestrel::invoicing

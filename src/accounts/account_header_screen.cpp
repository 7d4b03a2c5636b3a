/*
 * Draws one account's header as fixed labels plus values that can each be redrawn alone.
 * AccountHeaderScreen refreshes the balance and passes the account to DrawAccountHeader, which
 * clears the rows, writes the labels and runs through the HeaderPart numbers. Each part goes
 * through DrawHeaderPart, which takes its position from PlaceOf and its text from PartText. These
 * two must agree on the width, so a new part needs a case in both and a number inside the loop's
 * range.
 */
#include "accounts/account_header_screen.h"

#include <cstdlib>
#include <string>

#include "accounts/account_balance.h"
#include "accounts/account_header_fields.h"
#include "accounts/account_names.h"
#include "data/money.h"
#include "data/text.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

// A rate of exactly 0 is labelled as a discount. The three labels are all six characters long, so
// one fully overwrites another.
const char* RateLabel(AccountKind kind, const data::HeaderRecord& header) {
  if (kind == AccountKind::kEmployee) return "Hourly";
  return header.HdrRatePercent > 0 ? "Markup" : "Discnt";
}

// The value text of a part, exactly as wide as its place.
std::string PartText(const data::Session& s, const Account& a, AccountKind kind, HeaderPart part) {
  // DrawHeaderPart does not blank the place first, so a text shorter than its width would leave
  // the tail of the old value on the screen.
  const data::HeaderRecord& h = a.header;
  const bool receivable = kind == AccountKind::kReceivable;
  const bool employee = kind == AccountKind::kEmployee;
  const size_t width = static_cast<size_t>(PlaceOf(part).width);
  switch (part) {
    case HeaderPart::kIdCode:
      return PaddedIdCode(a.lookup.LkpAccountId);
    case HeaderPart::kRecordNumber:
      // This place starts at column 29, right behind the six-character ID code at 23, so the two
      // read as one number, such as "  1234-57".
      return data::Padded("-" + std::to_string(a.headerRecord), width);
    case HeaderPart::kName:
      // The look-up record holds the index form, and TypedNameOf turns it back: "Smith, John" with
      // split 5 shows as "John*Smith".
      return data::Padded(TypedNameOf(a.lookup), width);
    case HeaderPart::kAddress1:
      return data::Padded(h.HdrAddress1, width);
    case HeaderPart::kAddress2:
      return data::Padded(h.HdrAddress2, width);
    case HeaderPart::kAddress3:
      return data::Padded(a.address3, width);
    case HeaderPart::kTelephone:
      return TelephoneShown(h.HdrTelephone);
    case HeaderPart::kNextDate:
      return ui::ToOperatorFormat(s.state.profile, NextDateText(h));
    case HeaderPart::kRegularAmount:
      return ui::FormatPicture("$$#####,,.##", h.HdrRegularAmount);
    case HeaderPart::kInterval: {
      int n = IntervalNumberOf(h.HdrInterval);
      // Two digits, a blank and a six-character unit fill the nine columns: code "C" shows as "14
      // days", a blank code as " 1  month".
      return ui::FormatPicture("##", n) + " " + IntervalUnitOf(n);
    }
    case HeaderPart::kPaymentsLeft:
      return ui::FormatPicture("###", static_cast<double>(h.HdrPaymentsLeft));
    case HeaderPart::kRegularItem:
      return ui::FormatPicture("#####", static_cast<double>(h.HdrRegularItem));
    case HeaderPart::kLedgerOrEmployee:
      // The stored ledger code decides, not the account kind: without a code the employee's record
      // number is shown. Two blanks and three characters match the five columns of the other form.
      if (h.HdrLedgerCode == kNoLedgerCode)
        return ui::FormatPicture("#####", static_cast<double>(h.HdrEmployeeRecord));
      return "  " + data::RightAligned(h.HdrLedgerCode, 3);
    case HeaderPart::kPriceLevel:
      return data::Padded(h.HdrPriceLevel, width);
    case HeaderPart::kBalance:
      // The sign is shown by the suffix alone, hence the absolute value. The two blanks keep the
      // text at 15 characters and wipe out an earlier "CR".
      return ui::FormatPicture("$$######,,.##", data::DollarsOf(std::llabs(h.HdrBalance))) +
             (h.HdrBalance < 0 ? "CR" : "  ");
    case HeaderPart::kCreditLimit:
      return ui::FormatPicture("$$#####,,.##", data::DollarsOf(h.HdrCreditLimit));
    case HeaderPart::kUnbilledTime:
      return ui::FormatPicture(receivable ? "$$######,,.##" : "########,,.##", h.HdrUnbilledTime);
    case HeaderPart::kTaxpayerId:
      return data::Padded(h.HdrTaxpayerId, width);
    case HeaderPart::kInterest:
      return data::Padded(h.HdrChargeInterest, width);
    case HeaderPart::kPercent:
      // One field serves two meanings, an hourly wage in dollars for employees and a percentage
      // for the other kinds. Both pictures are eight wide.
      return employee ? ui::FormatPicture("$$###.##", h.HdrRatePercent)
                      : ui::FormatPicture("#####.#%", h.HdrRatePercent);
    case HeaderPart::kRemarks:
      return data::Padded(a.remarks, width);
  }
  return std::string(width, ' ');
}

// Payables get no label in row 8 from DrawLabels, so a value there would stand without a caption.
bool Shows(AccountKind kind, HeaderPart part) {
  if (part == HeaderPart::kPriceLevel) return kind != AccountKind::kPayable;
  return true;
}

void DrawLabels(data::Session& s, const Account& a, AccountKind kind, uint8_t attr) {
  const KindWords& words = WordsOf(kind);
  ui::WriteAt(s, 2, 2, words.title, attr);
  ui::WriteAt(s, 2, 49, "Date next", attr);
  ui::WriteAt(s, 2, 59, words.nextWord, attr);
  ui::WriteAt(s, 3, 49, "Regular payment", attr);
  ui::WriteAt(s, 4, 34, "Phone number", attr);
  ui::WriteAt(s, 4, 49, std::string(words.dateWord) + " interval", attr);
  ui::WriteAt(s, 5, 49, "Payments remaining", attr);
  ui::WriteAt(s, 6, 49, "Description", attr);
  ui::WriteAt(s, 7, 49, words.line7, attr);
  if (kind == AccountKind::kReceivable) ui::WriteAt(s, 8, 49, "Price level", attr);
  if (kind == AccountKind::kEmployee) ui::WriteAt(s, 8, 49, "Exemptions", attr);
  // The blanks inside these strings place the captions over the row 10 values at columns 19 and
  // 34. "Total hours" is shifted right so that it ends at column 46, where the 13-character value
  // from column 34 ends.
  ui::WriteAt(s, 9, 2,
              kind == AccountKind::kEmployee ? " YTD wages paid  Credit limit     Total hours"
                                             : "Account balance  Credit limit   Unbilled time",
              attr);
  ui::WriteAt(s, 9, 50, "Taxpayer ID  Interest", attr);
  ui::WriteAt(s, 11, 2, "Remarks", attr);
  ui::WriteAt(s, 9, 74, RateLabel(kind, a.header), attr);
}

}  // namespace

// The right-hand values of rows 2 to 8 all end at column 79, so column and width change together:
// the regular amount has 68 + 12 - 1 = 79.
PartPlace PlaceOf(HeaderPart part) {
  switch (part) {
    case HeaderPart::kIdCode:
      return {2, 23, 6};
    case HeaderPart::kRecordNumber:
      return {2, 29, 8};
    case HeaderPart::kName:
      return {4, 2, 30};
    case HeaderPart::kAddress1:
      return {5, 2, 30};
    case HeaderPart::kAddress2:
      return {6, 2, 30};
    case HeaderPart::kAddress3:
      return {7, 2, 30};
    case HeaderPart::kTelephone:
      return {5, 34, 12};
    case HeaderPart::kNextDate:
      return {2, 72, 8};
    case HeaderPart::kRegularAmount:
      return {3, 68, 12};
    case HeaderPart::kInterval:
      return {4, 71, 9};
    case HeaderPart::kPaymentsLeft:
      return {5, 77, 3};
    case HeaderPart::kRegularItem:
      return {6, 75, 5};
    case HeaderPart::kLedgerOrEmployee:
      return {7, 75, 5};
    case HeaderPart::kPriceLevel:
      return {8, 79, 1};
    case HeaderPart::kBalance:
      return {10, 2, 15};
    case HeaderPart::kCreditLimit:
      return {10, 19, 12};
    case HeaderPart::kUnbilledTime:
      return {10, 34, 13};
    case HeaderPart::kTaxpayerId:
      return {10, 51, 9};
    case HeaderPart::kInterest:
      return {10, 66, 1};
    case HeaderPart::kPercent:
      return {10, 72, 8};
    case HeaderPart::kRemarks:
      return {11, 11, 30};
  }
  return {};
}

void DrawHeaderPart(data::Session& s, const Account& account, AccountKind kind, HeaderPart part,
                    uint8_t attr) {
  if (!Shows(kind, part)) return;
  if (attr == 0) attr = s.state.Attribute();
  const PartPlace place = PlaceOf(part);
  s.platform.screen.Write(place.row, place.col, PartText(s, account, kind, part), attr);
  // The label takes the session's colours rather than `attr`, so it stays normal while the value
  // is highlighted.
  if (part == HeaderPart::kPercent) {
    // The label above the rate follows it: a new percent may turn a discount into a markup.
    s.platform.screen.Write(9, 74, RateLabel(kind, account.header), s.state.Attribute());
  }
}

void DrawAccountHeader(data::Session& s, const Account& account, AccountKind kind) {
  const uint8_t attr = s.state.Attribute();
  // Clearing first removes what this kind does not draw itself, such as a price level left by a
  // receivable when a payable follows.
  s.platform.screen.ClearRows(1, 11, attr);
  DrawLabels(s, account, kind, attr);
  // Relies on the enumerators running without gaps from kIdCode (1) to kBalance (21); a part
  // numbered above kBalance would not be drawn.
  for (int p = static_cast<int>(HeaderPart::kIdCode); p <= static_cast<int>(HeaderPart::kBalance);
       ++p)
    DrawHeaderPart(s, account, kind, static_cast<HeaderPart>(p), attr);
}

platform::Status AccountHeaderScreen(data::Session& s, Account& account, AccountKind kind) {
  // Must come before the drawing, which reads the balance from this same header. A failed walk
  // does not stop the drawing; its status goes back to the caller.
  platform::Status status = WalkAccountBalance(s, account.headerRecord, account.header);
  DrawAccountHeader(s, account, kind);
  return status;
}

platform::Status AccountHeaderScreen(data::Session& s, Account& account) {
  // The kind comes from the menu, not from the account, so a caller working on another kind needs
  // the overload that takes it.
  return AccountHeaderScreen(s, account, KindOfMenuOrReceivable(s.state.MenuGroup));
}

}  // namespace kestrel::accounts

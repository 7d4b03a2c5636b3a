/*
 * Turns a receivable account into the lines of a printed bill, after deciding whether the account
 * is to be billed at all. BillSettingsOf supplies the settings the other steps need, and the
 * DueAccount that AccountDue returns goes on into ComposeBill. ComposeBill walks the entry chain
 * once, adds interest, unbilled time and the regular charge, and sends its rows through BillLines,
 * which counts them for the page breaks. The amounts it collects in ComposedBill are the ones
 * bill_post.cpp writes; no entry or header is changed here.
 */
#include "billing/bill_compose.h"

#include <cstdlib>

#include "accounts/account_balance.h"
#include "accounts/account_entries.h"
#include "accounts/account_names.h"
#include "billing/billing_dates.h"
#include "data/codec.h"
#include "data/date_key.h"
#include "data/item_record.h"
#include "data/money.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"

namespace kestrel::billing {
namespace {

using platform::Status;

// The heading is profile elements 0 to 4. Preprinted forms get as many blank lines instead, so the
// rest of the bill starts on the same line either way.
constexpr int kHeadingLines = 5;
constexpr int kDescriptionColumn = 12;
constexpr int kChargeColumn = 43;
constexpr int kCreditColumn = 54;
constexpr int kBalanceDueColumn = 67;
constexpr int kInvoiceItem = 10;
constexpr char kMoney[] = "$$######,,.##";
constexpr char kBalanceDueMoney[] = "$$######,.##";
constexpr char kRegularPaymentName[] = "Regular payment";

double Dollars(int64_t cents) { return data::DollarsOf(cents); }

// The price of `item` at the account's price level.
double LevelPrice(const data::ItemRecord& item, const std::string& level) {
  // A blank or unknown level falls through to price A.
  if (level == "B") return item.ItemPriceB;
  if (level == "C") return item.ItemPriceC;
  if (level == "D") return item.ItemPriceD;
  return item.ItemPriceA;
}

// Item records run from 1 to ItemCount, so an item number of 0 (none named) fails, as does every
// number while the item file is not open.
bool IsItemOfFile(data::Session& s, int64_t n) {
  return n >= 1 && n <= s.state.counts.ItemCount && inventory::ItemFile(s) != nullptr;
}

// Builds the work-file lines of one bill and counts the lines of its current page.
class BillLines {
 public:
  // Keeps references and a pointer, not copies: the settings, the account and the bill must
  // outlive this object.
  BillLines(data::Session& s, const BillSettings& settings, const accounts::Account& account,
            ComposedBill* bill)
      : s_(s), settings_(settings), account_(account), bill_(bill) {}

  void Put(const ui::PrintRow& row) { Put(row.Text()); }
  void Put(const std::string& text) {
    // The count must grow with each line put here, because page breaks and the filling at the end
    // rely on it alone.
    bill_->lines.push_back(kBillLineFlag + data::TrimRight(text));
    ++pageLines_;
  }
  void Blank(int count = 1) {
    for (int i = 0; i < count; ++i) Put(std::string());
  }

  void DraftBanner() {
    Blank();
    Put(ui::PrintRow().At(32, "D R A F T    B I L L"));
    Blank();
  }

  // From the business heading to the column heads.
  void Heading(int page) {
    const data::Profile& p = s_.state.profile;
    if (settings_.preprintedHeadings) {
      Blank(kHeadingLines);
    } else {
      for (int line = 0; line < kHeadingLines; ++line) {
        const std::string text = data::TrimRight(p[line]);
        const int column =
            settings_.windowEnvelopes ? 6 : ui::CentredColumn(static_cast<int>(text.size()));
        Put(ui::PrintRow().At(column, text));
      }
    }
    Blank();

    std::string bill = "BILL";
    if (settings_.accountNumber)
      bill += "  -  Account number: " +
              accounts::ShortAccountNumber(account_.lookup.LkpAccountId, account_.headerRecord);
    Put(ui::PrintRow(bill).At(64, "Date").At(69, settings_.todayShown));

    Blank(2);
    const int column = settings_.windowEnvelopes ? 14 : 12;
    // Both branches below use five lines, name included, so the column heads stand at the same
    // height on every page.
    ui::PrintRow name;
    name.At(column, accounts::PrintedNameOf(account_.lookup));
    if (page == 1) {
      Put(name);
      Put(ui::PrintRow().At(column, data::TrimRight(account_.header.HdrAddress1)));
      Put(ui::PrintRow().At(column, data::TrimRight(account_.header.HdrAddress2)));
      Put(ui::PrintRow().At(column, account_.address3));
      Blank();
    } else {
      Put(name.At(61, "Page " + std::to_string(page)));
      Blank(4);
    }

    Blank(2);
    Put(ui::PrintRow()
            .At(1, "  Date")
            .At(kDescriptionColumn, "Description")
            .At(49, "Charges")
            .At(60, "Credits")
            .At(72, "Balance"));
    Blank();
  }

  // A new page once the lines used run past form length - 16.
  void BreakPageIfFull() {
    // With a 66-line form the break comes once 51 or more lines are used: at 51, 15 blank lines
    // complete the form, the count restarts at 0 and the next page gets its own heading.
    if (pageLines_ <= settings_.formLength - 16) return;
    while (pageLines_ < settings_.formLength) Blank();
    pageLines_ = 0;
    Heading(++bill_->pages);
  }

  void End() {
    while (pageLines_ < settings_.formLength - 5) Blank();
    // Pushed directly, since Put would place the ordinary line flag in front of it.
    bill_->lines.push_back(std::string(1, kBillEndFlag));
  }

 private:
  data::Session& s_;
  const BillSettings& settings_;
  const accounts::Account& account_;
  ComposedBill* bill_;
  int pageLines_ = 0;
};

// An amount in the charges column, or a credit's absolute value with "CR".
ui::PrintRow& WithAmount(ui::PrintRow& row, int64_t cents) {
  // Zero counts as a charge. A credit of -1250 cents prints as 12.50 followed by CR in the credits
  // column, without a minus sign. The row passed in is returned, so it must be a named object that
  // lives until it is put.
  if (cents >= 0) return row.Amount(kChargeColumn, kMoney, Dollars(cents));
  const std::string credit = ui::FormatPicture(kMoney, Dollars(std::llabs(cents)));
  return row.At(kCreditColumn, credit + "CR");
}

// Only the description is decoded: a bill names an item on nearly every entry line.
std::string ItemName(data::Session& s, int64_t n) {
  data::ItemRecord item;
  platform::RecordFile* file = IsItemOfFile(s, n) ? inventory::ItemFile(s) : nullptr;
  // An item outside the file, or a record length the layout cannot hold, gives the description of
  // a fresh ItemRecord; the bill goes on without the name.
  if (!file || file->RecordLength() <= 0 || file->RecordLength() > data::ItemRecord::kRecordLength)
    return item.ItemDescription;
  std::vector<uint8_t> bytes(static_cast<size_t>(file->RecordLength()), ' ');
  file->Read(n, bytes).IgnoreError();  // as ReadRecord: what could not be read is blank
  data::DecodeFields(bytes, &item, &data::ItemRecord::ItemDescription).IgnoreError();
  return item.ItemDescription;
}

// The lines of one entry not billed before.
void PutEntry(data::Session& s, const BillSettings& settings, const data::EntryRecord& entry,
              BillLines& out) {
  // The item number and the reference together choose the description. An item with a reference
  // prints as its name plus a number, item 0 means the reference is a record of free description
  // text, and an item without a reference prints its name alone.
  const int64_t cents = data::CentsOf(entry.EntAmount);
  ui::PrintRow first;
  first.At(1, ui::ToOperatorFormat(s.state.profile,
                                   data::DateTextOfNumber(static_cast<double>(entry.EntDate))));
  std::vector<std::string> continued;
  if (entry.EntItemNumber > 0 && entry.EntReference != 0) {
    first.At(kDescriptionColumn, data::TrimRight(ItemName(s, entry.EntItemNumber)) +
                                     (entry.EntItemNumber == kInvoiceItem ? " number" : "-check") +
                                     data::FormatNumber(entry.EntReference));
  } else if (entry.EntItemNumber == 0) {
    data::DescriptionRecord line = accounts::ReadDescription(s, entry.EntReference);
    first.At(kDescriptionColumn, line.DescText);
    // A continued description runs on while each line says so, never past the lines in use.
    for (int64_t n = entry.EntReference + 1;
         line.DescContinued == "1" && accounts::IsDescriptionRecord(s, n); ++n) {
      line = accounts::ReadDescription(s, n);
      continued.push_back(line.DescText);
    }
  } else {
    first.At(kDescriptionColumn, ItemName(s, entry.EntItemNumber));
  }
  // With a continued description the amount moves to a row of its own below the last text line;
  // otherwise it shares the row with the date.
  if (continued.empty()) {
    out.Put(WithAmount(first, cents));
  } else {
    out.Put(first);
    for (const std::string& text : continued) out.Put(ui::PrintRow().At(kDescriptionColumn, text));
    ui::PrintRow amount;
    out.Put(WithAmount(amount, cents));
  }

  // Hours are stored in hundredths, and a marker in the field counts as none. A stored 150 is 1.5
  // hours; with an amount of 90.00 the row shows a rate of 60.00 per hour.
  const double hours = entry.EntHours.IsMarker() ? 0 : entry.EntHours.value / 100.0;
  const bool showInitials = settings.timeOptions.size() > 0 && settings.timeOptions[0] == 'Y';
  const bool showHours = settings.timeOptions.size() > 1 && settings.timeOptions[1] == 'Y';
  // Leaving on zero hours also protects the division by `hours` below.
  if (data::CentsOf(hours) == 0 || settings.timeOptions == "NN") return;
  ui::PrintRow time;
  int column = kDescriptionColumn;
  if (showInitials) {
    time.At(column, entry.EntEmployeeInitials);
    column += 4;
  }
  if (showHours)
    time.At(column, ui::FormatPicture("####.## hours", hours) + " @" +
                        ui::FormatPicture("$$####.## per hr.", entry.EntAmount / hours));
  out.Put(time);
}

}  // namespace

BillSettings BillSettingsOf(const data::Profile& p, bool draft) {
  BillSettings b;
  b.draft = draft;
  b.preprintedHeadings = p[5] == "Y";
  b.windowEnvelopes = p[65] == "Y";
  // Here a blank element means yes, unlike the two flags above, which need an explicit "Y".
  b.accountNumber = p[64] != "N";
  b.formLength = ui::FormLength(p);
  b.minimumBillCents = data::CentsOf(data::ParseNumber(p[7]));
  // A fraction, not a percentage: 0.18 stands for 18 percent, and ComposeBill multiplies by 100
  // for the notice.
  b.annualRate = static_cast<float>(data::ParseNumber(p[8]));
  b.timeDescription = data::TrimRight(p[10]);
  b.timeOptions = p[12];
  b.message = data::TrimRight(p[13]);
  b.todayKey = data::TodayKey(p);
  b.todayNumber = data::WholeNumberOf(data::DateNumberOf(data::TodayDate(p)));
  b.todayShown = ui::ToOperatorFormat(p, data::TodayDate(p));
  return b;
}

int64_t RegularItemOf(const data::HeaderRecord& header) {
  return header.HdrRegularItem == 0 ? kRegularChargeItem : header.HdrRegularItem;
}

std::optional<DueAccount> AccountDue(data::Session& s, const BillSettings& settings,
                                     const data::HeaderRecord& header) {
  // Puts the date in the form of todayKey so that the two compare as numbers: year 2024, month 3,
  // day 5 gives 20240305. A date equal to today is due.
  const int64_t nextKey =
      header.HdrNextYear * 10000 + header.HdrNextMonth * 100 + header.HdrNextDay;
  if (nextKey > settings.todayKey) return std::nullopt;

  DueAccount due;
  due.regularAmount = header.HdrRegularAmount;
  // The balance is in cents but the unbilled time in dollars, hence the conversion. The test for
  // more than zero matters when the minimum is 0, since a settled account would pass otherwise.
  const int64_t owed = header.HdrBalance + data::CentsOf(header.HdrUnbilledTime);
  if (owed >= settings.minimumBillCents && owed > 0) {
    due.balanceDue = true;
    return due;
  }
  // From here on only a regular charge can make the account due, and with no payments left there
  // is none.
  if (header.HdrPaymentsLeft == 0) return std::nullopt;
  if (due.regularAmount != 0) return due;
  // Uses the header's item as it is, not RegularItemOf: the default item names a charge whose
  // amount the header gives, but its price is not used to make an account due.
  const int64_t item = header.HdrRegularItem;
  if (!IsItemOfFile(s, item)) return std::nullopt;
  data::ItemRecord record;
  // An item that cannot be read leaves the account out of the run instead of reporting an error.
  if (!inventory::ReadItem(s, item, &record).ok()) return std::nullopt;
  due.regularAmount = LevelPrice(record, header.HdrPriceLevel);
  if (due.regularAmount == 0) return std::nullopt;
  return due;
}

Status ComposeBill(data::Session& s, const BillSettings& settings, const accounts::Account& account,
                   const DueAccount& due, ComposedBill* bill) {
  *bill = ComposedBill();
  const data::HeaderRecord& h = account.header;
  BillLines out(s, settings, account, bill);
  if (settings.draft) out.DraftBanner();
  out.Heading(1);

  // The balance billed before, which credits received since then lower for the interest.
  int64_t prior = h.HdrCarriedBalance;
  // Example: carried 100.00, an entry billed earlier of 20.00, then a new credit of 50.00 and a
  // new charge of 30.00. The prior balance is 120.00, the interest base 70.00 and the running
  // balance 100.00.
  int64_t interestBase = 0;
  int64_t running = 0;
  bool priorShown = false;
  // Called at the first unbilled entry, when `prior` holds the carried balance and the billed
  // entries passed so far. The flag is set before the test for zero, so a zero balance prints no
  // row yet still counts as shown.
  auto showPrior = [&] {
    priorShown = true;
    running = prior;
    interestBase = prior;
    if (prior == 0) return;
    ui::PrintRow row;
    row.At(kDescriptionColumn, "Prior balance");
    out.Put(WithAmount(row, prior));
  };

  Status st =
      accounts::VisitChain(s, h.HdrFirstEntry, [&](int64_t n, const data::EntryRecord& entry) {
        const int64_t cents = data::CentsOf(entry.EntAmount);
        if (entry.EntBilledDate != accounts::kNotBilled) {
          prior += cents;
          // An entry billed before that stands after a new one (links put right by a repair)
          // still counts once in the balance and the interest base.
          if (priorShown) {
            running += cents;
            interestBase += cents;
          }
          return true;
        }
        if (!priorShown) showPrior();
        // Tested between entries, so the lines of one entry are not split by a new heading.
        out.BreakPageIfFull();
        PutEntry(s, settings, entry, out);
        running += cents;
        if (cents < 0) interestBase += cents;
        // Record numbers kept for the final run, which stamps exactly these entries as billed.
        bill->unbilled.push_back(n);
        return true;
      });
  if (!st.ok()) return st;
  // Without a new entry the walk never showed the prior balance, and `running` would still be 0.
  if (!priorShown) showPrior();

  const bool chargesInterest = settings.annualRate != 0 && h.HdrChargeInterest != "N";
  if (chargesInterest && interestBase > 0) {
    // The fraction of a cent is dropped. With a year fraction of 0.25, a rate of 0.125 and a base
    // of 10050 cents the product is 314.0625, so 314 cents are charged. A result below one cent
    // gives neither a row nor an entry.
    const float cents = IntervalYearFraction(h.HdrInterval) * settings.annualRate *
                        static_cast<float>(interestBase);
    bill->interestCents = static_cast<int64_t>(cents);
    if (bill->interestCents != 0) {
      ui::PrintRow row;
      out.Put(row.At(kDescriptionColumn, "Interest charge")
                  .Amount(kChargeColumn, kMoney, Dollars(bill->interestCents)));
      running += bill->interestCents;
    }
  }

  if (h.HdrUnbilledTime > 0) {
    bill->timeCents = data::CentsOf(h.HdrUnbilledTime);
    ui::PrintRow row;
    out.Put(row.At(kDescriptionColumn, settings.timeDescription)
                .Amount(kChargeColumn, kMoney, h.HdrUnbilledTime));
    running += bill->timeCents;
  }

  const int64_t item = RegularItemOf(h);
  // Applies to an account due for its balance too, as long as payments are left and an amount is
  // set.
  if (h.HdrPaymentsLeft > 0 && due.regularAmount > 0 && IsItemOfFile(s, item)) {
    data::ItemRecord record;
    st = inventory::ReadItem(s, item, &record);
    if (!st.ok()) return st;
    // Named before the row is built, so the bill and the item file show the same text; a failed
    // write ends the composing.
    if (data::Trim(record.ItemDescription).empty()) {
      record.ItemDescription = kRegularPaymentName;
      st = inventory::WriteItem(s, item, record);
      if (!st.ok()) return st;
    }
    // Kept in dollars for the entry and in cents for the balance, which is summed in whole cents.
    bill->regularAmount = due.regularAmount;
    bill->regularCents = data::CentsOf(due.regularAmount);
    bill->regularItem = item;
    ui::PrintRow row;
    out.Put(row.At(kDescriptionColumn, record.ItemDescription)
                .Amount(kChargeColumn, kMoney, due.regularAmount));
    running += bill->regularCents;
  }
  // Prior balance, new entries and the charges above; a final run stores this figure as the
  // header's balance.
  bill->balanceCents = running;

  out.Blank();
  std::string balanceDue = "Balance due";
  // A negative rate percent marks a discount, so -10 prints as 10.0%. This is wording only:
  // nothing is deducted here.
  if (h.HdrRatePercent < 0)
    balanceDue += ui::FormatPicture(" (includes ##.#% discount)", -h.HdrRatePercent);
  out.Put(ui::PrintRow()
              .At(kDescriptionColumn, balanceDue)
              .Amount(kBalanceDueColumn, kBalanceDueMoney, Dollars(running)));
  out.Blank();

  // Depends on the account being subject to interest, not on a charge having been made, so the
  // notice also appears when the interest came to nothing. A rate of 0.18 shows as 18 a year and
  // 1.5 a month.
  if (chargesInterest) {
    const float percent = settings.annualRate * 100.0f;
    out.Blank();
    out.Put("NOTICE - THE ANNUAL INTEREST RATE on the unpaid balance is" +
            ui::PlainNumber(percent) + " PERCENT;");
    out.Put(ui::PrintRow().At(kDescriptionColumn, "MONTHLY INTEREST RATE on the unpaid balance is" +
                                                      ui::PlainNumber(percent / 12.0f) +
                                                      " PERCENT."));
  }
  if (settings.accountNumber) {
    out.Blank();
    out.Put(ui::PrintRow().At(kDescriptionColumn,
                              "Please write your account number on your check.  Thank you."));
  }
  out.Blank();
  out.Put(ui::PrintRow().At(ui::CentredColumn(static_cast<int>(settings.message.size())),
                            settings.message));
  out.End();
  return Status::Ok();
}

}  // namespace kestrel::billing

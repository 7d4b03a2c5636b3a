/*
 * Prints one account through a report writer, either as the full display or as a bill whose
 * entries are then marked as billed. A balance walk over the entries goes first, because its
 * result decides where printing starts and what prior balance is shown. The entry chain is then
 * visited and each entry printed, followed by the closing lines. The page heading is a callback
 * that reads the same account, so the account and session must stay alive for the whole run. The
 * menu step puts the printer question, the choice of account and the header screen in front of
 * this.
 */
#include "accounts/account_form.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_balance.h"
#include "accounts/account_entries.h"
#include "accounts/account_header_fields.h"
#include "accounts/account_header_screen.h"
#include "accounts/account_names.h"
#include "data/date_key.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"

namespace kestrel::accounts {
namespace {

using ui::PrintRow;

using data::kMainMenuStep;
constexpr char kMoney[] = "$$######,,.##";

double Dollars(int64_t cents) { return data::DollarsOf(cents); }

// Only an exact "N" suppresses the numbers; a blank or any other text in that profile line prints
// them.
bool PrintsAccountNumbers(const data::Profile& profile) { return profile[64] != "N"; }

// The number alone decides the unit: 1 to 6 and 12 are months, the rest days. So 3 and 12 print as
// months, while 7 and 14 print as days; 12 is tested by itself because the test for less than 7
// would miss it.
std::string IntervalText(int n) {
  if (n == 1) return "  1 month";
  if (n == 12 || n < 7) return ui::FormatPicture("## months", n);
  return ui::FormatPicture("#### days", n);
}

// Fills five columns either way: the employee's record number when there is no code, else the code
// set to the right. "AB" becomes three blanks and "AB". Cutting the code to three characters first
// keeps the unsigned 3 - size from wrapping round on a longer one.
std::string ExpenseCodeText(const data::HeaderRecord& h) {
  if (h.HdrLedgerCode == kNoLedgerCode)
    return ui::FormatPicture("#####", static_cast<double>(h.HdrEmployeeRecord));
  std::string code = h.HdrLedgerCode.substr(0, 3);
  return "  " + std::string(3 - code.size(), ' ') + code;
}

// Marks entry n as billed on `date` (MMDDYY); only that field of the record changes.
platform::Status StampBilled(data::Session& s, int64_t n, int64_t date) {
  platform::RecordFile* file = s.File(data::kAccountChannel);
  if (!file) return platform::Status::IoError("ACCOUNT is not open");
  std::vector<uint8_t> bytes(file->RecordLength(), ' ');
  platform::Status status = file->Read(n, bytes);
  if (!status.ok()) return status;
  // The carrier only hands the date to the field encoder. Its other fields are never encoded, so
  // the bytes just read stay as they were around the date.
  data::EntryRecord carrier;
  carrier.EntBilledDate = date;
  status = data::EncodeField(&data::EntryRecord::EntBilledDate, carrier, std::span<uint8_t>(bytes));
  if (!status.ok()) return status;
  return file->Write(n, bytes);
}

// Lives for one printing. The heading callback captures this object, so it must not be copied or
// moved, and writer_ is declared last so that the references and the mode are set before the
// writer is built.
class AccountForm {
 public:
  AccountForm(data::Session& s, Account& account, AccountKind kind, FormMode mode)
      : s_(s),
        a_(account),
        kind_(kind),
        words_(WordsOf(kind)),
        mode_(mode),
        writer_(s, WriterOptions()) {}

  bool Print() {
    if (!writer_.Start().Go()) return false;
    BalanceWalk walk;
    RequireOk(WalkAccountBalance(s_, a_.headerRecord, a_.header, &walk),
              "store the account balance");
    const EntryRange range =
        RangeOf(a_.header, walk,
                mode_ == FormMode::kBill ? EntrySelection::kUnbilled : EntrySelection::kAll);
    // Taken once before the loop, so all marks of one bill carry the same date even when printing
    // runs past midnight.
    const int64_t today =
        static_cast<int64_t>(data::DateNumberOf(data::TodayDate(s_.state.profile)));

    // A bill's marks are one update: the entries it printed are all marked billed together, or
    // (after a crash before its end) none is, and the next bill prints them again. The marks go
    // to the file at the end, runs of neighbouring entries as one write.
    std::optional<data::UpdateScope> marks;
    // Only a bill opens an update; printing the display marks nothing.
    if (mode_ == FormMode::kBill) marks.emplace(s_);
    bool going = true;
    if (std::optional<std::string> prior = PriorBalanceLine(range.priorBalance))
      going = writer_.Line(*prior);
    if (going) {
      RequireOk(VisitChain(s_, range.first,
                           [&](int64_t n, const data::EntryRecord& entry) {
                             std::vector<std::string> lines = ShowEntryLine(s_, entry, kind_);
                             // Room is asked for the whole entry before its first line is written,
                             // so that its lines stay on one page.
                             going = writer_.KeepTogether(static_cast<int>(lines.size()));
                             for (const std::string& line : lines)
                               if (going) going = writer_.Line(line);
                             // Leaving here skips the mark below. An entry of three lines that
                             // stops after the second is not marked as billed and remains for the
                             // next bill.
                             if (!going) return false;
                             if (mode_ == FormMode::kBill)
                               RequireOk(StampBilled(s_, n, today), "mark the entry billed");
                             return true;
                           }),
                "read the account's entries");
    }
    // Marks made before an Esc stay: those entries are on paper.
    if (marks) RequireOk(marks->Finish(platform::Status::Ok()), "mark the entries billed");
    if (going) going = writer_.Blank() && writer_.Line(BalanceDueLine(a_.header.HdrBalance));
    if (going && mode_ == FormMode::kBill) {
      // A zero or credit balance asks for no check, so the request is left out; the bill message
      // below is printed regardless of the balance.
      if (a_.header.HdrBalance > 0 && PrintsAccountNumbers(s_.state.profile))
        going = writer_.Blank() &&
                writer_.Line(PrintRow().At(
                    11, "Please write your account number on your check.  Thank you."));
      if (going)
        going = writer_.Blank() && writer_.Line(PrintRow().CentredOn(41, s_.state.profile[13]));
    }
    writer_.Finish().IgnoreError();  // the printer itself is not supervised
    return going && !writer_.Stopped();
  }

 private:
  ui::ReportWriter::Options WriterOptions() {
    ui::ReportWriter::Options options;
    // Captures this rather than copies of the values, so each page heading shows the account as it
    // stands when the writer calls.
    options.heading = [this](ui::ReportWriter& w) { Heading(w); };
    return options;
  }

  void Heading(ui::ReportWriter& w) {
    w.CompanyHeading();
    w.Blank();
    if (w.Page() == 1) {
      FirstPageBlock(w);
    } else {
      w.Line(PrintRow().At(60, "Page " + std::to_string(w.Page())));
      w.Blank();
    }
    w.Blank(3);
    w.Line(EntryHeadsLine());
    w.Blank();
  }

  void FirstPageBlock(ui::ReportWriter& w) {
    const data::HeaderRecord& h = a_.header;
    const data::Profile& profile = s_.state.profile;
    const std::string today = ui::ToOperatorFormat(profile, data::TodayDate(profile));
    PrintRow top;
    if (mode_ == FormMode::kDisplay) {
      top.At(1, std::string(words_.title) + " " +
                    AccountNumberText(a_.lookup.LkpAccountId, a_.headerRecord));
    } else {
      top.At(1, "In account with:");
      if (PrintsAccountNumbers(profile))
        top.At(31, "Number: " + ShortAccountNumber(a_.lookup.LkpAccountId, a_.headerRecord));
    }
    top.At(64, "Date:").At(70, today);
    w.Line(top);
    if (mode_ == FormMode::kDisplay)
      w.Line(PrintRow()
                 .At(50, "Next " + std::string(words_.nextWord) + " date")
                 .At(70, ui::ToOperatorFormat(profile, NextDateText(h))));

    const int addressColumn = mode_ == FormMode::kBill && profile[65] == "Y" ? 13 : 11;
    std::vector<std::string> left = {PrintedNameOf(a_.lookup), h.HdrAddress1, h.HdrAddress2,
                                     a_.address3};
    std::vector<PrintRow> right;
    if (mode_ == FormMode::kDisplay) {
      right.push_back(PrintRow().At(50, "Regular payment").Amount(67, kMoney, h.HdrRegularAmount));
      right.push_back(PrintRow()
                          .At(50, std::string(words_.dateWord) + " interval")
                          .At(71, IntervalText(IntervalNumberOf(h.HdrInterval))));
      right.push_back(PrintRow()
                          .At(50, "Payments remaining")
                          .Amount(75, "###", static_cast<double>(h.HdrPaymentsLeft)));
      right.push_back(PrintRow()
                          .At(50, "Description")
                          .Amount(75, "#####", static_cast<double>(h.HdrRegularItem)));
      right.push_back(PrintRow().At(50, words_.line7).At(75, ExpenseCodeText(h)));
      if (kind_ == AccountKind::kReceivable)
        right.push_back(PrintRow().At(50, "Price level").At(77, h.HdrPriceLevel));
      right.push_back(PrintRow().At(50, "Telephone").At(66, TelephoneShown(h.HdrTelephone)));
    }
    // The two columns are paired row by row and the longer one sets the count: seven rows on a
    // receivable's display, six for the other kinds. A bill has no right column and prints the
    // four name and address rows, blank ones included.
    const size_t lines = std::max(left.size(), right.size());
    for (size_t i = 0; i < lines; ++i) {
      PrintRow row = i < right.size() ? right[i] : PrintRow();
      // From column 11, 38 characters end at column 48, clear of the right-hand block at column
      // 50. A bill may start at 13, but has nothing to its right.
      if (i < left.size()) row.At(addressColumn, left[i].substr(0, 38));
      w.Line(row);
    }
    if (mode_ == FormMode::kDisplay) BalanceBlock(w);
  }

  void BalanceBlock(ui::ReportWriter& w) {
    const data::HeaderRecord& h = a_.header;
    const bool employee = kind_ == AccountKind::kEmployee;
    w.Blank();
    if (employee) {
      w.Line(" YTD wages paid   credit limit     total hours  taxpayer ID  interest    hourly");
    } else {
      // The last head follows the sign of the rate, and a rate of 0 gets neither word; the value
      // row below leaves out its figure on the same condition.
      std::string heads = "Account balance   Credit limit   Unbilled time  Taxpayer ID  Interest  ";
      if (h.HdrRatePercent > 0) heads += "  Markup";
      if (h.HdrRatePercent < 0) heads += "Discount";
      w.Line(heads);
    }
    PrintRow values;
    // The sign is taken off the figure and shown as "cr" instead: a balance of -12550 cents prints
    // as 125.50 with "cr" behind it.
    values.Amount(1, kMoney, Dollars(std::llabs(h.HdrBalance)))
        .At(14, h.HdrBalance < 0 ? "cr" : "  ")
        .Amount(18, kMoney, Dollars(h.HdrCreditLimit))
        .Amount(34, employee ? "########,,.##" : kMoney, h.HdrUnbilledTime)
        .At(51, h.HdrTaxpayerId)
        .At(66, h.HdrChargeInterest);
    // The same field is an hourly wage for an employee, shown even when 0, and a percentage for
    // the other kinds.
    if (employee)
      values.Amount(72, "$####.##", h.HdrRatePercent);
    else if (h.HdrRatePercent != 0)
      values.Amount(72, "#####.#%", h.HdrRatePercent);
    w.Line(values);
    if (a_.remarks.find_first_not_of(' ') != std::string::npos) w.Line("Remarks  " + a_.remarks);
  }

  data::Session& s_;
  Account& a_;
  AccountKind kind_;
  const KindWords& words_;
  FormMode mode_;
  ui::ReportWriter writer_;
};

}  // namespace

bool PrintAccountForm(data::Session& s, Account& account, AccountKind kind, FormMode mode) {
  return AccountForm(s, account, kind, mode).Print();
}

void PrintBillStep(data::Session& s) {
  if (!OpenAccountFiles(s)) return;
  // Set only once the files are open, since a failed opening has already chosen its own step code.
  // From here on each early return leads to the main menu.
  s.state.StepCode = kMainMenuStep;
  int pageLines = 0;
  if (!ui::PreparePrinter(s, pageLines).Go()) return;

  const AccountKind kind = KindOfMenuOrReceivable(s.state.MenuGroup);
  s.platform.screen.Clear(s.state.Attribute());
  Account account;
  if (!ChooseAccount(s, &account)) return;
  s.platform.screen.Clear(s.state.Attribute());
  RequireOk(AccountHeaderScreen(s, account, kind), "store the account balance");
  // The result is not needed: the menu returns whether the form was finished or stopped.
  PrintAccountForm(s, account, kind, FormMode::kBill);
}

}  // namespace kestrel::accounts

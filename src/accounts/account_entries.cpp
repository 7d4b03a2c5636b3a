/*
 * Turns account entries into the text lines that screen and paper share, and works out where in
 * the chain a display begins. Each entry's line is built from its description, any continuation
 * records and an amount placed by its sign. The range is derived from a finished balance walk, so
 * that walk has to come first. The account prompt at the end supplies the loaded account.
 */
#include "accounts/account_entries.h"

#include <cstdlib>

#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text_records.h"
#include "inventory/item_file.h"
#include "ui/account_prompt.h"
#include "ui/dates.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

constexpr int kDescriptionColumn = 11;
constexpr int kChargeColumn = 42;
constexpr int kCreditColumn = 53;
constexpr int kBalanceColumn = 65;
// The picture is 13 characters wide, so a "cr" at column + 13 follows the amount directly. A
// charge field (42 to 54) runs into the credit column at 53, which works because a row carries
// only one of the two.
constexpr char kMoney[] = "$$######,,.##";
constexpr int kOnAccountItem = 1;
constexpr int kInvoiceItem = 10;

double Dollars(int64_t cents) { return data::DollarsOf(cents); }

}  // namespace

bool IsDescriptionRecord(const data::Session& s, int64_t n) {
  return n >= 2 && n <= s.state.counts.DescriptionCount;
}

data::DescriptionRecord ReadDescription(data::Session& s, int64_t n) {
  data::DescriptionRecord record;
  platform::RecordFile* file = s.File(data::kDescriptionChannel);
  // A failed read is dropped here: a missing description must not stop the display of the amounts.
  if (file && IsDescriptionRecord(s, n)) data::ReadRecord(*file, n, &record).IgnoreError();
  return record;
}

namespace {

std::string CutAtDoubleBlank(std::string text) {
  size_t cut = text.find("  ");
  // The limit of 30 applies only when there is no double blank; one found at position 35 keeps 35
  // characters. Text that starts with two blanks becomes empty.
  if (cut == std::string::npos) cut = 30;
  if (text.size() > cut) text.resize(cut);
  return text;
}

}  // namespace

std::string EntryDescription(data::Session& s, const data::EntryRecord& entry, AccountKind kind) {
  std::string text;
  const char* onAccount = WordsOf(kind).onAccountItem;
  // A kind without words for this item has a null pointer here, and item 1 is then looked up in
  // the item file like the others.
  if (entry.EntItemNumber == kOnAccountItem && onAccount) {
    text = onAccount;
  } else if (entry.EntItemNumber > 0) {
    data::ItemRecord item;
    if (inventory::ItemFile(s)) inventory::ReadItem(s, entry.EntItemNumber, &item).IgnoreError();
    text = item.ItemDescription;
  } else if (entry.EntReference > 0) {
    text = ReadDescription(s, entry.EntReference).DescText;
  }
  text = CutAtDoubleBlank(text);
  // The number is added after the cut, so a long name cannot push it off. EntReference has two
  // meanings: with an item it is the number to print (item 10 gives " number", item 4 "-check"),
  // with item 0 it is the link to a description record and is not printed.
  if (entry.EntItemNumber > 0 && entry.EntReference > 0)
    text += (entry.EntItemNumber == kInvoiceItem ? " number" : "-check") +
            data::FormatNumber(entry.EntReference);
  return text;
}

std::vector<std::string> ShowEntryLine(data::Session& s, const data::EntryRecord& entry,
                                       AccountKind kind) {
  std::vector<ui::PrintRow> rows(1);
  rows[0]
      .At(1, ui::ToOperatorFormat(s.state.profile,
                                  data::DateTextOfNumber(static_cast<double>(entry.EntDate))))
      .At(kDescriptionColumn, EntryDescription(s, entry, kind));
  if (entry.EntItemNumber == 0 && entry.EntReference > 0) {
    // A free-text description goes on over the records that follow while each says so; never
    // past the records in use, however a damaged flag reads.
    data::DescriptionRecord line = ReadDescription(s, entry.EntReference);
    // With reference 40 and the flag set in records 40 and 41, records 41 and 42 each add a row,
    // and 42 without the flag ends the loop. These rows show the whole text, not cut at a double
    // blank.
    for (int64_t n = entry.EntReference + 1; line.DescContinued == "1" && IsDescriptionRecord(s, n);
         ++n) {
      line = ReadDescription(s, n);
      rows.emplace_back().At(kDescriptionColumn, line.DescText);
    }
  }
  const int64_t cents = data::CentsOf(entry.EntAmount);
  // The amount goes on the last row, after any continuation rows. Zero counts as a charge.
  if (cents >= 0) {
    rows.back().Amount(kChargeColumn, kMoney, Dollars(cents));
  } else {
    rows.back().Amount(kCreditColumn, kMoney, Dollars(std::llabs(cents)));
    rows.back().At(kCreditColumn + 13, "cr");
  }
  std::vector<std::string> lines;
  for (const ui::PrintRow& row : rows) lines.push_back(row.Text());
  return lines;
}

std::optional<std::string> PriorBalanceLine(int64_t cents) {
  if (cents == 0) return std::nullopt;
  ui::PrintRow row;
  row.At(kDescriptionColumn, "Prior balance");
  // The column alone tells the sign: -1250 cents prints as 12.50 under the credits, without "cr".
  if (cents > 0)
    row.Amount(kChargeColumn, kMoney, Dollars(cents));
  else
    row.Amount(kCreditColumn, kMoney, Dollars(std::llabs(cents)));
  return row.Text();
}

std::string BalanceDueLine(int64_t cents) {
  ui::PrintRow row;
  if (cents >= 0) {
    row.At(kDescriptionColumn, "Balance due").Amount(kBalanceColumn, kMoney, Dollars(cents));
  } else {
    row.At(kDescriptionColumn, "Balance")
        .Amount(kBalanceColumn, kMoney, Dollars(std::llabs(cents)));
    row.At(kBalanceColumn + 13, "cr");
  }
  return row.Text();
}

std::string EntryHeadsLine() {
  // The heads end where the 13-character money fields end: "Charges" at column 54, "Credits" at
  // 65, "Balance" at 77.
  return ui::PrintRow()
      .At(3, "Date")
      .At(kDescriptionColumn, "Description")
      .At(48, "Charges")
      .At(59, "Credits")
      .At(71, "Balance")
      .Text();
}

EntryRange RangeOf(const data::HeaderRecord& header, const BalanceWalk& walk,
                   EntrySelection selection) {
  EntryRange range;
  switch (selection) {
    case EntrySelection::kOpen:
      // The balance was 0 just before this entry, so the prior balance stays 0 and the lines still
      // add up. A zero point of 0 means nothing followed, and no entry is shown.
      if (walk.zeroPoint) {
        range.first = *walk.zeroPoint;
        return range;
      }
      [[fallthrough]];
    case EntrySelection::kUnbilled:
      // The prior balance is what was billed: the entries shown are those after it, so that
      // the lines add up to the balance due.
      range.first = walk.firstUnbilled ? *walk.firstUnbilled : header.HdrFirstEntry;
      // With 50.00 billed and 20.00 and -5.00 unbilled, the prior balance is 50.00 and the lines
      // lead to 65.00. When nothing is billed this is the carried balance and the range starts at
      // the first entry.
      range.priorBalance = walk.billedBalance;
      return range;
    case EntrySelection::kAll:
      range.first = header.HdrFirstEntry;
      range.priorBalance = header.HdrCarriedBalance;
      return range;
    case EntrySelection::kLast:
      range.first = walk.lastEntry;
      // The flag makes the display stop after this entry even if its link points on, as it can
      // where the walk ended at a damaged link.
      range.onlyOne = true;
      range.priorBalance = header.HdrCarriedBalance;
      return range;
  }
  return range;
}

bool ChooseAccount(data::Session& s, Account* account) {
  ui::AccountRequest request;
  request.prompt = "0  Enter ACCOUNT NAME/NUMBER  F6=LB";
  request.defaultRecord = s.state.SelectedAccount;
  for (;;) {
    ui::AccountAnswer answer = ui::AskAccount(s, request);
    if (!answer.Answered()) return false;
    // An answer without a record, or an account that cannot be loaded, beeps and asks again. Each
    // try overwrites *account, so its contents count only when the function returns true.
    if (answer.record > 0 && LoadAccount(s, answer.record, account).ok()) break;
    s.platform.screen.Beep();
  }
  // Set only after a successful load, so leaving the prompt keeps the earlier account as the next
  // default.
  s.state.SelectedAccount = account->headerRecord;
  return true;
}

}  // namespace kestrel::accounts

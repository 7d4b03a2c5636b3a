#include "accounts/account_display.h"

#include <cstdlib>

#include "accounts/account_form.h"
#include "accounts/account_header_screen.h"
#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text_records.h"
#include "inventory/item_file.h"
#include "ui/account_prompt.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

constexpr int kMainMenuStep = 0;
constexpr int kHeadsRow = 13;
constexpr int kFirstEntryRow = 14;
constexpr int kLastEntryRow = 24;
constexpr int kLinesPerScreen = 10;
constexpr int kDescriptionColumn = 11;
constexpr int kChargeColumn = 42;
constexpr int kCreditColumn = 53;
constexpr int kBalanceColumn = 65;
constexpr char kMoney[] = "$$######,,.##";
constexpr int kInvoiceItem = 10;

double Dollars(int64_t cents) { return data::DollarsOf(cents); }

bool IsDescriptionRecord(const data::Session& s, int64_t n) {
  return n >= 2 && n <= s.state.counts.DescriptionCount;
}

data::DescriptionRecord ReadDescription(data::Session& s, int64_t n) {
  data::DescriptionRecord record;
  platform::RecordFile* file = s.File(data::kDescriptionChannel);
  if (file && IsDescriptionRecord(s, n)) data::ReadRecord(*file, n, &record).IgnoreError();
  return record;
}

std::string CutAtDoubleBlank(std::string text) {
  size_t cut = text.find("  ");
  if (cut == std::string::npos) cut = 30;
  if (text.size() > cut) text.resize(cut);
  return text;
}

// Writes the lines of a display from row 14, a screen of ten lines at a time.
class EntryScreen {
 public:
  explicit EntryScreen(data::Session& s) : s_(s) {}

  // False when the operator pressed Esc at the next-screen pause.
  bool Put(const std::string& line) {
    if (count_ == kLinesPerScreen) {
      if (ui::NextScreen(s_, ui::kNextScreenMessage) == ui::ListingAction::kStop) return false;
      s_.platform.screen.ClearRows(kFirstEntryRow, kLastEntryRow, s_.state.Attribute());
      row_ = kFirstEntryRow;
      count_ = 0;
    }
    ui::WriteAt(s_, row_++, 1, line, s_.state.Attribute());
    ++count_;
    return true;
  }

 private:
  data::Session& s_;
  int row_ = kFirstEntryRow;
  int count_ = 0;
};

enum class DisplayEnd { kShown, kStopped };

DisplayEnd DisplayEntries(data::Session& s, Account& account, EntrySelection selection) {
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.ClearRows(12, kLastEntryRow, attr);
  ui::WriteAt(s, kHeadsRow, 1, EntryHeadsLine(), attr);

  BalanceWalk walk;
  RequireOk(WalkAccountBalance(s, account.headerRecord, account.header, &walk),
            "store the account balance");
  const EntryRange range = RangeOf(account.header, walk, selection);

  EntryScreen screen(s);
  if (std::optional<std::string> prior = PriorBalanceLine(range.priorBalance)) {
    if (!screen.Put(*prior)) return DisplayEnd::kStopped;
  }
  bool stopped = false;
  int64_t lastSeen = 0;
  bool reachedEnd = false;
  RequireOk(VisitChain(s, range.first,
                       [&](int64_t n, const data::EntryRecord& entry) {
                         for (const std::string& line : ShowEntryLine(s, entry)) {
                           if (!screen.Put(line)) {
                             stopped = true;
                             return false;
                           }
                         }
                         lastSeen = n;
                         reachedEnd = entry.EntNextEntry == 0;
                         return !range.onlyOne;
                       }),
            "read the account's entries");
  if (stopped) return DisplayEnd::kStopped;
  // The walk found the true end of the chain: the header's last entry is made to agree.
  if (reachedEnd && account.header.HdrLastEntry != lastSeen) {
    account.header.HdrLastEntry = lastSeen;
    RequireOk(WriteHeaderLastEntry(s, account.headerRecord, lastSeen), "rewrite the header");
  }
  if (!screen.Put("") || !screen.Put(BalanceDueLine(account.header.HdrBalance)))
    return DisplayEnd::kStopped;
  DrawHeaderPart(s, account, KindOfMenuOrReceivable(s.state.MenuGroup), HeaderPart::kBalance);
  return DisplayEnd::kShown;
}

}  // namespace

std::string EntryDescription(data::Session& s, const data::EntryRecord& entry) {
  std::string text;
  if (entry.EntItemNumber > 0) {
    data::ItemRecord item;
    if (inventory::ItemFile(s)) inventory::ReadItem(s, entry.EntItemNumber, &item).IgnoreError();
    text = item.ItemDescription;
  } else if (entry.EntReference > 0) {
    text = ReadDescription(s, entry.EntReference).DescText;
  }
  text = CutAtDoubleBlank(text);
  if (entry.EntItemNumber > 0 && entry.EntReference > 0)
    text += (entry.EntItemNumber == kInvoiceItem ? " number" : "-check") +
            data::FormatNumber(entry.EntReference);
  return text;
}

std::vector<std::string> ShowEntryLine(data::Session& s, const data::EntryRecord& entry) {
  std::vector<ui::PrintRow> rows(1);
  rows[0]
      .At(1, ui::ToOperatorFormat(s.state.profile,
                                  data::DateTextOfNumber(static_cast<double>(entry.EntDate))))
      .At(kDescriptionColumn, EntryDescription(s, entry));
  if (entry.EntItemNumber == 0 && entry.EntReference > 0) {
    // A free-text description goes on over the records that follow while each says so; never
    // past the records in use, however a damaged flag reads.
    data::DescriptionRecord line = ReadDescription(s, entry.EntReference);
    for (int64_t n = entry.EntReference + 1; line.DescContinued == "1" && IsDescriptionRecord(s, n);
         ++n) {
      line = ReadDescription(s, n);
      rows.emplace_back().At(kDescriptionColumn, line.DescText);
    }
  }
  const int64_t cents = data::CentsOf(entry.EntAmount);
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
      if (walk.zeroPoint) {
        range.first = *walk.zeroPoint;
        return range;
      }
      [[fallthrough]];
    case EntrySelection::kUnbilled:
      // The prior balance is what was billed: the entries shown are those after it, so that
      // the lines add up to the balance due.
      range.first = walk.firstUnbilled ? *walk.firstUnbilled : header.HdrFirstEntry;
      range.priorBalance = walk.billedBalance;
      return range;
    case EntrySelection::kAll:
      range.first = header.HdrFirstEntry;
      range.priorBalance = header.HdrCarriedBalance;
      return range;
    case EntrySelection::kLast:
      range.first = walk.lastEntry;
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
    if (answer.record > 0 && LoadAccount(s, answer.record, account).ok()) break;
    s.platform.screen.Beep();
  }
  s.state.SelectedAccount = account->headerRecord;
  return true;
}

void ShowAccount(data::Session& s) {
  if (!OpenAccountFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  const AccountKind kind = KindOfMenuOrReceivable(s.state.MenuGroup);
  s.platform.screen.Clear(s.state.Attribute());

  Account account;
  if (!ChooseAccount(s, &account)) return;
  s.platform.screen.Clear(s.state.Attribute());
  RequireOk(AccountHeaderScreen(s, account, kind), "store the account balance");

  s.platform.keyboard.DiscardPending();
  for (;;) {
    ui::KeyAnswer key =
        ui::AskKey(s, "1  Select ENTRY DISPLAY  O=Open  A=All  L=Last  P=Printout  C/R=Menu");
    if (key.key == "O" || key.key == "A") {
      if (DisplayEntries(s, account,
                         key.key == "O" ? EntrySelection::kOpen : EntrySelection::kAll) ==
          DisplayEnd::kStopped)
        return;
      continue;
    }
    if (key.key == "L") {
      if (DisplayEntries(s, account, EntrySelection::kLast) == DisplayEnd::kShown)
        ui::AskContinue(s, "  Press C/R to continue...");
      return;
    }
    if (key.key == "P") {
      PrintAccountForm(s, account, kind, FormMode::kDisplay);
      continue;
    }
    return;
  }
}

}  // namespace kestrel::accounts

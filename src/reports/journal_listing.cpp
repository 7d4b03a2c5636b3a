#include "reports/journal_listing.h"

#include <utility>

#include "accounts/account_names.h"
#include "data/date_key.h"
#include "data/item_record.h"
#include "data/ledger_account_record.h"
#include "data/lookup_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "data/text_records.h"
#include "inventory/item_file.h"
#include "ui/dates.h"
#include "ui/name_index.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;
using ui::PrintRow;

constexpr int64_t kFirstEntry = 2;
constexpr int64_t kInvoiceItem = 10;
constexpr int64_t kNoEmployee = -1;
constexpr char kEntryAmount[] = "$$####,.##";
constexpr char kTotalAmount[] = "$$########,.##";
constexpr char kNumber[] = "#####";

std::string Title(Journal journal) { return std::string(JournalName(journal)) + " JOURNAL"; }

std::string OperatorDate(const data::Session& s, const std::string& internal) {
  return ui::ToOperatorFormat(s.state.profile, internal);
}

std::string TotalLine(int column, Journal journal, int amountColumn, int64_t cents) {
  return PrintRow()
      .At(column, std::string("TOTAL ") + JournalName(journal))
      .Amount(amountColumn, kTotalAmount, data::DollarsOf(cents))
      .Text();
}

// The employee record the EMP column shows: the entry's own, else the account's responsible
// employee; 0 when the amount goes by initials or to nobody by record.
int64_t EmployeeRecordShown(const data::EntryRecord& entry, const HeaderFacts* header,
                            int64_t headerCount) {
  auto isHeader = [&](int64_t n) { return n > 0 && n <= headerCount; };
  const std::string initials = data::Trim(entry.EntEmployeeInitials);
  if (entry.EntEmployeeRecord == kNoEmployee && !initials.empty() &&
      initials != data::kInitialsMarker)
    return 0;
  if (isHeader(entry.EntEmployeeRecord)) return entry.EntEmployeeRecord;
  if (header && isHeader(header->employeeRecord)) return header->employeeRecord;
  return 0;
}

}  // namespace

// ---- the screen ------------------------------------------------------------------------------

void ListingScreen::Begin(const std::string& title, const std::string& heads) {
  s_.platform.screen.Clear(s_.state.Attribute());
  ui::WriteAt(s_, 1, ui::CentredColumn(static_cast<int>(title.size())), title,
              s_.state.Attribute());
  ui::WriteAt(s_, 2, 1, heads, s_.state.Attribute());
  ui::ShowPromptLine(s_, kJournalListingMessage);
  for (Item& item : items_) item = Item{};
  next_ = shown_ = 0;
}

void ListingScreen::Add(const std::string& line) {
  Item& item = items_[next_++ % kRows];
  item.record = 0;
  item.lines.assign(1, line);
}

void ListingScreen::AddRecord(int64_t record) {
  Item& item = items_[next_++ % kRows];
  item.record = record;
  item.lines.clear();
}

void ListingScreen::Settle() {
  for (Item& item : items_) {
    if (item.record == 0) continue;
    item.lines = format_ ? format_(item.record) : std::vector<std::string>{};
    item.record = 0;
  }
}

void ListingScreen::Draw() {
  if (shown_ == next_) return;
  // Every item is at least one line, so the last kRows items fill the screen.
  std::vector<std::string> lines;
  for (size_t i = next_ > kRows ? next_ - kRows : 0; i < next_; ++i) {
    const Item& item = items_[i % kRows];
    if (item.record != 0 && format_) {
      for (std::string& line : format_(item.record)) lines.push_back(std::move(line));
    } else {
      lines.insert(lines.end(), item.lines.begin(), item.lines.end());
    }
  }
  const size_t first = lines.size() > kRows ? lines.size() - kRows : 0;
  s_.platform.screen.ClearRows(kFirstRow, kLastRow, s_.state.Attribute());
  for (size_t i = first; i < lines.size(); ++i)
    ui::WriteAt(s_, kFirstRow + static_cast<int>(i - first), 1, lines[i].substr(0, 80),
                s_.state.Attribute());
  shown_ = next_;
  s_.platform.screen.Present();
}

bool ListingScreen::Poll() {
  Draw();
  return ui::ListingPause(s_, kJournalPausedMessage) == ui::ListingAction::kGoOn;
}

// ---- headings ----------------------------------------------------------------------------------

void PrintRangeLines(data::Session& s, ui::ReportWriter& w, const std::string& fromDate,
                     const std::string& toDate, int pageColumn) {
  PrintRow last;
  if (fromDate != toDate) {
    w.Line(PrintRow().At(34, "FROM: " + OperatorDate(s, fromDate)));
    last.At(34, "TO:   " + OperatorDate(s, toDate));
  } else {
    w.Blank();
    last.At(37, OperatorDate(s, toDate));
  }
  if (pageColumn > 0) last.At(pageColumn, "PAGE " + std::to_string(w.Page()));
  w.Line(last);
}

void PrintRangeHeading(data::Session& s, ui::ReportWriter& w, const std::string& title,
                       const std::string& fromDate, const std::string& toDate,
                       const std::string& heads, int pageColumn) {
  w.CompanyHeading();
  w.Blank();
  w.Line(PrintRow().CentredOn(41, title));
  w.Blank();
  PrintRangeLines(s, w, fromDate, toDate, pageColumn);
  w.Blank();
  w.Line(heads);
  w.Blank();
}

std::string JournalHeads() {
  return PrintRow()
      .At(1, "  DATE")
      .At(13, "ACCOUNT")
      .At(27, "DESCRIPTION")
      .At(61, "EMP  ACC")
      .At(74, "AMOUNT")
      .Text();
}

std::string ItemSummaryHeads() {
  return PrintRow()
      .At(11, "ITEM NUMBER ")
      .At(27, "ITEM DESCRIPTION")
      .At(57, "ITEM TOTAL AMOUNT")
      .Text();
}

std::string AccountSummaryHeads() {
  return PrintRow()
      .At(7, "ACCOUNT NUMBER")
      .At(27, "ACCOUNT NAME")
      .At(54, "ACCOUNT TOTAL AMOUNT")
      .Text();
}

std::string DisbursementHeads() {
  return PrintRow()
      .At(1, "  DATE")
      .At(9, "ACCOUNT")
      .At(18, "CHECK")
      .At(25, "PAYEE/DESCRIPTION/*MEMO")
      .At(55, "ACC")
      .At(61, "REFERENCE")
      .At(74, "AMOUNT")
      .Text();
}

// ---- the pass ----------------------------------------------------------------------------------

JournalPassRun::JournalPassRun(data::Session& s, std::string fromDate, std::string toDate)
    : s_(s), fromDate_(std::move(fromDate)), toDate_(std::move(toDate)) {
  range_.fromKey = data::DateKey(fromDate_);
  range_.toKey = data::DateKey(toDate_);
}

Status JournalPassRun::Prepare() {
  Status st = ReadHeaderFacts(s_, &headers_);
  if (st.ok()) st = ReadItemNames(s_, &itemNames_);
  totals_ = JournalTotals(s_.state.counts.AccountHeaderCount, s_.state.counts.ItemCount);
  return st;
}

Status JournalPassRun::NameOnAccountItem(Journal journal) {
  platform::RecordFile* items = inventory::ItemFile(s_);
  if (!items || s_.state.counts.ItemCount < 1) return Status::Ok();
  data::ItemRecord item;
  Status st = data::ReadRecord(*items, 1, &item);
  if (!st.ok()) return st;
  item.ItemDescription = OnAccountItemName(journal);
  // Only the name changes; the rest of record 1 is written back as it was read.
  std::vector<uint8_t> bytes(items->RecordLength(), ' ');
  st = items->Read(1, bytes);
  if (st.ok()) st = data::EncodeField(&data::ItemRecord::ItemDescription, item, bytes);
  if (st.ok()) st = items->Write(1, bytes);
  if (st.ok() && itemNames_.size() > 1) itemNames_[1] = item.ItemDescription;
  return st;
}

std::vector<std::string> JournalPassRun::EntryLines(Journal journal, const data::EntryRecord& entry,
                                                    double amount) {
  std::vector<std::string> lines;
  const int64_t header = entry.EntHeaderRecord;
  const HeaderFacts* facts =
      header > 0 && header < static_cast<int64_t>(headers_.size()) ? &headers_[header] : nullptr;

  std::string description;
  std::vector<std::string> continued;
  const int64_t item = entry.EntItemNumber;
  if (item > 0) {
    if (item < static_cast<int64_t>(itemNames_.size())) description = itemNames_[item];
    if (entry.EntReference > 0)
      description +=
          (item == kInvoiceItem ? " number" : "-check") + data::FormatNumber(entry.EntReference);
  } else if (item == 0 && entry.EntReference > 0) {
    platform::RecordFile* file = s_.File(data::kDescriptionChannel);
    const int64_t count = s_.state.counts.DescriptionCount;
    data::DescriptionRecord line;
    int64_t n = entry.EntReference;
    // A free-text description goes on while each record says so, never past the records in
    // use, however a damaged flag reads.
    for (bool first = true; file && n <= count; ++n, first = false) {
      if (!data::ReadRecord(*file, n, &line).ok()) break;
      (first ? description : continued.emplace_back()) = data::TrimRight(line.DescText);
      if (line.DescContinued != "1") break;
    }
  }

  const int64_t incomeAccount = journal == Journal::kCashReceived ? ReceiptIncomeAccount(entry) : 0;
  PrintRow row;
  row.At(1, OperatorDate(s_, data::DateTextOfNumber(static_cast<double>(entry.EntDate))))
      .At(12, accounts::AccountNumberText(entry.EntAccountId, header))
      .At(27, description)
      .Amount(59, kNumber,
              static_cast<double>(EmployeeRecordShown(entry, facts, totals_.headerCount)))
      .Amount(64, kNumber, static_cast<double>(incomeAccount))
      .Amount(70, kEntryAmount, amount);
  lines.push_back(row.Text());
  for (const std::string& text : continued) lines.push_back(PrintRow().At(27, text).Text());
  return lines;
}

bool JournalPassRun::Show(ListingScreen* screen, ui::ReportWriter* paper, const std::string& line) {
  if (screen) screen->Add(line);
  return !paper || paper->Line(line);
}

JournalPassRun::Outcome JournalPassRun::ListJournal(Journal journal, ListingScreen* screen,
                                                    ui::ReportWriter* paper, PaperMode mode) {
  Status st = NameOnAccountItem(journal);
  if (!st.ok()) platform::Fatal("cannot name item 1 for the journal: " + st.ToString());
  totals_.ClearJournal();

  const int64_t last = s_.state.counts.EntryCountInUse;
  const bool findFirst = !scannedFromStart_;
  scannedFromStart_ = true;
  if (!findFirst && firstInRange_ == 0) return Outcome::kEmpty;  // nothing in the range at all
  const int64_t first = findFirst ? kFirstEntry : firstInRange_;

  ui::ReportWriter* detail = mode == PaperMode::kDetail ? paper : nullptr;
  bool any = false;
  bool stopped = false;
  int64_t sinceRefresh = 0;
  platform::RecordFile& file = *s_.File(data::kAccountChannel);
  if (screen)
    screen->SetFormatter([this, journal, &file](int64_t n) {
      data::EntryRecord entry;
      if (!data::ReadRecord(file, n, &entry).ok()) return std::vector<std::string>{};
      return EntryLines(journal, entry, JournalAmount(journal, entry).value_or(0));
    });
  if (last >= first) {
    data::RecordScan scan(file, first, last);
    data::EntryKindFields key;
    data::EntryTotalsFields entry;
    while (scan.Next()) {
      if (screen && ++sinceRefresh >= kRefreshEvery) {
        sinceRefresh = 0;
        if (!screen->Poll()) {
          stopped = true;
          break;
        }
      }
      data::DecodeRecord<data::EntryKindFields>(scan.Bytes(), &key);
      if (!range_.Contains(key.EntDate)) continue;
      if (findFirst && firstInRange_ == 0) firstInRange_ = scan.Number();
      if (!JournalTakes(journal, key.EntKind, key.EntItemNumber)) continue;
      // The totals need only some of the fields; a printed line needs them all.
      if (detail)
        data::DecodeRecord<data::EntryRecord>(scan.Bytes(), &entry);
      else
        data::DecodeRecord<data::EntryTotalsFields>(scan.Bytes(), &entry);
      std::optional<double> amount = JournalAmount(journal, entry);
      if (!amount) continue;
      if (!any) {
        any = true;
        if (screen) screen->Begin(Title(journal), JournalHeads());
      }
      const int64_t header = entry.EntHeaderRecord;
      AddToTotals(totals_, journal, entry, *amount,
                  header > 0 && header < static_cast<int64_t>(headers_.size()) ? &headers_[header]
                                                                               : nullptr);
      if (!detail) {
        if (screen) screen->AddRecord(scan.Number());
        continue;
      }
      for (const std::string& line : EntryLines(journal, entry, *amount))
        if (!Show(screen, detail, line)) stopped = true;
      if (stopped) break;
    }
    st = scan.status();
    if (!st.ok()) platform::Fatal("cannot read the account entries: " + st.ToString());
  }
  if (screen) screen->Settle();
  if (stopped) return Outcome::kStopped;
  if (journal == Journal::kCashReceived) totals_.totalReceipts = totals_.journalTotal;
  if (!any) return Outcome::kEmpty;

  const std::string total = TotalLine(27, journal, 66, totals_.journalTotal);
  if (screen) {
    screen->Add("");
    screen->Add(total);
    screen->Draw();
  }
  if (paper && (!paper->Blank() || !paper->Line(total))) return Outcome::kStopped;
  if (paper && !(mode == PaperMode::kDetail ? paper->NewPage() : paper->Blank(2)))
    return Outcome::kStopped;
  return Outcome::kListed;
}

bool JournalPassRun::ItemSummary(Journal journal, ListingScreen* screen, ui::ReportWriter* paper) {
  if (screen) screen->Begin(Title(journal), ItemSummaryHeads());
  int64_t total = 0;
  for (size_t item = 0; item < totals_.byItem.size(); ++item) {
    const int64_t cents = totals_.byItem[item];
    if (cents == 0) continue;
    total += cents;
    const std::string name = item == 0 ? kNonStandardDescriptions : itemNames_[item];
    const std::string line = PrintRow()
                                 .Amount(14, kNumber, static_cast<double>(item))
                                 .At(27, name)
                                 .Amount(60, kTotalAmount, data::DollarsOf(cents))
                                 .Text();
    if (!Show(screen, paper, line)) return false;
    if (screen && item % kRefreshEvery == 0 && !screen->Poll()) return false;
  }
  if (!Show(screen, paper, "") || !Show(screen, paper, TotalLine(27, journal, 60, total)))
    return false;
  if (screen) screen->Draw();
  return true;
}

bool JournalPassRun::AccountSummary(Journal journal, ListingScreen* screen,
                                    ui::ReportWriter* paper) {
  if (screen) screen->Begin(Title(journal), AccountSummaryHeads());
  platform::RecordFile* lookup = s_.File(data::kLookupChannel);
  int64_t total = 0;
  bool stopped = false;
  int64_t seen = 0;
  if (lookup && s_.state.counts.LookupCount >= 2) {
    Status st = data::ScanRecords<data::LookupRecord>(
        *lookup, 2, s_.state.counts.LookupCount, [&](int64_t, const data::LookupRecord& record) {
          if (ui::IsEndSentinel(record)) return false;
          if (screen && ++seen % kRefreshEvery == 0 && !screen->Poll()) {
            stopped = true;
            return false;
          }
          if (data::Trim(record.LkpKind).empty() || ui::IsFreeSlot(record)) return true;
          const int64_t header = record.LkpHeaderRecord;
          if (header < 1 || header >= static_cast<int64_t>(totals_.byAccount.size())) return true;
          const int64_t cents = totals_.byAccount[header];
          if (cents == 0) return true;
          total += cents;
          const std::string line =
              PrintRow()
                  .At(7, accounts::AccountNumberText(record.LkpAccountId, header))
                  .At(27, data::TrimRight(record.LkpName))
                  .Amount(60, kTotalAmount, data::DollarsOf(cents))
                  .Text();
          stopped = !Show(screen, paper, line);
          return !stopped;
        });
    if (!st.ok()) platform::Fatal("cannot read the name index: " + st.ToString());
  }
  if (stopped) return false;
  if (!Show(screen, paper, "") || !Show(screen, paper, TotalLine(27, journal, 60, total)))
    return false;
  if (screen) screen->Draw();
  return true;
}

std::vector<std::string> JournalPassRun::DisbursementLines(ledger::LedgerAccount& account,
                                                           const ledger::LedgerEntryRecord& entry) {
  PrintRow row;
  row.At(1, OperatorDate(s_, entry.GlDate)).At(10, account.code);
  const int64_t check = ledger::CheckNumberOf(entry.GlCheckNumber);
  if (check > 0) row.At(17, std::to_string(check));
  row.At(25, data::TrimRight(entry.GlPayee))
      .At(55, data::Trim(entry.GlCode))
      .At(59, entry.GlReference)
      .Amount(70, kEntryAmount, entry.GlAmount);
  std::vector<std::string> lines{row.Text()};
  std::string memo;
  if (entry.GlMemoRecord > 0) {
    Status st = ledger::ReadLedgerMemo(account, entry.GlMemoRecord, &memo);
    if (!st.ok()) platform::Fatal("cannot read the ledger memo: " + st.ToString());
    memo = data::TrimRight(memo);
    if (!memo.empty()) lines.push_back(PrintRow().At(24, "*" + memo).Text());
  }
  return lines;
}

bool JournalPassRun::ListDisbursements(ledger::LedgerAccount& account, ListingScreen* screen,
                                       ui::ReportWriter* paper, PaperMode mode,
                                       int64_t* accountTotal) {
  *accountTotal = 0;
  ui::ReportWriter* detail = mode == PaperMode::kDetail ? paper : nullptr;
  const int64_t last = account.NextFree() - 1;
  int64_t sinceRefresh = 0;
  bool stopped = false;
  if (screen)
    screen->SetFormatter([this, &account](int64_t n) {
      ledger::LedgerEntryRecord entry;
      if (!ledger::ReadLedgerEntry(account, n, &entry).ok()) return std::vector<std::string>{};
      return DisbursementLines(account, entry);
    });
  if (last >= ledger::kFirstEntryRecord) {
    data::RecordScan scan(*account.entries, ledger::kFirstEntryRecord, last);
    ledger::LedgerTotalsFields entry;
    while (!stopped && scan.Next()) {
      if (screen && ++sinceRefresh >= kRefreshEvery) {
        sinceRefresh = 0;
        if (!screen->Poll()) {
          stopped = true;
          break;
        }
      }
      // The totals need the amount, date and code; a printed line needs the whole entry.
      if (detail)
        data::DecodeRecord<ledger::LedgerEntryRecord>(scan.Bytes(), &entry);
      else
        data::DecodeRecord<ledger::LedgerTotalsFields>(scan.Bytes(), &entry);
      const std::string code = data::Trim(entry.GlCode);
      int64_t expense = 0;
      for (char c : code) expense = c >= '0' && c <= '9' ? expense * 10 + (c - '0') : -1000000;
      if (expense <= 0 || entry.GlAmount == 0) continue;
      // A deposit coded to an income account is a receipt the CASH RECEIVED journal has
      // counted already (account postings pass their income code on to the deposit); counted
      // again here it would come off the cash flow twice.
      if (entry.GlAmount < 0 && expense > data::kLastExpenseAccount) continue;
      if (ledger::IsBlankLedgerDate(entry.GlDate)) continue;
      const int64_t key = data::DateKey(entry.GlDate);
      if (key < range_.fromKey || key > range_.toKey) continue;

      const int64_t cents = data::CentsOf(entry.GlAmount);
      if (expense < static_cast<int64_t>(totals_.disbursementsByExpense.size()))
        totals_.disbursementsByExpense[static_cast<size_t>(expense)] += cents;
      *accountTotal += cents;
      if (!detail) {
        if (screen) screen->AddRecord(scan.Number());
        continue;
      }
      for (const std::string& line : DisbursementLines(account, entry))
        if (!Show(screen, detail, line)) stopped = true;
    }
    Status st = scan.status();
    if (!st.ok()) platform::Fatal("cannot read the ledger entries: " + st.ToString());
  }
  if (screen) screen->Settle();
  if (stopped) return false;
  disbursementTotal_ += *accountTotal;
  const std::string total = PrintRow()
                                .At(25, "ACCOUNT TOTAL")
                                .Amount(66, kTotalAmount, data::DollarsOf(*accountTotal))
                                .Text();
  if (screen) {
    screen->Add(total);
    screen->Draw();
  }
  return !paper || paper->Line(total);
}

}  // namespace kestrel::reports

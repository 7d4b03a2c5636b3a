/*
 * Lists the journals of a date range on screen, on paper or both, and adds up the totals their
 * summaries print. Prepare must run first, as it loads the header facts and item names and sizes
 * the totals; ListJournal then fills the totals that ItemSummary and AccountSummary read. In
 * detail mode a journal makes its own scan and prints as it goes, while otherwise one scan gathers
 * the totals for four journals and later calls show what it kept. ListingScreen holds just the
 * latest items and turns record numbers into text when it draws, so a long scan does not format
 * lines that would scroll away unseen. Disbursements come from the ledger files and have their own
 * totals.
 */
#include "reports/journal_listing.h"

#include <algorithm>
#include <optional>
#include <span>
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
  // Record numbers start at 1, so zero, the -1 mark and numbers past the last header all count as
  // no employee.
  auto isHeader = [&](int64_t n) { return n > 0 && n <= headerCount; };
  const std::string initials = data::Trim(entry.EntEmployeeInitials);
  // Initials other than the marker take the amount away from the records, so the account's
  // responsible employee must not be shown either.
  if (entry.EntEmployeeRecord == kNoEmployee && !initials.empty() &&
      initials != data::kInitialsMarker)
    return 0;
  if (isHeader(entry.EntEmployeeRecord)) return entry.EntEmployeeRecord;
  if (header && isHeader(header->employeeRecord)) return header->employeeRecord;
  return 0;
}

// The fields every entry is read for, and those the totals read of an entry a journal takes.
const data::FieldSelection<data::EntryRecord>& KindFields() {
  // Built on first use and shared by the scans. These fields come first because they decide
  // whether the rest of an entry is decoded at all.
  static const data::FieldSelection<data::EntryRecord> kFields(
      &data::EntryRecord::EntDate, &data::EntryRecord::EntKind, &data::EntryRecord::EntItemNumber);
  return kFields;
}
// Kept apart from the amount so that GatherJournals knows the account early enough for Prefetch to
// be of use.
const data::FieldSelection<data::EntryRecord>& OwnerField() {
  static const data::FieldSelection<data::EntryRecord> kFields(&data::EntryRecord::EntHeaderRecord);
  return kFields;
}
// Decoded last, into the same EntryRecord as the other two selections, so the fields read before
// stay in place.
const data::FieldSelection<data::EntryRecord>& TotalsFields() {
  static const data::FieldSelection<data::EntryRecord> kFields(
      &data::EntryRecord::EntAmount, &data::EntryRecord::EntEmployeeInitials,
      &data::EntryRecord::EntEmployeeRecord);
  return kFields;
}

// The date range's test with its last answer kept: entries come in runs of one date.
class RangeTest {
 public:
  // Keeps a reference, so the range must outlive the test.
  explicit RangeTest(const DateRange& range) : range_(range) {}
  bool operator()(int64_t mmddyy) {
    if (mmddyy != date_) {
      date_ = mmddyy;
      in_ = range_.Contains(mmddyy);
    }
    return in_;
  }

 private:
  const DateRange& range_;
  int64_t date_ = -1;
  bool in_ = false;
};

}  // namespace

// ---- the screen ------------------------------------------------------------------------------

void ListingScreen::Begin(const std::string& title, const std::string& heads) {
  s_.platform.screen.Clear(s_.state.Attribute());
  ui::WriteAt(s_, 1, ui::CentredColumn(static_cast<int>(title.size())), title,
              s_.state.Attribute());
  ui::WriteAt(s_, 2, 1, heads, s_.state.Attribute());
  ui::ShowPromptLine(s_, kJournalListingMessage);
  // Begins an empty ring. With next_ and shown_ both 0, Draw leaves the screen alone until
  // something is added.
  for (Item& item : items_) item = Item{};
  next_ = shown_ = 0;
}

// The items form a ring in which a new one replaces the oldest. Record 0 marks an item that
// already has its text.
void ListingScreen::Add(const std::string& line) {
  Item& item = items_[next_++ % kRows];
  item.record = 0;
  item.lines.assign(1, line);
}

// Stores only the number, which is cheap enough to do for each entry of a long scan. Draw or
// Settle asks the formatter for the text later.
void ListingScreen::AddRecord(int64_t record) {
  Item& item = items_[next_++ % kRows];
  item.record = record;
  item.lines.clear();
}

// Turns waiting record numbers into text while the formatter, and whatever it refers to, still
// belongs to this listing. It has to run before the formatter is replaced or a ledger account it
// reads from goes away.
void ListingScreen::Settle() {
  for (Item& item : items_) {
    if (item.record == 0) continue;
    item.lines = format_ ? format_(item.record) : std::vector<std::string>{};
    item.record = 0;
  }
}

void ListingScreen::Draw() {
  // Equal counts mean that nothing was added since the last drawing.
  if (shown_ == next_) return;
  // Every item is at least one line, so the last kRows items fill the screen.
  std::vector<std::string> lines;
  // Begins with the oldest item still in the ring: if kRows were 20 and 50 items had been added,
  // that would be item 30.
  for (size_t i = next_ > kRows ? next_ - kRows : 0; i < next_; ++i) {
    const Item& item = items_[i % kRows];
    if (item.record != 0 && format_) {
      for (std::string& line : format_(item.record)) lines.push_back(std::move(line));
    } else {
      lines.insert(lines.end(), item.lines.begin(), item.lines.end());
    }
  }
  // Continued descriptions and memos can make more lines than there are rows; the oldest lines are
  // then left out.
  const size_t first = lines.size() > kRows ? lines.size() - kRows : 0;
  s_.platform.screen.ClearRows(kFirstRow, kLastRow, s_.state.Attribute());
  for (size_t i = first; i < lines.size(); ++i)
    ui::WriteAt(s_, kFirstRow + static_cast<int>(i - first), 1, lines[i].substr(0, 80),
                s_.state.Attribute());
  shown_ = next_;
  s_.platform.screen.Present();
}

// Draws first, so the operator decides while looking at the newest lines. False means that the
// listing is to stop.
bool ListingScreen::Poll() {
  Draw();
  return ui::ListingPause(s_, kJournalPausedMessage) == ui::ListingAction::kGoOn;
}

// ---- headings ----------------------------------------------------------------------------------

void PrintRangeLines(data::Session& s, ui::ReportWriter& w, const std::string& fromDate,
                     const std::string& toDate, int pageColumn) {
  PrintRow last;
  // Both branches print two lines, so a heading has the same height for a single day as for a
  // range, and the page number stands on the second line.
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

// EntryLines places its fields under these heads, so a column moved here must be moved there as
// well.
std::string JournalHeads() {
  return PrintRow()
      .At(1, "  DATE")
      .At(13, "ACCOUNT")
      .At(27, "DESCRIPTION")
      .At(61, "EMP  ACC")
      .At(74, "AMOUNT")
      .Text();
}

// The rows of ItemSummary are set to these columns.
std::string ItemSummaryHeads() {
  return PrintRow()
      .At(11, "ITEM NUMBER ")
      .At(27, "ITEM DESCRIPTION")
      .At(57, "ITEM TOTAL AMOUNT")
      .Text();
}

// The rows of AccountSummary are set to these columns.
std::string AccountSummaryHeads() {
  return PrintRow()
      .At(7, "ACCOUNT NUMBER")
      .At(27, "ACCOUNT NAME")
      .At(54, "ACCOUNT TOTAL AMOUNT")
      .Text();
}

// The rows of DisbursementLines are set to these columns.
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
  // Keys compare in calendar order, which MMDDYY numbers do not: January 5, 1996 is 10596 and
  // December 31, 1995 is 123195.
  range_.fromKey = data::DateKey(fromDate_);
  range_.toKey = data::DateKey(toDate_);
}

Status JournalPassRun::Prepare() {
  Status st = ReadHeaderFacts(s_, &headers_);
  if (st.ok()) st = ReadItemNames(s_, &itemNames_);
  const int64_t headerCount = s_.state.counts.AccountHeaderCount;
  totals_ = JournalTotals(headerCount, s_.state.counts.ItemCount);
  // Works out once per header where an amount goes when the entry itself does not say: a slot of 0
  // or more, the header's employee code, or unnamed. CreditFor then needs a single small number
  // for most of its work instead of a new HeaderCredit for each entry.
  headerSlots_.assign(headers_.size(), kCreditUnnamed);
  for (size_t h = 1; h < headers_.size(); ++h) {
    const Credit credit = HeaderCredit(headerCount, &headers_[h]);
    headerSlots_[h] = credit.initials.empty() ? static_cast<int32_t>(credit.slot)
                      : credit.initials == headers_[h].employeeCode ? kCreditByCode
                                                                    : kCreditUnnamed;
  }
  // The totals and slots are set up even after a failed read, so the caller has to go by the
  // status.
  return st;
}

// Gives item 1 the name that suits the journal, in the file and in itemNames_, so the entry lines
// and the item summary agree. Having no item file or no items is not an error.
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
  // The name in memory follows only after the write succeeded, so it does not run ahead of the
  // file.
  if (st.ok() && itemNames_.size() > 1) itemNames_[1] = item.ItemDescription;
  return st;
}

// Builds the main row and one more row for each continued description record. The caller passes
// the amount because a journal may show it with the opposite sign from the one stored.
std::vector<std::string> JournalPassRun::EntryLines(Journal journal, const data::EntryRecord& entry,
                                                    double amount) {
  std::vector<std::string> lines;
  const int64_t header = entry.EntHeaderRecord;
  // A header number outside the table gives null, and EmployeeRecordShown then has just the
  // entry's own record to go by.
  const HeaderFacts* facts =
      header > 0 && header < static_cast<int64_t>(headers_.size()) ? &headers_[header] : nullptr;

  std::string description;
  std::vector<std::string> continued;
  const int64_t item = entry.EntItemNumber;
  if (item > 0) {
    if (item < static_cast<int64_t>(itemNames_.size())) description = itemNames_[item];
    // The reference is added as a number for item 10 and as a check for other items; zero or less
    // adds nothing.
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
      // A record that cannot be read ends the text, and the entry is still listed with what was
      // found.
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

// The result is false only when the paper refuses the line, which callers take as a stop; the
// screen has the line by then.
bool JournalPassRun::Show(ListingScreen* screen, ui::ReportWriter* paper, const std::string& line) {
  if (screen) screen->Add(line);
  return !paper || paper->Line(line);
}

// The returned function keeps this object and the file pointer, so both must last as long as the
// screen may call it. An entry that cannot be read yields no lines.
ListingScreen::Formatter JournalPassRun::EntryFormatter(Journal journal) {
  platform::RecordFile* file = s_.File(data::kAccountChannel);
  return [this, journal, file](int64_t n) {
    data::EntryRecord entry;
    if (!data::ReadRecord(*file, n, &entry).ok()) return std::vector<std::string>{};
    return EntryLines(journal, entry, JournalAmount(journal, entry).value_or(0));
  };
}

// Merely a hint to the processor: the totals are the same without it. The range tests keep the
// addresses inside the arrays, and the 1 asks for memory that will be written, since the amount is
// added there.
void JournalPassRun::Prefetch(Journal journal, int64_t header) const {
  const std::vector<int64_t>& byAccount = totals_.Of(journal).byAccount;
  if (header < 1 || header >= static_cast<int64_t>(byAccount.size())) return;
  __builtin_prefetch(&byAccount[static_cast<size_t>(header)], 1);
  if (header < static_cast<int64_t>(headerSlots_.size()))
    __builtin_prefetch(&headerSlots_[static_cast<size_t>(header)]);
}

// The entry's own credit goes first. Otherwise the slot prepared for its header decides, and a
// header number out of range is treated as having no header facts.
Credit JournalPassRun::CreditFor(const data::EntryRecord& entry) const {
  if (std::optional<Credit> own = EntryCredit(totals_.headerCount, entry)) return *own;
  const int64_t header = entry.EntHeaderRecord;
  if (header < 1 || header >= static_cast<int64_t>(headerSlots_.size()))
    return HeaderCredit(totals_.headerCount, nullptr);
  const int32_t slot = headerSlots_[static_cast<size_t>(header)];
  if (slot >= 0) return {slot, {}};
  if (slot == kCreditByCode) return {0, headers_[static_cast<size_t>(header)].employeeCode};
  return {0, kUnnamed};
}

// Counts an accepted entry and notes its number among the journal's latest. Callers test amount
// and date beforehand, because nothing is checked here.
void JournalPassRun::Take(Journal journal, int64_t record, const data::EntryRecord& entry,
                          double amount) {
  const bool credited = journal == Journal::kReceivables || journal == Journal::kCashReceived;
  AddToTotals(totals_, journal, entry, amount, credited ? CreditFor(entry) : Credit{});
  Recent& recent = recent_[static_cast<size_t>(journal)];
  // The count does not wrap, only the place does. So taken also tells whether the journal is empty
  // (0) or has just got its first entry (1).
  recent.records[static_cast<size_t>(recent.taken++ % ListingScreen::kRows)] = record;
}

// Sorts the entries into their journals in a single scan, while only those of the shown journal
// reach the screen. It returns false when the operator stops, and the totals are then incomplete.
bool JournalPassRun::GatherJournals(Journal shown, ListingScreen* screen) {
  const int64_t last = s_.state.counts.EntryCountInUse;
  if (screen) screen->SetFormatter(EntryFormatter(shown));
  if (last < kFirstEntry) return true;
  platform::RecordFile& file = *s_.File(data::kAccountChannel);
  data::RecordScan scan(file, kFirstEntry, last);
  data::EntryRecord entry;
  RangeTest inRange(range_);
  int64_t sinceRefresh = 0;
  while (scan.Next()) {
    // Counts the entries read, not those taken, so the operator can pause or stop during a long
    // stretch without a match.
    if (screen && ++sinceRefresh >= kRefreshEvery) {
      sinceRefresh = 0;
      if (!screen->Poll()) return false;
    }
    const std::span<const uint8_t> bytes = scan.Bytes();
    KindFields().Decode(bytes, &entry);
    // JournalOf sets this when the journal counts the amount the other way round: a stored -50.00
    // is then taken as 50.00.
    bool negated = false;
    const std::optional<Journal> journal = JournalOf(entry.EntKind, entry.EntItemNumber, &negated);
    if (!journal || !inRange(entry.EntDate)) continue;
    OwnerField().Decode(bytes, &entry);
    // The account's totals and header credit lie anywhere in arrays as long as the headers:
    // asked for now, they arrive while the amount is read.
    Prefetch(*journal, entry.EntHeaderRecord);
    TotalsFields().Decode(bytes, &entry);
    // Zero amounts are neither counted nor listed, so a journal with nothing else stays empty.
    if (entry.EntAmount == 0) continue;
    Take(*journal, scan.Number(), entry, negated ? -entry.EntAmount : entry.EntAmount);
    if (screen && *journal == shown) {
      // Take has just counted this entry, so 1 means the first one. The heading waits for it, and
      // a journal without entries leaves the screen as it was.
      if (recent_[static_cast<size_t>(shown)].taken == 1)
        screen->Begin(Title(shown), JournalHeads());
      screen->AddRecord(scan.Number());
    }
  }
  const Status st = scan.status();
  // Ending here keeps totals from a partly read file from being printed as if they were complete.
  if (!st.ok()) platform::Fatal("cannot read the account entries: " + st.ToString());
  return true;
}

void JournalPassRun::ShowGathered(Journal journal, ListingScreen* screen) {
  const Recent& recent = recent_[static_cast<size_t>(journal)];
  if (recent.taken == 0) return;
  screen->SetFormatter(EntryFormatter(journal));
  screen->Begin(Title(journal), JournalHeads());
  // One screenful is enough, since Draw shows no more. If kRows were 20 and 50 entries had been
  // taken, numbers 30 to 49 would be added in order, from places 10 to 19 and then 0 to 9.
  const int64_t kept = std::min<int64_t>(recent.taken, ListingScreen::kRows);
  for (int64_t i = recent.taken - kept; i < recent.taken; ++i)
    screen->AddRecord(recent.records[static_cast<size_t>(i % ListingScreen::kRows)]);
}

bool JournalPassRun::ListEntries(Journal journal, ListingScreen* screen, ui::ReportWriter* paper) {
  const int64_t last = s_.state.counts.EntryCountInUse;
  // The first detail scan starts at the first entry and notes where the range begins; later scans
  // start at that record and skip what lies before it.
  const bool findFirst = !scannedFromStart_;
  scannedFromStart_ = true;
  if (!findFirst && firstInRange_ == 0) return true;  // nothing in the range at all
  const int64_t first = findFirst ? kFirstEntry : firstInRange_;
  if (last < first) return true;
  data::RecordScan scan(*s_.File(data::kAccountChannel), first, last);
  data::EntryRecord entry;
  RangeTest inRange(range_);
  int64_t sinceRefresh = 0;
  bool stopped = false;
  while (!stopped && scan.Next()) {
    if (screen && ++sinceRefresh >= kRefreshEvery) {
      sinceRefresh = 0;
      if (!screen->Poll()) return false;
    }
    const std::span<const uint8_t> bytes = scan.Bytes();
    KindFields().Decode(bytes, &entry);
    if (!inRange(entry.EntDate)) continue;
    // Noted before the journal is tested, so the place holds for the other journals too and not
    // just for this one.
    if (findFirst && firstInRange_ == 0) firstInRange_ = scan.Number();
    if (!JournalTakes(journal, entry.EntKind, entry.EntItemNumber)) continue;
    // A printed line needs the whole entry.
    data::DecodeRecord<data::EntryRecord>(bytes, &entry);
    // No amount means that the entry does not belong in this journal's list, so it is not counted
    // either.
    const std::optional<double> amount = JournalAmount(journal, entry);
    if (!amount) continue;
    Take(journal, scan.Number(), entry, *amount);
    if (screen && recent_[static_cast<size_t>(journal)].taken == 1)
      screen->Begin(Title(journal), JournalHeads());
    for (const std::string& line : EntryLines(journal, entry, *amount))
      if (!Show(screen, paper, line)) stopped = true;
  }
  const Status st = scan.status();
  if (!st.ok()) platform::Fatal("cannot read the account entries: " + st.ToString());
  return !stopped;
}

JournalPassRun::Outcome JournalPassRun::ListJournal(Journal journal, ListingScreen* screen,
                                                    ui::ReportWriter* paper, PaperMode mode) {
  // Must come before any line is formatted, because the lines take the name of item 1 from
  // itemNames_.
  Status st = NameOnAccountItem(journal);
  if (!st.ok()) platform::Fatal("cannot name item 1 for the journal: " + st.ToString());
  const size_t index = static_cast<size_t>(journal);
  bool listed = true;
  if (mode == PaperMode::kDetail) {
    // The scan below counts the entries again, so earlier sums and record numbers must go; listing
    // a journal twice, or after a gathering scan, would otherwise double them.
    totals_.Of(journal).Clear();
    recent_[index] = Recent{};
    listed = ListEntries(journal, screen, paper);
  } else if (!gathered_) {
    // Without a printed line per entry, the one scan of the first journal gathers the totals of
    // all four; each entry is in one journal at most.
    gathered_ = true;
    listed = GatherJournals(journal, screen);
  } else if (screen) {
    ShowGathered(journal, screen);
  }
  // The text must be made now: the next journal renames item 1 and sets another formatter.
  if (screen) screen->Settle();
  totals_.SettleReceipts();
  if (!listed) return Outcome::kStopped;
  const JournalSums& sums = totals_.Of(journal);
  if (journal == Journal::kCashReceived) totals_.totalReceipts = sums.total;
  // An empty journal gets no total line and no page feed.
  if (recent_[index].taken == 0) return Outcome::kEmpty;

  const std::string total = TotalLine(27, journal, 66, sums.total);
  if (screen) {
    screen->Add("");
    screen->Add(total);
    screen->Draw();
  }
  if (paper && (!paper->Blank() || !paper->Line(total))) return Outcome::kStopped;
  // After a detail listing the next part starts on a new page; without entry lines two blank lines
  // are enough.
  if (paper && !(mode == PaperMode::kDetail ? paper->NewPage() : paper->Blank(2)))
    return Outcome::kStopped;
  return Outcome::kListed;
}

bool JournalPassRun::ItemSummary(Journal journal, ListingScreen* screen, ui::ReportWriter* paper) {
  if (screen) screen->Begin(Title(journal), ItemSummaryHeads());
  // Place 0 holds the amounts of entries without an item number, printed under the name for
  // nonstandard descriptions. For the others itemNames_ must reach as far as byItem.
  const std::vector<int64_t>& byItem = totals_.Of(journal).byItem;
  int64_t total = 0;
  for (size_t item = 0; item < byItem.size(); ++item) {
    const int64_t cents = byItem[item];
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

// Goes through the name index rather than the array of totals, so the accounts appear in index
// order with their names. The total is the sum of the rows shown.
bool JournalPassRun::AccountSummary(Journal journal, ListingScreen* screen,
                                    ui::ReportWriter* paper) {
  if (screen) screen->Begin(Title(journal), AccountSummaryHeads());
  platform::RecordFile* lookup = s_.File(data::kLookupChannel);
  const std::vector<int64_t>& byAccount = totals_.Of(journal).byAccount;
  int64_t total = 0;
  bool stopped = false;
  int64_t seen = 0;
  if (lookup && s_.state.counts.LookupCount >= 2) {
    Status st = data::ScanRecords<data::LookupRecord>(
        *lookup, 2, s_.state.counts.LookupCount, [&](int64_t, const data::LookupRecord& record) {
          // Returning false ends the scan normally here. The stopped flag tells this end from one
          // caused by the operator or the paper.
          if (ui::IsEndSentinel(record)) return false;
          if (screen && ++seen % kRefreshEvery == 0 && !screen->Poll()) {
            stopped = true;
            return false;
          }
          if (data::Trim(record.LkpKind).empty() || ui::IsFreeSlot(record)) return true;
          const int64_t header = record.LkpHeaderRecord;
          // The index is a file of its own, so its header number is tested before it is used as a
          // place in the totals.
          if (header < 1 || header >= static_cast<int64_t>(byAccount.size())) return true;
          const int64_t cents = byAccount[static_cast<size_t>(header)];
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

// Also serves as the screen's formatter, so paper and screen show a ledger entry alike.
std::vector<std::string> JournalPassRun::DisbursementLines(ledger::LedgerAccount& account,
                                                           const ledger::LedgerEntryRecord& entry) {
  PrintRow row;
  row.At(1, OperatorDate(s_, entry.GlDate)).At(10, account.code);
  const int64_t check = ledger::CheckNumberOf(entry.GlCheckNumber);
  // Entries without a check number leave the column blank.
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
    // Starts one column before the payee, so the asterisk stands out and the memo text lines up
    // below it at column 25.
    if (!memo.empty()) lines.push_back(PrintRow().At(24, "*" + memo).Text());
  }
  return lines;
}

bool JournalPassRun::ListDisbursements(ledger::LedgerAccount& account, ListingScreen* screen,
                                       ui::ReportWriter* paper, PaperMode mode,
                                       int64_t* accountTotal) {
  *accountTotal = 0;
  // Entries go to paper only in detail mode, but the account total at the end is printed in either
  // mode.
  ui::ReportWriter* detail = mode == PaperMode::kDetail ? paper : nullptr;
  const int64_t last = account.NextFree() - 1;
  int64_t sinceRefresh = 0;
  bool stopped = false;
  // The formatter holds the account by reference, so the waiting items must be settled before this
  // call returns.
  if (screen)
    screen->SetFormatter([this, &account](int64_t n) {
      ledger::LedgerEntryRecord entry;
      if (!ledger::ReadLedgerEntry(account, n, &entry).ok()) return std::vector<std::string>{};
      return DisbursementLines(account, entry);
    });
  if (last >= ledger::kFirstEntryRecord) {
    // The code decides most entries; the amount and date are read only for a coded one.
    static const data::FieldSelection<ledger::LedgerEntryRecord> kCode(
        &ledger::LedgerEntryRecord::GlCode);
    static const data::FieldSelection<ledger::LedgerEntryRecord> kAmountAndDate(
        &ledger::LedgerEntryRecord::GlAmount, &ledger::LedgerEntryRecord::GlDate);
    data::RecordScan scan(*account.entries, ledger::kFirstEntryRecord, last);
    ledger::LedgerEntryRecord entry;
    std::string keyedDate;
    int64_t key = 0;
    while (!stopped && scan.Next()) {
      if (screen && ++sinceRefresh >= kRefreshEvery) {
        sinceRefresh = 0;
        if (!screen->Poll()) {
          stopped = true;
          break;
        }
      }
      const std::span<const uint8_t> bytes = scan.Bytes();
      kCode.Decode(bytes, &entry);
      // Reads the code digit by digit: "45" gives 4, then 45. Another character sets a large
      // negative value that later digits only push further down, so "4x" and "x4" fail the test
      // below just as a blank code does.
      int64_t expense = 0;
      for (char c : data::Trim(entry.GlCode))
        expense = c >= '0' && c <= '9' ? expense * 10 + (c - '0') : -1000000;
      if (expense <= 0) continue;
      kAmountAndDate.Decode(bytes, &entry);
      if (entry.GlAmount == 0) continue;
      // A deposit coded to an income account is a receipt the CASH RECEIVED journal has
      // counted already (account postings pass their income code on to the deposit); counted
      // again here it would come off the cash flow twice.
      if (entry.GlAmount < 0 && expense > data::kLastExpenseAccount) continue;
      if (ledger::IsBlankLedgerDate(entry.GlDate)) continue;
      // Entries often repeat a date, so the key is worked out again only when the text changes.
      if (entry.GlDate != keyedDate) {
        keyedDate = entry.GlDate;
        key = data::DateKey(keyedDate);
      }
      if (key < range_.fromKey || key > range_.toKey) continue;
      // A printed line needs the whole entry.
      if (detail) data::DecodeRecord<ledger::LedgerEntryRecord>(bytes, &entry);

      const int64_t cents = data::CentsOf(entry.GlAmount);
      // A code beyond the table has no expense total of its own, but its amount still counts for
      // the account.
      if (expense < static_cast<int64_t>(totals_.disbursementsByExpense.size()))
        totals_.disbursementsByExpense[static_cast<size_t>(expense)] += cents;
      *accountTotal += cents;
      if (!detail) {
        // Only the number is kept, and the line is formatted if it is still on the screen when
        // drawn.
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
  // Leaves before the sum of the run is raised, so an account that was cut short does not add to
  // disbursementTotal_.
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

// The listings of the journals pass (menu 9.1): the four account journals, their summaries by
// item and by account, and the disbursement journal of the ledger accounts, each on the
// screen and, when asked, on paper. JournalPassRun holds what one pass shares: the date range,
// the totals (journal_totals.h), the header facts and item names read once at its start, and
// the record the journals start their scans at. With every entry printed (detail lines) each
// journal has a scan of its own; otherwise the first journal's scan gathers the totals of all
// four, and a later journal shows what was gathered for it.
//
// The entry files are read in block scans. The screen keeps the lines of the listing in memory
// and draws them, and the keyboard is tested, every kRefreshEvery records and whenever the
// listing waits, not per record: a pass over a million entries is bounded by the reading.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/entry_record.h"
#include "data/session.h"
#include "ledger/ledger_account.h"
#include "platform/status.h"
#include "reports/journal_totals.h"
#include "ui/report_writer.h"

namespace kestrel::reports {

inline constexpr char kJournalListingMessage[] =
    "Press SPACE BAR to interrupt listing; press Esc for menu...";
inline constexpr char kJournalPausedMessage[] =
    "Press SPACE BAR to resume listing; press Esc key for menu...";
inline constexpr char kNonStandardDescriptions[] = "(Non-standard descriptions)";

// Records scanned between two looks at the keyboard and two drawings of the screen.
inline constexpr int64_t kRefreshEvery = 4096;

// How the journals go to paper.
enum class PaperMode { kNone, kDetail, kSummary };

// The scrolling listing on the screen: title on row 1, column heads on row 2, the lines on
// rows 4-24 and the status on row 25. Lines are kept and drawn at refreshes. A listed record
// may be added as its number alone: it is formatted only if it is still on the screen when
// the screen is drawn, so the lines that scroll past unseen cost nothing to make.
class ListingScreen {
 public:
  static constexpr int kFirstRow = 4;
  static constexpr int kLastRow = 24;
  // The lines of a record added by number.
  using Formatter = std::function<std::vector<std::string>(int64_t record)>;

  explicit ListingScreen(data::Session& s) : s_(s) {}
  // Clears the screen and shows the title centred on column 41, the column heads and the
  // status line.
  void Begin(const std::string& title, const std::string& heads);
  void Add(const std::string& line);
  void AddRecord(int64_t record);
  void SetFormatter(Formatter format) { format_ = std::move(format); }
  // Formats the records still held, while what they are read from is at hand.
  void Settle();
  void Draw();
  // Tests the keyboard: SPACE pauses (Esc there stops too), Esc stops. False when stopped.
  bool Poll();

  static constexpr size_t kRows = kLastRow - kFirstRow + 1;

 private:
  struct Item {
    std::vector<std::string> lines;
    int64_t record = 0;  // not formatted yet
  };
  data::Session& s_;
  std::array<Item, kRows> items_{};
  size_t next_ = 0;
  size_t shown_ = 0;
  Formatter format_;
};

// The date lines of a heading: "FROM: " and "TO:   " with the dates at column 34, or a blank
// line and the single date at column 37 when both are the same; with a page column, "PAGE n"
// there on the last of them.
void PrintRangeLines(data::Session& s, ui::ReportWriter& w, const std::string& fromDate,
                     const std::string& toDate, int pageColumn);

// The heading lines of a journal page below the company heading: the title centred, the date
// range ("FROM: " / "TO:   " at column 34, or the single date at column 37 when both are the
// same) with "PAGE n" at column 70 on the last date line, the column heads.
void PrintRangeHeading(data::Session& s, ui::ReportWriter& w, const std::string& title,
                       const std::string& fromDate, const std::string& toDate,
                       const std::string& heads, int pageColumn = 70);

// The column heads of the journal listing, of the two summaries and of the disbursement
// journal.
std::string JournalHeads();
std::string ItemSummaryHeads();
std::string AccountSummaryHeads();
std::string DisbursementHeads();

class JournalPassRun {
 public:
  // fromDate / toDate: internal "MM-DD-YY".
  JournalPassRun(data::Session& s, std::string fromDate, std::string toDate);

  // Reads the header facts and item names and sizes the totals. ACCOUNT, ACCTHDR, the item
  // file, LOOKUP and ADEMESS must be open.
  platform::Status Prepare();

  enum class Outcome { kListed, kEmpty, kStopped };

  // Names item 1 for the journal, then lists its entries on the screen (when `screen`) and on
  // paper (every line in detail mode, the total in summary mode), gathering the totals, and
  // ends with the total line. kEmpty when no entry was selected (nothing is shown).
  Outcome ListJournal(Journal journal, ListingScreen* screen, ui::ReportWriter* paper,
                      PaperMode mode);

  // The two summaries of the journal just listed, on the screen or on paper.
  bool ItemSummary(Journal journal, ListingScreen* screen, ui::ReportWriter* paper);
  bool AccountSummary(Journal journal, ListingScreen* screen, ui::ReportWriter* paper);

  // One ledger account of the disbursement journal; adds to the disbursements by expense
  // account and to the disbursement total. False when stopped.
  bool ListDisbursements(ledger::LedgerAccount& account, ListingScreen* screen,
                         ui::ReportWriter* paper, PaperMode mode, int64_t* accountTotal);

  // The lines of one selected entry (the continuation lines of a free-text description
  // after it), and of one entry of the disbursement journal (its memo line after it).
  std::vector<std::string> EntryLines(Journal journal, const data::EntryRecord& entry,
                                      double amount);
  std::vector<std::string> DisbursementLines(ledger::LedgerAccount& account,
                                             const ledger::LedgerEntryRecord& entry);

  JournalTotals& Totals() { return totals_; }
  const JournalTotals& Totals() const { return totals_; }
  const std::vector<HeaderFacts>& Headers() const { return headers_; }
  const std::string& FromDate() const { return fromDate_; }
  const std::string& ToDate() const { return toDate_; }
  int64_t DisbursementTotal() const { return disbursementTotal_; }
  int64_t FirstRecordInRange() const { return firstInRange_; }

 private:
  // Of each journal: how many entries it took, and the last of them, which are what a
  // journal gathered before it is listed shows on the screen.
  struct Recent {
    std::array<int64_t, ListingScreen::kRows> records{};
    int64_t taken = 0;
  };

  platform::Status NameOnAccountItem(Journal journal);
  bool Show(ListingScreen* screen, ui::ReportWriter* paper, const std::string& line);
  ListingScreen::Formatter EntryFormatter(Journal journal);
  void Prefetch(Journal journal, int64_t header) const;
  // CreditOf the entry, its header's part from headerSlots_.
  Credit CreditFor(const data::EntryRecord& entry) const;
  void Take(Journal journal, int64_t record, const data::EntryRecord& entry, double amount);
  // One scan over the entries for the totals of every journal, `shown` listed on the screen
  // as it goes. False when stopped.
  bool GatherJournals(Journal shown, ListingScreen* screen);
  // The end of a journal gathered before: its last entries.
  void ShowGathered(Journal journal, ListingScreen* screen);
  // The scan of one journal that lists every entry on the screen and on paper. False when
  // stopped.
  bool ListEntries(Journal journal, ListingScreen* screen, ui::ReportWriter* paper);

  data::Session& s_;
  std::string fromDate_;
  std::string toDate_;
  DateRange range_;
  JournalTotals totals_;
  std::vector<HeaderFacts> headers_;
  std::vector<std::string> itemNames_;
  // HeaderCredit of each header, small for the scans, which look it up for every entry in no
  // order of headers: the slot, or one of the two marks for initials.
  static constexpr int32_t kCreditByCode = -1;   // the header's code
  static constexpr int32_t kCreditUnnamed = -2;  // "UNNAMED"
  std::vector<int32_t> headerSlots_;
  // The first entry record whose date lies in the range (0: none seen yet); every record
  // before it is outside the range, so the later journals start their scans there.
  int64_t firstInRange_ = 0;
  bool scannedFromStart_ = false;
  bool gathered_ = false;
  std::array<Recent, kJournalCount> recent_{};
  int64_t disbursementTotal_ = 0;
};

}  // namespace kestrel::reports

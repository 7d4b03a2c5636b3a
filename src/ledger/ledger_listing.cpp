/*
 * Asks for an account, a date range and whether to print, then passes once through the account's
 * entries and shows the selected ones with a closing summary. ListLedger steps through the
 * questions, with F10 leading one question back, and hands the answers to a Listing. Its Run
 * filters each record through ListsLedgerEntry and gives the hits to Entry, which advances the
 * shared row and total. The report writer is optional: without it the screen pauses when full,
 * with it the screen follows the paper.
 */
#include "ledger/ledger_listing.h"

#include <memory>
#include <string>

#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "ledger/checkbook_posting.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_listing_line.h"
#include "ledger/ledger_open.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {

bool ListsLedgerEntry(const LedgerEntryRecord& entry, int64_t fromKey, int64_t toKey) {
  // "00-00-00" keys as 2000-00-00; an entry whose date was taken away is in no range.
  if (IsBlankLedgerDate(entry.GlDate)) return false;
  const int64_t key = data::DateKey(entry.GlDate);
  // A key of 0 is turned away by itself, because a range that starts at 0 would otherwise let it
  // in.
  if (key == 0 || key < fromKey || key > toKey) return false;
  return entry.GlAmount != 0 || CheckNumberOf(entry.GlCheckNumber) > 0;
}

namespace {

constexpr char kPaperPrintoutPrompt[] = "Paper printout?  [Y/N]";
constexpr char kContinueMessage[] = "  Press C/R to continue...";
constexpr int kFirstEntryRow = 7;
constexpr int kLastEntryRow = 21;

std::string MoneyText(int64_t cents) {
  return ui::FormatPicture("$$########,,.##", data::DollarsOf(cents));
}

// The last line: the account's balance and the total of the listed amounts.
std::string SummaryLine(const LedgerAccount& account, int64_t totalCents) {
  ui::PrintRow row;
  row.At(1, account.code + " ACCOUNT BALANCE:").At(25, MoneyText(account.control.GlBalance));
  row.At(44, "TRANSACTION TOTAL:");
  // A total below zero means more money came in than went out; it is shown without its sign and
  // marked, so -2500 cents reads as 25.00 followed by CR.
  row.At(63, totalCents < 0 ? MoneyText(-totalCents) + "CR" : MoneyText(totalCents));
  return row.Text();
}

void PrintedHeading(ui::ReportWriter& w, const LedgerAccount& account) {
  w.CompanyHeading();
  w.Blank();
  w.Line(ui::PrintRow().At(34, "GENERAL LEDGER"));
  w.Blank();
  w.Line(
      ui::PrintRow().At(1, "ACCOUNT: " + account.code).At(68, "PAGE " + std::to_string(w.Page())));
  w.Blank();
  ui::PrintRow heads;
  if (account.IsChecking()) heads.At(1, " check");
  heads.At(11, "DATE").At(19, "PAYEE/DESCRIPTION/*MEMO").At(50, "ACC").At(55, "REFERENCE  ");
  heads.At(72, "AMOUNT");
  w.Line(heads);
  w.Blank();
}

class Listing {
 public:
  Listing(data::Session& s, LedgerAccount& account, int64_t fromKey, int64_t toKey,
          ui::ReportWriter* writer)
      : s_(s), account_(account), fromKey_(fromKey), toKey_(toKey), writer_(writer) {}

  void Run();

 private:
  void DrawScreen();
  // Room for `rows` more rows on this screen: the next screen after the pause (on paper the
  // screen only follows the report). False when the operator stopped there.
  bool Room(int rows);
  bool Entry(const LedgerEntryRecord& entry);

  data::Session& s_;
  LedgerAccount& account_;
  int64_t fromKey_;
  int64_t toKey_;
  // Null when no paper was asked for; the caller owns it and must keep it alive through Run.
  ui::ReportWriter* writer_;
  int row_ = kFirstEntryRow;
  // Summed in whole cents, since adding up dollar amounts in a double would gather rounding
  // errors.
  int64_t totalCents_ = 0;
};

void Listing::DrawScreen() {
  s_.platform.screen.Clear(s_.state.Attribute());
  ShowLedgerHeading(s_, account_, kListingTitle);
  ui::ShowPromptLine(s_, ui::kContinuousListingMessage);
  row_ = kFirstEntryRow;
}

bool Listing::Room(int rows) {
  // The last row needed must not pass row 21: one row still fits at 21, but an entry with a memo
  // needs 21 + 2 - 1 = 22 there and starts a new screen.
  if (row_ + rows - 1 <= kLastEntryRow) return true;
  if (!writer_ && ui::NextScreen(s_, ui::kNextScreenMessage) == ui::ListingAction::kStop)
    return false;
  DrawScreen();
  return true;
}

bool Listing::Entry(const LedgerEntryRecord& entry) {
  totalCents_ += data::CentsOf(entry.GlAmount);
  const std::string memo = LedgerEntryMemo(account_, entry);
  const std::string memoLine = entry.GlMemoRecord > 0 ? LedgerMemoLineText(memo) : "";
  const int rows = memoLine.empty() ? 1 : 2;
  // Both rows are asked for together, so a memo is not parted from its entry. A stop here comes
  // after the amount was added, which does not matter because Run then leaves out the summary.
  if (!Room(rows)) return false;
  // One text for the screen and the paper.
  const std::string line = LedgerEntryLineText(s_, account_, entry);
  row_ += ShowLedgerLines(s_, row_, line, memoLine);
  if (!writer_) return true;
  if (!writer_->KeepTogether(rows) || !writer_->Line(line)) return false;
  return memoLine.empty() || writer_->Line(memoLine);
}

void Listing::Run() {
  DrawScreen();
  bool stopped = false;
  const int64_t last = account_.NextFree() - 1;
  // An account without entries has next free record 2, so `last` is 1 and the scan is skipped; the
  // summary still follows with a total of 0.
  if (last >= kFirstEntryRecord) {
    data::RecordScan scan(*account_.entries, kFirstEntryRecord, last);
    while (!stopped && scan.Next()) {
      // Asked before the filter, so the operator can also stop during a long stretch of entries
      // outside the range.
      if (ui::ListingPause(s_, ui::kListingPausedMessage) == ui::ListingAction::kStop) {
        stopped = true;
        break;
      }
      LedgerEntryRecord entry;
      data::DecodeRecord<LedgerEntryRecord>(scan.Bytes(), &entry);
      // A date past the range does not end the scan: later records are still tested, so the result
      // does not depend on the entries being in date order.
      if (!ListsLedgerEntry(entry, fromKey_, toKey_)) continue;
      if (!Entry(entry)) stopped = true;
    }
    // Checked before the summary, so a scan that ended on an error ends the program instead of
    // showing a total with entries left out.
    RequireLedgerOk(scan.status(), "read the ledger entries");
  }
  if (!stopped && Room(2)) {
    const std::string summary = SummaryLine(account_, totalCents_);
    ui::WriteAt(s_, row_ + 1, 1, summary, s_.state.Attribute());
    if (writer_ && writer_->KeepTogether(2) && writer_->Blank()) writer_->Line(summary);
  }
  if (writer_) {
    writer_->Finish().IgnoreError();
    ui::ClearPromptLine(s_);
    return;
  }
  ui::ClearPromptLine(s_);
  if (!stopped) ui::AskContinue(s_, kContinueMessage);
}

void ShowRangeDate(data::Session& s, int row, const char* label, const std::string& date) {
  ui::WriteAt(s, row, 10, label + ui::ToOperatorFormat(s.state.profile, date), s.state.Attribute());
}

enum class Step { kFrom, kTo, kPaper };

}  // namespace

void ListLedger(data::Session& s) {
  if (!StartLedgerFunction(s, "5")) return;
  for (;;) {
    s.platform.screen.Clear(s.state.Attribute());
    ui::WriteAt(s, 1, 1, kListingTitle, s.state.Attribute());
    LedgerAccount account;
    if (AskLedgerCode(s, LedgerCaller::kOther, &account) != LedgerCodeAnswer::kOpened) return;
    ui::WriteAt(s, 3, 10, "ACCOUNT: " + account.code, s.state.Attribute());

    std::string from, to;
    Step step = Step::kFrom;
    bool again = false;
    while (!again) {
      if (step == Step::kFrom) {
        ui::DateAnswer answer = ui::AskDate(s, "1  Enter STARTING DATE ");
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          // Going back from the first date leaves the inner loop, and the outer one starts over
          // with a cleared screen and a fresh account.
          again = true;
          continue;
        }
        from = answer.date;
        ShowRangeDate(s, 4, "FROM:    ", from);
        step = Step::kTo;
      } else if (step == Step::kTo) {
        ui::DateAnswer answer = ui::AskDate(s, "2  Enter ENDING DATE ");
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          step = Step::kFrom;
          continue;
        }
        to = answer.date;
        ShowRangeDate(s, 5, "TO:      ", to);
        step = Step::kPaper;
      } else {
        ui::KeyAnswer paper = ui::AskKey(s, kPaperPrintoutPrompt, "", /*noMenuPrefix=*/true);
        if (paper.EscPressed) return;
        if (paper.PreviousStepRequested) {
          step = Step::kTo;
          continue;
        }
        std::unique_ptr<ui::ReportWriter> writer;
        if (paper.key == "Y") {
          ui::ReportWriter::Options options;
          options.heading = [&account](ui::ReportWriter& w) { PrintedHeading(w, account); };
          options.interruptedMessage = ui::kListingPausedMessage;
          writer = std::make_unique<ui::ReportWriter>(s, options);
          ui::PrintAnswer ready = writer->Start();
          if (ready.EscPressed) return;
          if (ready.PreviousStepRequested) continue;  // the paper question again
        }
        // A starting date later than the ending date matches no entry, so the listing then shows
        // just the summary with a total of 0.
        Listing listing(s, account, data::DateKey(from), data::DateKey(to), writer.get());
        listing.Run();
        return;
      }
    }
  }
}

}  // namespace kestrel::ledger

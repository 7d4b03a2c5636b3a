/*
 * Runs the journals pass in two ways: as a dialogue with the operator, and as an unattended print
 * of the same reports. Both build one JournalPassRun for a date range, prepare it, list the
 * journals, then the ledger disbursements, and hand the same run to the cash flow, budget and
 * productivity reports, so the totals gathered early are there for the later ones. The dialogue is
 * a chain of small state machines in which an answer goes forward, steps back or ends the pass.
 * Page headings are callbacks that read the run and the title when called, so both must outlive
 * the writers.
 */
#include "reports/journal_pass.h"

#include <memory>
#include <optional>

#include "data/date_key.h"
#include "data/money.h"
#include "data/text.h"
#include "ledger/chart.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_open.h"
#include "reports/journal_statements.h"
#include "ui/account_prompt.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;
using ui::PrintRow;

using data::kMainMenuStep;
constexpr char kTotalAmount[] = "$$########,.##";

// For steps the interactive pass cannot do without: a failure ends in Fatal with "cannot " + what
// + the status text, so `what` must read as a verb phrase, such as "open the chart of accounts".
void RequireOk(const Status& st, const char* what) {
  if (!st.ok()) platform::Fatal(std::string("cannot ") + what + ": " + st.ToString());
}

// The heading keeps a pointer to the title and a reference to the run, but its own copy of the
// heads. One writer can therefore serve several journals: the caller changes the string and later
// headings show the new title.
ui::ReportWriter::Options ListingOptions(data::Session& s, const JournalPassRun& run,
                                         const std::string* title, std::string heads) {
  ui::ReportWriter::Options options;
  options.heading = [&s, &run, title, heads](ui::ReportWriter& w) {
    PrintRangeHeading(s, w, *title, run.FromDate(), run.ToDate(), heads);
  };
  // The listing shows on the screen too; it tests the keyboard itself.
  options.testsKeyboard = false;
  return options;
}

// The disbursement journal's page heading: the range heading, with the ending date and the
// page number once more on the line after the dates.
ui::ReportWriter::Options DisbursementOptions(data::Session& s, const JournalPassRun& run) {
  ui::ReportWriter::Options options;
  options.heading = [&s, &run](ui::ReportWriter& w) {
    w.CompanyHeading();
    w.Blank();
    w.Line(PrintRow().CentredOn(41, "DISBURSEMENT JOURNAL"));
    w.Blank();
    // Page column 0 keeps the page number off the date lines; it goes on the line built below.
    PrintRangeLines(s, w, run.FromDate(), run.ToDate(), 0);
    w.Line(PrintRow()
               .At(37, ui::ToOperatorFormat(s.state.profile, run.ToDate()))
               .At(70, "PAGE " + std::to_string(w.Page())));
    w.Blank();
    w.Line(DisbursementHeads());
    w.Blank();
  };
  options.testsKeyboard = false;
  return options;
}

// Takes cents, the unit the run adds up in, and converts to dollars just for the amount picture.
std::string DisbursementTotalLine(int64_t cents) {
  return PrintRow()
      .At(25, "DISBURSEMENT TOTAL")
      .Amount(66, kTotalAmount, data::DollarsOf(cents))
      .Text();
}

// The pass with the operator: the state of the questions between the reports.
class Dialogue {
 public:
  explicit Dialogue(data::Session& s) : s_(s), screen_(s) {}
  void Run();

 private:
  bool AskRange();
  bool Journals();
  // The two summary questions of one journal; false for Esc (or a stopped summary).
  bool Summaries(Journal journal);
  // What a question leads to: the following step, the step before it, or the end of the whole
  // pass. Disbursements also returns kBack to be called again for another code.
  enum class Next { kGoOn, kBack, kEnd };
  Next Summary(Journal journal, bool byItem);
  Next Disbursements(bool first);
  Next Statement(const char* question, bool alwaysPrinted,
                 const std::function<std::unique_ptr<ui::ReportWriter>()>& make,
                 const std::function<bool(ui::ReportWriter&)>& print);
  void EndJournalPaper();

  data::Session& s_;
  ListingScreen screen_;
  // The heading callbacks of both writers refer to *run_ and title_. Members are destroyed in
  // reverse order, so the writers must stay declared after these two.
  std::unique_ptr<JournalPassRun> run_;
  PaperMode mode_ = PaperMode::kNone;
  std::string title_;
  std::unique_ptr<ui::ReportWriter> paper_;
  std::unique_ptr<ui::ReportWriter> disbursementPaper_;
  // Set once the first ledger account has opened. It decides which prompt is shown, whether the
  // heading is still to be made and whether a blank answer brings a total line.
  bool disbursementsListed_ = false;
};

// Asks for the range, the paper and the print mode as steps that can be walked backwards. On true,
// run_ is set, and paper_ and mode_ agree: no writer goes with kNone, a started writer with
// kDetail or kSummary.
bool Dialogue::AskRange() {
  enum class Step { kFrom, kTo, kPaper, kMode, kDone } step = Step::kFrom;
  std::string from, to;
  while (step != Step::kDone) {
    switch (step) {
      case Step::kFrom: {
        ui::DateAnswer a =
            ui::AskDate(s_, "1  Enter STARTING DATE for report ", s_.state.JournalStartDate);
        // No question comes before this one, so anything but an entered date leaves the pass.
        if (!a.Entered()) return false;
        from = a.date;
        step = Step::kTo;
        break;
      }
      case Step::kTo: {
        ui::DateAnswer a =
            ui::AskDate(s_, "2  Enter ENDING DATE for report ", s_.state.JournalEndDate);
        if (a.EscPressed) return false;
        if (a.PreviousStepRequested) {
          step = Step::kFrom;
          break;
        }
        to = a.date;
        // Both dates are saved together once the ending date is answered; Esc or a step back at
        // that question skips the saving.
        s_.state.JournalStartDate = from;
        s_.state.JournalEndDate = to;
        // Stepping back and answering again builds a new run. No writer can still refer to the old
        // one, because the way back leads through the paper step, which drops paper_ first.
        run_ = std::make_unique<JournalPassRun>(s_, from, to);
        step = Step::kPaper;
        break;
      }
      case Step::kPaper: {
        // Drops what an earlier visit left, so that stepping back from the mode question and then
        // declining paper leaves neither a writer nor a mode behind.
        paper_.reset();
        mode_ = PaperMode::kNone;
        ui::KeyAnswer a = ui::AskKey(s_, kJournalPaperPrompt, "", /*noMenuPrefix=*/true);
        if (a.EscPressed) return false;
        if (a.PreviousStepRequested) {
          step = Step::kTo;
          break;
        }
        if (a.key != "Y") {
          step = Step::kDone;
          break;
        }
        paper_ = std::make_unique<ui::ReportWriter>(
            s_, ListingOptions(s_, *run_, &title_, JournalHeads()));
        ui::PrintAnswer ready = paper_->Start();
        if (ready.EscPressed) return false;
        step = ready.PreviousStepRequested ? Step::kPaper : Step::kMode;
        break;
      }
      case Step::kMode: {
        ui::KeyAnswer a = ui::AskKey(s_, kDetailOrSummaryPrompt, "", /*noMenuPrefix=*/true);
        if (a.EscPressed) return false;
        if (a.PreviousStepRequested) {
          step = Step::kPaper;
          break;
        }
        // Any key other than "D" that gets this far means summary.
        mode_ = a.key == "D" ? PaperMode::kDetail : PaperMode::kSummary;
        step = Step::kDone;
        break;
      }
      case Step::kDone:
        break;
    }
  }
  return true;
}

// Finishes the writer but keeps it: Disbursements still tests paper_ to learn whether the operator
// wanted paper. A print error does not stop the dialogue.
void Dialogue::EndJournalPaper() {
  if (paper_) paper_->Finish().IgnoreError();
}

// Shows one summary on the screen, and on paper if asked. The journal must be the one listed last,
// since the run's summaries are of that one. kBack returns to the question that offered the
// summary; a stopped listing gives kEnd.
Dialogue::Next Dialogue::Summary(Journal journal, bool byItem) {
  for (;;) {
    ui::KeyAnswer paper = ledger::AskYesNo(s_, kSummaryPaperPrompt);
    if (paper.EscPressed) return Next::kEnd;
    if (paper.PreviousStepRequested) return Next::kBack;
    std::unique_ptr<ui::ReportWriter> writer;
    const std::string heads = byItem ? ItemSummaryHeads() : AccountSummaryHeads();
    if (paper.key == "Y") {
      // The summary has its own heading: the journal's page, if one is open, ends first.
      if (paper_) paper_->NewPage();
      writer = std::make_unique<ui::ReportWriter>(s_, ListingOptions(s_, *run_, &title_, heads));
      ui::PrintAnswer ready = writer->Start();
      if (ready.EscPressed) return Next::kEnd;
      // Stepping back from the printer start asks the paper question again; the unused writer goes
      // with this turn of the loop.
      if (ready.PreviousStepRequested) continue;
    }
    const bool done = byItem ? run_->ItemSummary(journal, &screen_, writer.get())
                             : run_->AccountSummary(journal, &screen_, writer.get());
    if (writer) writer->Finish().IgnoreError();
    if (!done) return Next::kEnd;
    // Without paper, wait for a key so the summary can be read before the next question replaces
    // it.
    if (!writer) ui::AskContinue(s_, ui::kAnyKeyMessage);
    return Next::kGoOn;
  }
}

// Offers the item summary, then the account summary. Stepping back, here or inside Summary,
// repeats the same question and does not return to the previous summary.
bool Dialogue::Summaries(Journal journal) {
  for (bool byItem : {true, false}) {
    for (;;) {
      ui::KeyAnswer a = ledger::AskYesNo(s_, byItem ? kItemSummaryPrompt : kAccountSummaryPrompt);
      if (a.EscPressed) return false;
      if (a.PreviousStepRequested) continue;
      if (a.key != "Y") break;
      const Next next = Summary(journal, byItem);
      if (next == Next::kEnd) return false;
      if (next == Next::kGoOn) break;
    }
  }
  return true;
}

bool Dialogue::Journals() {
  for (Journal journal : kJournals) {
    // Must be set before the listing starts, because the page heading reads title_ through its
    // pointer.
    title_ = std::string(JournalName(journal)) + " JOURNAL";
    switch (run_->ListJournal(journal, &screen_, paper_.get(), mode_)) {
      case JournalPassRun::Outcome::kStopped:
        return false;
      case JournalPassRun::Outcome::kEmpty:
        // Nothing was shown for an empty journal, so there is no pause and no summary question;
        // the loop moves to the next journal.
        continue;
      case JournalPassRun::Outcome::kListed:
        break;
    }
    if (!paper_) ui::AskContinue(s_, ui::kAnyKeyMessage);
    if (!Summaries(journal)) return false;
  }
  return true;
}

// Handles one answer to the ledger code question. A blank answer closes the disbursement journal
// and gives kGoOn. A refused code, an account that does not open, Esc or a stopped listing gives
// kEnd, which ends the pass without the later reports.
Dialogue::Next Dialogue::Disbursements(bool first) {
  ui::LineRequest request;
  request.prompt = first ? kFirstLedgerPrompt : kNextLedgerPrompt;
  request.offersListBox = true;
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Next::kEnd;
  if (answer.PreviousStepRequested) return Next::kBack;
  std::string code = data::Trim(answer.text);
  // Typed text wins; the list box choice counts only when the typed text is blank.
  if (code.empty() && answer.ListChoice) code = data::Trim(answer.ListChoiceText);
  if (code.empty()) {
    if (disbursementsListed_) {
      const std::string total = DisbursementTotalLine(run_->DisbursementTotal());
      screen_.Add(total);
      screen_.Draw();
      if (disbursementPaper_) {
        disbursementPaper_->Line(total);
        disbursementPaper_->Finish().IgnoreError();
      }
    }
    return Next::kGoOn;
  }
  if (!ledger::LedgerCodeOf(code)) {
    s_.platform.screen.Beep();
    ui::AskContinue(s_, kJournalCodeRefused);
    return Next::kEnd;
  }
  ledger::LedgerAccount account;
  if (ledger::OpenLedgerAccount(s_, code, ledger::LedgerCaller::kPosting, &account) !=
      ledger::LedgerOpen::kOpened)
    return Next::kEnd;
  // The screen heading and the writer wait for the first account that opens, so a pass without one
  // starts no disbursement page.
  if (!disbursementsListed_) {
    disbursementsListed_ = true;
    screen_.Begin("DISBURSEMENT JOURNAL", DisbursementHeads());
    if (paper_) {
      disbursementPaper_ = std::make_unique<ui::ReportWriter>(s_, DisbursementOptions(s_, *run_));
      disbursementPaper_->Start();
    }
  }
  int64_t total = 0;
  const bool listed =
      run_->ListDisbursements(account, &screen_, disbursementPaper_.get(), mode_, &total);
  ledger::CloseLedgerAccount(account);
  return listed ? Next::kBack : Next::kEnd;  // kBack: ask for the next code
}

// Runs one closing report. With alwaysPrinted the question is skipped and the report goes straight
// to the printer start. `make` is called on every turn, so a retry after stepping back gets a new
// writer.
Dialogue::Next Dialogue::Statement(const char* question, bool alwaysPrinted,
                                   const std::function<std::unique_ptr<ui::ReportWriter>()>& make,
                                   const std::function<bool(ui::ReportWriter&)>& print) {
  for (;;) {
    if (!alwaysPrinted) {
      ui::KeyAnswer a = ledger::AskYesNo(s_, question);
      if (a.EscPressed) return Next::kEnd;
      if (a.PreviousStepRequested) return Next::kBack;
      if (a.key != "Y") return Next::kGoOn;
    }
    std::unique_ptr<ui::ReportWriter> writer = make();
    ui::PrintAnswer ready = writer->Start();
    if (ready.EscPressed) return Next::kEnd;
    if (ready.PreviousStepRequested) {
      // With no question of its own to return to, an always-printed report hands the step back to
      // the caller; otherwise the loop asks its question again.
      if (alwaysPrinted) return Next::kBack;
      continue;
    }
    ui::ShowPromptLine(s_, kJournalListingMessage);
    const bool done = print(*writer);
    writer->Finish().IgnoreError();
    return done ? Next::kGoOn : Next::kEnd;
  }
}

// Order matters: AskRange creates run_, Prepare must come before the first journal, and the
// journals and disbursements fill the totals before the closing reports receive the run.
void Dialogue::Run() {
  if (!AskRange()) return;
  RequireOk(run_->Prepare(), "read the account headers and items");
  const bool printed = paper_ != nullptr;
  // Esc or a stopped listing still finishes the journal paper before leaving.
  if (!Journals()) return EndJournalPaper();
  EndJournalPaper();

  enum class Step { kFirstLedger, kNextLedger, kCashFlow, kBudget, kProductivity, kDone };
  Step step = Step::kFirstLedger;
  while (step != Step::kDone) {
    Next next = Next::kGoOn;
    switch (step) {
      case Step::kFirstLedger:
      case Step::kNextLedger:
        next = Disbursements(step == Step::kFirstLedger && !disbursementsListed_);
        if (next == Next::kEnd) {
          if (disbursementPaper_) disbursementPaper_->Finish().IgnoreError();
          return;
        }
        step = next == Next::kGoOn ? Step::kCashFlow : Step::kNextLedger;
        // kBack has two meanings here. After a listed account the next code is asked for; if the
        // operator stepped back with nothing listed yet, the first prompt is repeated.
        if (next == Next::kBack && !disbursementsListed_) step = Step::kFirstLedger;
        break;
      case Step::kCashFlow:
        next = Statement(
            kCashFlowPrompt, printed,
            [&] {
              return std::make_unique<ui::ReportWriter>(
                  s_, StatementOptions(s_, *run_, "CASH FLOW STATEMENT", 32));
            },
            [&](ui::ReportWriter& w) { return PrintCashFlow(s_, *run_, w); });
        step = next == Next::kGoOn   ? Step::kBudget
               : next == Next::kBack ? Step::kNextLedger
                                     : Step::kDone;
        break;
      case Step::kBudget:
        next = Statement(
            kBudgetPrompt, false,
            [&] {
              return std::make_unique<ui::ReportWriter>(
                  s_, StatementOptions(s_, *run_, "BUDGET REPORT", 34, BudgetHeads()));
            },
            [&](ui::ReportWriter& w) { return PrintBudgetReport(s_, *run_, w); });
        step = next == Next::kGoOn   ? Step::kProductivity
               : next == Next::kBack ? Step::kCashFlow
                                     : Step::kDone;
        break;
      case Step::kProductivity:
        // The result is not needed: this is the last report, and the pass ends whatever the
        // answer.
        Statement(
            kProductivityPrompt, false,
            [&] { return std::make_unique<ui::ReportWriter>(s_, ProductivityOptions(s_, *run_)); },
            [&](ui::ReportWriter& w) { return PrintProductivity(s_, *run_, w); });
        step = Step::kDone;
        break;
      case Step::kDone:
        break;
    }
  }
}

}  // namespace

// Entry point with the operator. If the company files do not open it returns at once; a chart that
// cannot be opened is fatal. The prompt line is cleared however the dialogue ends.
void JournalPass(data::Session& s) {
  s.state.StepCode = kMainMenuStep;
  if (!ledger::OpenCompanyFilesForStep(s)) return;
  RequireOk(ledger::OpenChart(s), "open the chart of accounts");
  ui::InstallLookupHooks();
  Dialogue(s).Run();
  ui::ClearPromptLine(s);
}

// The same reports without questions, with errors returned to the caller instead of being fatal or
// ignored. It opens the chart but not the company files, which Prepare needs open already.
Status PrintJournalPass(data::Session& s, const std::string& fromDate, const std::string& toDate,
                        PaperMode mode, const std::vector<std::string>& ledgerCodes) {
  Status st = ledger::OpenChart(s);
  if (!st.ok()) return st;
  JournalPassRun run(s, fromDate, toDate);
  st = run.Prepare();
  if (!st.ok()) return st;
  ListingScreen screen(s);
  // Declared outside the block so that it outlives the writer whose heading points to it.
  std::string title;
  {
    ui::ReportWriter paper(s, ListingOptions(s, run, &title, JournalHeads()));
    paper.Start();
    for (Journal journal : kJournals) {
      title = std::string(JournalName(journal)) + " JOURNAL";
      // A stopped journal ends the whole print, and the status returned is that of finishing the
      // paper, so Ok does not mean that every report was printed.
      if (run.ListJournal(journal, &screen, &paper, mode) == JournalPassRun::Outcome::kStopped)
        return paper.Finish();
    }
    st = paper.Finish();
    if (!st.ok()) return st;
  }
  if (!ledgerCodes.empty()) {
    ui::ReportWriter paper(s, DisbursementOptions(s, run));
    paper.Start();
    screen.Begin("DISBURSEMENT JOURNAL", DisbursementHeads());
    for (const std::string& code : ledgerCodes) {
      ledger::LedgerAccount account;
      // A code that fails to open ends the print with its status, before the total line and the
      // closing reports.
      st = ledger::OpenLedgerFiles(s, code, &account);
      if (!st.ok()) return st;
      int64_t total = 0;
      const bool listed = run.ListDisbursements(account, &screen, &paper, mode, &total);
      ledger::CloseLedgerAccount(account);
      // Stopping here ends just the ledger accounts: the total so far is printed and the closing
      // reports follow.
      if (!listed) break;
    }
    paper.Line(DisbursementTotalLine(run.DisbursementTotal()));
    st = paper.Finish();
    if (!st.ok()) return st;
  }
  struct Report {
    ui::ReportWriter::Options options;
    std::function<bool(ui::ReportWriter&)> print;
  };
  const Report reports[] = {
      {StatementOptions(s, run, "CASH FLOW STATEMENT", 32),
       [&](ui::ReportWriter& w) { return PrintCashFlow(s, run, w); }},
      {StatementOptions(s, run, "BUDGET REPORT", 34, BudgetHeads()),
       [&](ui::ReportWriter& w) { return PrintBudgetReport(s, run, w); }},
      {ProductivityOptions(s, run),
       [&](ui::ReportWriter& w) { return PrintProductivity(s, run, w); }},
  };
  for (const Report& r : reports) {
    ui::ReportWriter::Options options = r.options;
    // The options are copied because the table is const; the copy turns off the writer's own
    // keyboard test for the unattended print.
    options.testsKeyboard = false;
    ui::ReportWriter w(s, options);
    w.Start();
    // The result is dropped, so a report that breaks off is still finished and the next one
    // follows; only a failed Finish ends the loop early.
    r.print(w);
    st = w.Finish();
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

}  // namespace kestrel::reports

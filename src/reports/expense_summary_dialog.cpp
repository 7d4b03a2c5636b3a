// The criteria screen of the expense and deposit summary and the run of the report it asks
// for (expense_summary.h).
#include <memory>

#include "data/text.h"
#include "ledger/chart.h"
#include "ledger/ledger_open.h"
#include "reports/expense_summary.h"
#include "reports/journal_listing.h"
#include "ui/account_prompt.h"
#include "ui/date_entry.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;

constexpr char kCriteriaTitle[] = "9.2 - EXPENSE / DEPOSIT SUMMARY REPORT";
constexpr char kCriteriaHelp1[] =
    "To format EXPENSE / DEPOSIT SUMMARY REPORT enter the requested values.";
constexpr char kCriteriaHelp2[] = "To include all entries in a particular category press C/R key.";

// The order matters: Run moves through the four list questions by adding or subtracting one, so
// kTo must stay directly before kPayees and kExport directly after kMemos.
enum class Step {
  kLedger,
  kFrom,
  kTo,
  kPayees,
  kCodes,
  kReferences,
  kMemos,
  kExport,
  kPaper,
  kRun,
  kQuit
};

// Only kDone changes the criterion, and it may leave it empty; kBack and kEsc keep the values it
// had before the question.
enum class ListAnswer { kDone, kBack, kEsc };

// Asks the questions one step at a time and then runs the report. It works directly on the
// criteria in the session state, so accepted answers remain there as defaults for the next report
// even when this one is abandoned. Cleanup rests on the destructor, which is why Run can return
// from the middle of its loop.
class Dialogue {
 public:
  explicit Dialogue(data::Session& s) : s_(s), c_(s.state.ExpenseSummary) {}
  ~Dialogue() {
    ledger::CloseLedgerAccount(account_);
    DropCreatedExport();
  }
  void Run();

 private:
  Step AskLedger();
  // One list criterion, asked value by value; `take` checks and keeps an answer (false: beep
  // and ask that value again).
  ListAnswer AskValues(const std::string& prompt, const std::string& after, bool listBox,
                       std::vector<std::string>* values,
                       const std::function<bool(const ui::LineResult&, std::string*)>& take);
  Step AskExport();
  Step AskPaper();
  void Report();
  void DropCreatedExport();

  data::Session& s_;
  data::ExpenseSummaryCriteria& c_;
  ledger::LedgerAccount account_;
  std::string exportName_;
  // The export file did not exist and was made (empty) at the question: it is taken away
  // again unless the report fills it.
  bool exportCreated_ = false;
  std::unique_ptr<ui::ReportWriter> paper_;
  SummaryPaper mode_ = SummaryPaper::kNone;
};

// A file the operator named that could not be made or written: beeps and says why on the
// prompt line until a key is pressed, so that nobody takes it for done.
void ReportFileFailure(data::Session& s, const std::string& what, const Status& st) {
  // The tail has 11 characters, so the message is cut to 68 and the whole stays within 79 with the
  // key request still visible.
  std::string text = what + st.message();
  const std::string tail = "  Press C/R";
  if (text.size() > 79 - tail.size()) text.resize(79 - tail.size());
  s.platform.screen.Beep();
  ui::AskContinue(s, text + tail);
}

void ShowCriteriaScreen(data::Session& s) {
  s.platform.screen.Clear(s.state.Attribute());
  ui::WriteAt(s, 20, 1, kCriteriaTitle, s.state.Attribute());
  ui::WriteAt(s, 22, 1, kCriteriaHelp1, s.state.Attribute());
  ui::WriteAt(s, 23, 1, kCriteriaHelp2, s.state.Attribute());
}

Step Dialogue::AskLedger() {
  // The defaults are tried in order: the account of the last report, then profile elements 15 and
  // 14. With all three blank, C/R only beeps and the question comes again.
  std::string fallback = c_.LedgerCode;
  if (fallback.empty()) fallback = data::Trim(s_.state.profile[15]);
  if (fallback.empty()) fallback = data::Trim(s_.state.profile[14]);
  for (;;) {
    ui::LineRequest request;
    request.prompt = "1  Enter LEDGER ACCOUNT CODE  F6=LB";
    if (!fallback.empty()) request.prompt += "  C/R=" + fallback;
    request.offersListBox = true;
    request.maxLength = ledger::kLedgerCodeLength;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed || answer.PreviousStepRequested) return Step::kQuit;
    // A line chosen in the list box is the answer, whatever was typed before it opened.
    std::string code = answer.ListChoice ? data::Trim(answer.ListChoiceText) : answer.text;
    if (code.empty()) code = fallback;
    if (code.empty()) {
      s_.platform.screen.Beep();
      continue;
    }
    switch (ledger::OpenLedgerAccount(s_, code, ledger::LedgerCaller::kPosting, &account_)) {
      case ledger::LedgerOpen::kOpened:
        // The code is stored only once the account is open, and as the account gives it rather
        // than as typed; a refused code leaves the former default in place.
        c_.LedgerCode = account_.code;
        return Step::kFrom;
      case ledger::LedgerOpen::kRefused:
        ShowCriteriaScreen(s_);
        continue;
      case ledger::LedgerOpen::kEnded:
        return Step::kQuit;
    }
  }
}

ListAnswer Dialogue::AskValues(
    const std::string& prompt, const std::string& after, bool listBox,
    std::vector<std::string>* values,
    const std::function<bool(const ui::LineResult&, std::string*)>& take) {
  // Answers collect here and replace `*values` only when the list ends, so going back keeps the
  // old list whole. With old values A, B and C, keeping A and erasing B leaves just A; C is not
  // offered. A tenth value ends the list without another question.
  std::vector<std::string> given;
  while (given.size() < static_cast<size_t>(kMostSummaryValues)) {
    const size_t n = given.size();
    ui::LineRequest request;
    request.prompt = prompt + std::to_string(n + 1) + after;
    request.offersListBox = listBox;
    request.maxLength = 30;
    // The values of the last report are offered again: C/R keeps one, erasing it ends the list.
    if (n < values->size()) request.initial = (*values)[n];
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return ListAnswer::kEsc;
    if (answer.PreviousStepRequested) return ListAnswer::kBack;
    if (answer.text.empty() && !answer.ListChoice) break;
    std::string value;
    // A refused answer does not lengthen `given`, so the same number is asked again with the same
    // old value offered.
    if (!take(answer, &value)) {
      s_.platform.screen.Beep();
      continue;
    }
    given.push_back(value);
  }
  *values = given;
  return ListAnswer::kDone;
}

Step Dialogue::AskExport() {
  for (;;) {
    ui::LineRequest request;
    request.prompt = kSummaryExportPrompt;
    request.maxLength = 30;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Step::kQuit;
    if (answer.PreviousStepRequested) return Step::kMemos;
    // The file made for an earlier answer must go before the name is cleared, because
    // DropCreatedExport deletes by exportName_. Stepping back to the memos returns above, so the
    // earlier name and file last until this question is answered again.
    DropCreatedExport();
    exportName_.clear();
    if (answer.text.empty()) return Step::kPaper;
    if (answer.text.find('.') != std::string::npos) {
      s_.platform.screen.Beep();
      continue;
    }
    // The name is made now, so that a name that cannot be written is found while the
    // operator can still give another; an existing file stays as it is until the report has
    // its lines and replaces it whole.
    if (!s_.platform.files.Exists(answer.text)) {
      Status st = s_.platform.files.WriteLines(answer.text, {});
      if (!st.ok()) {
        ReportFileFailure(s_, "NOT CREATED: ", st);
        continue;
      }
      // Set only when the file did not exist before, so that DropCreatedExport leaves a file the
      // operator already had alone.
      exportCreated_ = true;
    }
    exportName_ = answer.text;
    return Step::kPaper;
  }
}

Step Dialogue::AskPaper() {
  paper_.reset();
  mode_ = SummaryPaper::kNone;
  for (;;) {
    ui::KeyAnswer a = ui::AskKey(s_, kExpenseSummaryPaperPrompt, "", /*noMenuPrefix=*/true);
    if (a.EscPressed) return Step::kQuit;
    if (a.PreviousStepRequested) return Step::kExport;
    if (a.key != "Y") return Step::kRun;
    ui::KeyAnswer m = ui::AskKey(s_, kExpenseSummaryModePrompt, "DT");
    if (m.EscPressed) return Step::kQuit;
    if (m.PreviousStepRequested) continue;
    // The writer fixes the criteria lines of its heading when it is built. That works here because
    // the paper question comes last, after all criteria are settled.
    paper_ = std::make_unique<ui::ReportWriter>(s_, SummaryPaperOptions(s_, c_));
    ui::PrintAnswer ready = paper_->Start();
    if (ready.EscPressed) return Step::kQuit;
    if (ready.PreviousStepRequested) {
      paper_.reset();
      continue;
    }
    // The mode is set only after the printer start was accepted, so a return to the paper question
    // finds kNone and no writer.
    mode_ = m.key == "D" ? SummaryPaper::kDetail : SummaryPaper::kTotals;
    return Step::kRun;
  }
}

void Dialogue::DropCreatedExport() {
  if (exportCreated_) s_.platform.files.Delete(exportName_).IgnoreError();
  exportCreated_ = false;
}

void Dialogue::Report() {
  std::vector<std::string> exportLines;
  const bool done = ListExpenseSummary(s_, account_, c_, paper_.get(), mode_,
                                       exportName_.empty() ? nullptr : &exportLines);
  // The paper is finished before `done` is tested, so that a stopped listing ends its print too.
  Status printed = paper_ ? paper_->Finish() : Status::Ok();
  if (!done) return;
  if (!exportName_.empty()) {
    Status st = s_.platform.files.WriteLines(exportName_, exportLines);
    if (st.ok()) {
      // From here on the file is the operator's: with the flag still set, the destructor would
      // delete the finished export. After a failed write it stays set, so a file made at the
      // question is removed. A listing without matches still counts as written and leaves an empty
      // file.
      exportCreated_ = false;
    } else {
      ReportFileFailure(s_, "NOT WRITTEN: ", st);
    }
  }
  if (paper_)
    ui::ReportPrintFailure(s_, printed);
  else
    ui::AskContinue(s_, ui::kAnyKeyMessage);
}

void Dialogue::Run() {
  ShowCriteriaScreen(s_);
  // Entries are matched in upper case, so payees and memos are kept that way. No test for an empty
  // text is needed, as AskValues ends the list on one before calling this.
  auto upper = [](const ui::LineResult& a, std::string* value) {
    *value = data::Upper(a.text);
    return true;
  };
  Step step = Step::kLedger;
  while (step != Step::kRun && step != Step::kQuit) {
    switch (step) {
      case Step::kLedger:
        step = AskLedger();
        break;
      case Step::kFrom: {
        ui::DateAnswer a = ui::AskDate(s_, "2  Enter STARTING DATE for report ", c_.StartDate);
        if (a.EscPressed) return;
        // AskLedger opens into account_ again, so the current account is closed before going back
        // to it.
        if (a.PreviousStepRequested) ledger::CloseLedgerAccount(account_);
        step = a.PreviousStepRequested ? Step::kLedger : Step::kTo;
        if (a.Entered()) c_.StartDate = a.date;
        break;
      }
      case Step::kTo: {
        ui::DateAnswer a = ui::AskDate(s_, "3  Enter ENDING DATE for report ", c_.EndDate);
        if (a.EscPressed) return;
        step = a.PreviousStepRequested ? Step::kFrom : Step::kPayees;
        if (a.Entered()) c_.EndDate = a.date;
        break;
      }
      case Step::kPayees:
      case Step::kCodes:
      case Step::kReferences:
      case Step::kMemos: {
        ListAnswer a = ListAnswer::kDone;
        if (step == Step::kPayees) {
          a = AskValues("4  Enter PAYEE/DESCRIPTI0N #", "", false, &c_.Payees, upper);
        } else if (step == Step::kCodes) {
          // AskValues works on texts, so the codes are converted for it and written back only on
          // kDone; stepping back leaves the stored codes as they were.
          std::vector<std::string> codes;
          for (int code : c_.ExpenseCodes) codes.push_back(std::to_string(code));
          a = AskValues("5  Enter EXPENSE ACCOUNT code #", "  (0-999)  F6=LB", true, &codes,
                        [](const ui::LineResult& r, std::string* value) {
                          const std::string text =
                              r.ListChoice ? std::to_string(*r.ListChoice) : r.text;
                          // One to three digits are assured before stoi, so it can neither throw
                          // nor overflow, and the conversion turns "047" into "47". A number
                          // chosen in the list box passes the same test.
                          if (text.empty() || text.size() > 3) return false;
                          for (char ch : text)
                            if (!data::IsDigit(ch)) return false;
                          *value = std::to_string(std::stoi(text));
                          return true;
                        });
          if (a == ListAnswer::kDone) {
            c_.ExpenseCodes.clear();
            for (const std::string& code : codes) c_.ExpenseCodes.push_back(std::stoi(code));
          }
        } else if (step == Step::kReferences) {
          // A typed "A12-47" is kept as "47", while "A12-" yields nothing and is asked again. A
          // number chosen in the list box is taken as it is.
          a = AskValues("6  Enter REFERENCE ACCOUNT #", "  F6=LB", true, &c_.References,
                        [](const ui::LineResult& r, std::string* value) {
                          *value = r.ListChoice ? std::to_string(*r.ListChoice)
                                                : ReferenceValueOf(data::Upper(r.text));
                          return !value->empty();
                        });
        } else {
          a = AskValues("7  Enter MEMO #", "", false, &c_.Memos, upper);
        }
        if (a == ListAnswer::kEsc) return;
        const int back = a == ListAnswer::kBack ? -1 : 1;
        step = static_cast<Step>(static_cast<int>(step) + back);
        break;
      }
      case Step::kExport:
        step = AskExport();
        break;
      case Step::kPaper:
        step = AskPaper();
        break;
      case Step::kRun:
      case Step::kQuit:
        break;
    }
  }
  if (step == Step::kRun) Report();
}

}  // namespace

void ExpenseDepositSummary(data::Session& s) {
  s.state.StepCode = data::kMainMenuStep;
  if (!ledger::OpenCompanyFilesForStep(s)) return;
  // The chart has to be open before the dialogue runs, because the report headings read the
  // description of a single expense code from it.
  ledger::RequireLedgerOk(ledger::OpenChart(s), "open the chart of accounts");
  ui::InstallLookupHooks();
  // The Dialogue is a temporary, so its destructor has closed the account and removed an unused
  // export file before the prompt line is cleared.
  Dialogue(s).Run();
  ui::ClearPromptLine(s);
}

}  // namespace kestrel::reports

/*
 * Lets the operator enter time records one screen row at a time and post their value and hours to
 * the account headers. It works as a step machine: each question stores its answer in the entry
 * under way and returns the step to go to next, so Esc, F10 and skipped questions are all just
 * different return values. The record is written after the description, before the posting
 * questions, while the headers change only after the final confirmation. Answers worth repeating
 * are kept outside the entry and offered for the next one.
 */
#include "timeclock/post_time_entries.h"

#include <optional>
#include <string>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "data/text.h"
#include "ledger/ledger_open.h"
#include "timeclock/time_entries.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::timeclock {
namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstRow = 5;
constexpr int kLastRow = 21;
constexpr int kRatesRow = 23;

// The columns must match the heading line and the field widths: the description's dash stands in
// column 50 and its 30 characters fill 51 to 80, the last column of the row.
constexpr int kDateColumn = 1;
constexpr int kEmployeeColumn = 10;
constexpr int kAccountColumn = 20;
constexpr int kJobColumn = 29;
constexpr int kStartColumn = 34;
constexpr int kEndColumn = 41;
constexpr int kLevelColumn = 49;
constexpr int kDescriptionColumn = 50;
constexpr int kDescriptionWidth = 30;

constexpr char kRatePicture[] = "$$#########,.##";
constexpr char kLevels[] = "ABCD";

std::string RecordNumberText(double n) { return ui::FormatPicture("#####", n); }

// One object lives for one run of the screen. The `last...` members outlast an entry, while
// StartEntry resets those of the entry under way.
class TimeEntryPosting {
 public:
  explicit TimeEntryPosting(data::Session& s) : s_(s) {}
  void Run();

 private:
  enum class Step {
    kDate,
    kEmployee,
    kAccount,
    kJob,
    kStart,
    kEnd,
    kRate,
    kDescription,
    kClientQuestion,
    kEmployeeQuestion,
    kConfirm,
    kNewEntry,
    kDone,
  };

  uint8_t Attr() const { return s_.state.Attribute(); }
  void Put(int row, int col, const std::string& text) { ui::WriteAt(s_, row, col, text, Attr()); }
  void ClearRow() { s_.platform.screen.ClearRows(row_, row_, Attr()); }

  Step AskDate();
  Step AskEmployee();
  Step AskAccount();
  Step AskJob();
  Step AskTime(bool start);
  Step AskRate();
  Step AskDescription();
  Step AskPostToClient();
  Step AskPostToEmployee();
  Step Confirm();
  void StartEntry();
  void ShowRates();

  data::Session& s_;
  int row_ = kFirstRow;

  // Offered again from one entry to the next.
  std::string lastDate_;
  int64_t lastEmployee_ = 0;
  // Optional, because 0 is a valid job number and must be told apart from no earlier job.
  std::optional<double> lastJob_;
  std::string lastLevel_;
  std::string lastDescription_;

  // The entry under way.
  TimeRecord record_;
  int64_t recordNumber_ = 0;  // 0 until the record is written
  // The start as HHMM, kept because the ending time is worked out against it.
  int start_ = 0;
  bool postToClient_ = false;
  bool postToEmployee_ = false;
};

// Only kDone ends the loop, and two questions return it: AskDate when no date is entered, and
// AskAccount when the operator leaves to add or update an account.
void TimeEntryPosting::Run() {
  s_.platform.screen.Clear(Attr());
  Put(kTitleRow, 1, kTimeEntriesTitle);
  Put(kHeadingRow, 3, kTimeEntriesHeading);
  StartEntry();
  Step step = Step::kDate;
  while (step != Step::kDone) {
    switch (step) {
      case Step::kDate:
        step = AskDate();
        break;
      case Step::kEmployee:
        step = AskEmployee();
        break;
      case Step::kAccount:
        step = AskAccount();
        break;
      case Step::kJob:
        step = AskJob();
        break;
      case Step::kStart:
        step = AskTime(true);
        break;
      case Step::kEnd:
        step = AskTime(false);
        break;
      case Step::kRate:
        step = AskRate();
        break;
      case Step::kDescription:
        step = AskDescription();
        break;
      case Step::kClientQuestion:
        step = AskPostToClient();
        break;
      case Step::kEmployeeQuestion:
        step = AskPostToEmployee();
        break;
      case Step::kConfirm:
        step = Confirm();
        break;
      case Step::kNewEntry:
        StartEntry();
        step = Step::kDate;
        break;
      case Step::kDone:
        break;
    }
  }
}

// A new entry on the current row: the row is cleared and nothing of it is written yet.
void TimeEntryPosting::StartEntry() {
  // A record number of 0 makes the next write add a record instead of rewriting the previous
  // entry's. `row_` is not touched, so an abandoned entry's row is used again.
  record_ = TimeRecord{};
  recordNumber_ = 0;
  start_ = 0;
  postToClient_ = postToEmployee_ = false;
  ClearRow();
}

TimeEntryPosting::Step TimeEntryPosting::AskDate() {
  ui::DateRequest request;
  request.prompt = "1  Enter WORK DATE ";
  request.defaultDate = lastDate_;
  request.after = " Esc=Posting completed";
  request.field = ui::FieldPosition{row_, kDateColumn, 8};
  ui::DateAnswer answer = ui::AskDate(s_, request);
  if (!answer.Entered()) return Step::kDone;
  lastDate_ = answer.date;
  SetWorkDate(&record_, answer.date);
  Put(row_, kDateColumn, ui::ToOperatorFormat(s_.state.profile, answer.date));
  return Step::kEmployee;
}

TimeEntryPosting::Step TimeEntryPosting::AskEmployee() {
  ui::AccountRequest request;
  request.prompt = "2  Enter EMPLOYEE NAME/NUMBER  F6=LB";
  request.defaultRecord = lastEmployee_;
  request.noneAllowed = true;
  // Kind "1" is the very kind AskAccount insists on, so a receivable account cannot be entered as
  // the employee. With no employee chosen, the record number is not above 0 and AskPostToEmployee
  // skips its question.
  request.refusedKind = "1";
  request.field = ui::FieldPosition{row_, kEmployeeColumn, 9};
  ui::AccountAnswer answer = ui::AskAccount(s_, request);
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kDate;
  record_.TimeEmployeeRecord = answer.record;
  lastEmployee_ = answer.record;
  Put(row_, kEmployeeColumn, data::Padded(RecordNumberText(answer.record), 9));
  return Step::kAccount;
}

TimeEntryPosting::Step TimeEntryPosting::AskAccount() {
  ui::AccountRequest request;
  request.prompt = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";
  request.field = ui::FieldPosition{row_, kAccountColumn, 9};
  ui::AccountAnswer answer = ui::AskAccount(s_, request);
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kEmployee;
  if (answer.AddUpdateRequested) {
    // The return step is stored so that the work can come back here through
    // ResumePostingTimeEntries. That starts a new object, so the entry under way and the
    // remembered answers are not carried over.
    s_.state.ReturnStepCode = kResumeTimeEntriesStep;
    s_.state.StepCode = data::kAddUpdateReceivableStep;
    return Step::kDone;
  }
  data::HeaderRecord header;
  accounts::RequireOk(accounts::ReadHeader(s_, answer.record, &header), "read the account");
  data::LookupRecord lookup;
  // A failed read is not reported by itself: the kind test below decides on whatever `lookup` then
  // holds, and an account not shown to be of kind "1" is refused.
  if (header.HdrLookupRecord > 0)
    accounts::ReadLookupRecord(s_, header.HdrLookupRecord, &lookup).IgnoreError();
  if (data::Trim(lookup.LkpKind) != "1") {
    s_.platform.screen.Beep();
    ui::AskContinue(s_, accounts::AccountNumberText(lookup.LkpAccountId, answer.record) +
                            kNotReceivableMessage);
    return Step::kNewEntry;
  }
  record_.TimeAccountRecord = answer.record;
  Put(row_, kAccountColumn, data::Padded(RecordNumberText(answer.record), 9));
  return Step::kJob;
}

TimeEntryPosting::Step TimeEntryPosting::AskJob() {
  ui::LineRequest request;
  request.prompt = "3  Enter JOB NUMBER  (0-99999)";
  if (lastJob_) request.prompt += " C/R=" + data::Trim(ui::PlainNumber(*lastJob_));
  request.maxLength = 5;
  request.field = ui::FieldPosition{row_, kJobColumn, 5};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kAccount;
  // An empty answer takes the last job number, or 0 when there is none yet; that 0 is then
  // remembered and offered like a typed one.
  double job = lastJob_.value_or(0);
  if (!answer.text.empty()) job = data::ParseNumber(answer.text);
  lastJob_ = job;
  record_.TimeJobNumber = job;
  Put(row_, kJobColumn, RecordNumberText(job));
  return Step::kStart;
}

// Serves both times, since they differ only in prompt, column and neighbouring steps. An entry
// that TimeOfDay cannot read beeps and is asked again.
TimeEntryPosting::Step TimeEntryPosting::AskTime(bool start) {
  ui::LineRequest request;
  request.prompt = start ? "4  Enter STARTING TIME  C/R=present time  (HHMM)"
                         : "5  Enter ENDING TIME  (HHMM)  C/R=Present time";
  request.maxLength = 5;
  const int column = start ? kStartColumn : kEndColumn;
  request.field = ui::FieldPosition{row_, column, 6};
  for (;;) {
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Step::kNewEntry;
    if (answer.PreviousStepRequested) return start ? Step::kJob : Step::kStart;
    std::optional<int> hhmm = TimeOfDay(answer.text, s_.platform.clock.Now());
    if (!hhmm) {
      s_.platform.screen.Beep();
      continue;
    }
    int value = *hhmm;
    if (start) {
      start_ = value;
      SetStart(&record_, value);
    } else {
      // The end is settled relative to `start_`, so the start has to be known first. Going back to
      // change the start leads through this question again, so no end worked out from the old
      // start is kept.
      value = EndAfterStart(start_, value);
      SetEnd(&record_, value);
    }
    Put(row_, column, TimeOfDayText(value));
    return start ? Step::kEnd : Step::kRate;
  }
}

void TimeEntryPosting::ShowRates() {
  s_.platform.screen.ClearRows(kRatesRow, kRatesRow + 1, Attr());
  Put(kRatesRow, 1, "HOURLY RATES:   LEVEL A");
  // The rate picture is 15 characters wide, hence the step of 15: the rates begin in columns 9,
  // 24, 39 and 54. Level A's label is already part of the heading text at column 17, so the loop
  // writes labels only from B on.
  for (int i = 0; i < 4; ++i) {
    const std::string level(1, kLevels[i]);
    if (i > 0) Put(kRatesRow, 17 + 15 * i, "LEVEL " + level);
    Put(kRatesRow + 1, 9 + 15 * i, ui::FormatPicture(kRatePicture, HourlyRate(s_, level)));
  }
}

TimeEntryPosting::Step TimeEntryPosting::AskRate() {
  // Every way out goes through here, so the two rate rows do not stay on the screen under the
  // later questions.
  auto leave = [this](Step next) {
    s_.platform.screen.ClearRows(kRatesRow, kRatesRow + 1, Attr());
    return next;
  };
  for (;;) {
    ShowRates();
    ui::KeyAnswer key = ui::AskKey(s_, "2.8.6  Select HOURLY RATE  [A-D]", kLevels, true);
    if (key.EscPressed) return leave(Step::kNewEntry);
    if (key.PreviousStepRequested) return leave(Step::kEnd);
    // Enter alone repeats the last level; on the first entry there is none, so it beeps and asks
    // again.
    std::string level = key.key.empty() ? lastLevel_ : key.key;
    if (level.empty()) {
      s_.platform.screen.Beep();
      continue;
    }
    // A rate of 0 counts as not set yet and is asked for on the spot, then stored for the level,
    // so later entries find it. F10 goes back to choosing a level; an answer without an amount
    // goes on with the rate still at 0.
    if (HourlyRate(s_, level) == 0) {
      ui::LineRequest request;
      request.prompt = "7  Enter HOURLY RATE for Level " + level + "    $";
      request.AmountField = true;
      ui::LineResult answer = ui::AskLine(s_, request);
      if (answer.EscPressed) return leave(Step::kNewEntry);
      if (answer.PreviousStepRequested) continue;
      if (answer.amount) {
        accounts::RequireOk(SetHourlyRate(s_, level, *answer.amount), "write the hourly rate");
      }
    }
    lastLevel_ = level;
    record_.TimeRateLevel = level;
    Put(row_, kLevelColumn, level);
    return leave(Step::kDescription);
  }
}

// An empty answer repeats the last description, so a remembered text can be replaced but not
// blanked by pressing Enter.
TimeEntryPosting::Step TimeEntryPosting::AskDescription() {
  ui::LineRequest request;
  request.prompt = "8  Enter JOB DESCRIPTION or REMARKS";
  request.maxLength = kDescriptionWidth;
  request.field = ui::FieldPosition{row_, kDescriptionColumn + 1, kDescriptionWidth};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kRate;
  if (!answer.text.empty()) lastDescription_ = answer.text;
  record_.TimeDescription = lastDescription_;
  Put(row_, kDescriptionColumn, "-" + data::Padded(record_.TimeDescription, kDescriptionWidth));
  // The record is kept whatever the questions after it bring; coming back here with F10
  // rewrites the same record rather than adding a second one.
  accounts::RequireOk(WriteTimeRecord(s_, record_, &recordNumber_), "write the time record");
  return Step::kClientQuestion;
}

TimeEntryPosting::Step TimeEntryPosting::AskPostToClient() {
  if (record_.TimeAccountRecord <= 0) return Step::kEmployeeQuestion;
  ui::KeyAnswer answer = ledger::AskYesNo(
      s_, s_.state.MenuGroup +
              ".8.9  Post to UNBILLED TIME field in receivable account header?  [Y/N]");
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kDescription;
  postToClient_ = answer.key == "Y";
  return Step::kEmployeeQuestion;
}

TimeEntryPosting::Step TimeEntryPosting::AskPostToEmployee() {
  // Cleared before the test below: the operator may have answered Y, gone back with F10 and then
  // chosen no employee, and the skipped question would otherwise leave the old Y standing.
  postToEmployee_ = false;
  if (record_.TimeEmployeeRecord <= 0) return Step::kConfirm;
  ui::KeyAnswer answer = ledger::AskYesNo(
      s_,
      s_.state.MenuGroup + ".8.10  Post to UNPAID HOURS field in employee account header?  [Y/N]");
  if (answer.EscPressed) return Step::kNewEntry;
  if (answer.PreviousStepRequested) return Step::kClientQuestion;
  postToEmployee_ = answer.key == "Y";
  return Step::kConfirm;
}

// The only place where the headers are changed. N or Esc drops the posting but not the time
// record, which AskDescription has already written.
TimeEntryPosting::Step TimeEntryPosting::Confirm() {
  ui::KeyAnswer answer = ledger::AskYesNo(s_, "Is information CORRECT? [Y/N]");
  if (answer.EscPressed || answer.key == "N") return Step::kNewEntry;
  // Goes back to the last question really asked. Without an employee, AskPostToEmployee would
  // return straight to this step and F10 would seem to do nothing.
  if (answer.PreviousStepRequested)
    return record_.TimeEmployeeRecord > 0 ? Step::kEmployeeQuestion : Step::kClientQuestion;
  // The side the operator declined keeps the initial values of TimePosting, so a single call
  // covers client, employee, both or neither.
  TimePosting posting;
  if (postToClient_) {
    posting.client = record_.TimeAccountRecord;
    posting.amount = EntryValue(s_, record_);
  }
  if (postToEmployee_) {
    posting.employee = record_.TimeEmployeeRecord;
    posting.hours = HoursOf(record_);
  }
  accounts::RequireOk(PostTimeToHeaders(s_, posting), "post the time to the accounts");
  // Only a confirmed entry moves on to the next row. Rows 5 to 21 hold 17 entries; after the last
  // one the block is cleared and filling starts again at the top.
  if (row_ >= kLastRow) {
    s_.platform.screen.ClearRows(kFirstRow, kLastRow, Attr());
    row_ = kFirstRow;
  } else {
    ++row_;
  }
  return Step::kNewEntry;
}

void Start(data::Session& s) {
  if (!accounts::OpenAccountFiles(s)) return;
  // Set before Run, not after it, because AskAccount may put the add/update step here and that
  // choice has to survive the return.
  s.state.StepCode = 0;
  accounts::RequireOk(OpenTimeFile(s), "open the time record file");
  TimeEntryPosting(s).Run();
}

}  // namespace

void PostTimeEntries(data::Session& s) { Start(s); }

void ResumePostingTimeEntries(data::Session& s) {
  // Coming back from another step, the colours of the menu group are set before Start draws the
  // screen, since each write takes its attribute from the session state.
  ui::SetGroupColours(s, s.state.MenuGroup);
  Start(s);
}

}  // namespace kestrel::timeclock

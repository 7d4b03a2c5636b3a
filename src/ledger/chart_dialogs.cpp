/*
 * Runs the operator's side of the chart: editing one account, printing the list, and asking for an
 * income or expense code during postings. The editor and the listing open the company files and
 * the chart first, and reach the records through the chart functions. The code prompt opens no
 * company files itself; it checks each answer against the chart, repeats until one is accepted or
 * the operator leaves, and hands the code back as text. WholeCode decides for both the editor and
 * the code prompt what counts as a typed number.
 */
#include "ledger/chart_dialogs.h"

#include <cstdint>
#include <optional>

#include "data/codec.h"
#include "data/text.h"
#include "ledger/chart.h"
#include "ledger/ledger_open.h"
#include "ui/account_prompt.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

constexpr int kCodeColumn = 50;
constexpr int kCodeDisplayWidth = 30;

// A code typed as a whole number (digits only); nothing for any other text.
std::optional<int64_t> WholeCode(const std::string& text) {
  // Nine digits fit easily in 64 bits, so the conversion below can't overflow or throw. Signs,
  // blanks and decimal points fail the digit test: "-3" and "1.5" give nothing.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(text);
}

// " 5" for code 5, as the prompts show a code.
std::string CodeText(int64_t code) { return data::FormatNumber(code); }

// Step 1 of 1.8: the code to edit, or nothing for Esc/F10.
std::optional<int64_t> AskCodeToEdit(data::Session& s) {
  for (;;) {
    s.platform.screen.Clear(s.state.Attribute());
    ui::LineRequest request;
    request.prompt = "1  Enter EXPENSE ACCOUNT code to be edited  [1-999]  F6=LB";
    request.offersListBox = true;
    request.maxLength = 3;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed || answer.PreviousStepRequested) return std::nullopt;
    std::optional<int64_t> code;
    // Typed text wins over a list choice; the choice counts only when the field is empty.
    if (answer.text.empty() && answer.ListChoice) {
      code = *answer.ListChoice;
    } else {
      code = WholeCode(answer.text);
    }
    // Code 0 is refused here, because it has no record to edit.
    if (code && *code >= 1 && *code <= kHighestChartCode) return code;
    s.platform.screen.Beep();
  }
}

// Pages of the chart listing: the heading takes five lines but the page is counted from 10.
constexpr int kChartHeadingAllowance = 5;

}  // namespace

void EditChartAccount(data::Session& s) {
  if (!OpenCompanyFilesForStep(s)) return;
  s.state.StepCode = 0;
  ui::InstallLookupHooks();
  RequireLedgerOk(OpenChart(s), "open the chart of accounts");

  std::optional<int64_t> chosen = AskCodeToEdit(s);
  if (!chosen) return;
  const int64_t code = *chosen;
  // The code stays fixed from here on; going back from the budget prompt returns to the
  // description, not to the choice of code.
  for (;;) {
    ui::LineRequest description;
    description.prompt = "2  Enter expense" + CodeText(code) + " DESCRIPTION  F6=LB";
    description.offersListBox = true;
    description.maxLength = 30;
    ui::LineResult answer = ui::AskLine(s, description);
    if (answer.EscPressed || answer.PreviousStepRequested) return;
    // Growth waits until the description is answered, so leaving that prompt by Esc or F10 doesn't
    // lengthen the chart. An empty answer still grows it.
    if (code > ChartSize(s)) RequireLedgerOk(GrowChart(s, code), "extend the chart of accounts");
    data::LedgerAccountRecord record;
    // Reading the whole record first keeps the stored budget when only the description changes.
    RequireLedgerOk(ReadChartAccount(s, code, &record), "read the chart of accounts");
    if (!answer.text.empty()) {
      // Typing "0" blanks the description, which makes the code undefined for IsDefinedCode; an
      // empty answer leaves the description as it was.
      record.LedDescription = answer.text == "0" ? "" : answer.text;
      RequireLedgerOk(WriteChartAccount(s, code, record), "write the chart of accounts");
    }

    for (;;) {
      ui::LineRequest budget;
      budget.prompt = "3  Enter BUDGET AMOUNT for expense account " + CodeText(code) + "   $";
      budget.AmountField = true;
      ui::LineResult amount = ui::AskLine(s, budget);
      if (amount.EscPressed) return;
      // The description is already written by now, so stepping back doesn't undo it.
      if (amount.PreviousStepRequested) break;
      if (amount.text.empty()) return;
      // Text that doesn't yield an amount is refused and asked again; an empty answer has already
      // ended the dialogue with the budget unchanged.
      if (!amount.amount) {
        s.platform.screen.Beep();
        continue;
      }
      record.LedBudget = *amount.amount;
      RequireLedgerOk(WriteChartAccount(s, code, record), "write the chart of accounts");
      return;
    }
  }
}

void PrintChart(data::Session& s) {
  if (!OpenCompanyFilesForStep(s)) return;
  s.state.StepCode = 0;
  RequireLedgerOk(OpenChart(s), "open the chart of accounts");

  ui::ReportWriter::Options options;
  options.pageFull = ui::DefaultPageFull(s.state.profile) - kChartHeadingAllowance;
  options.heading = [](ui::ReportWriter& w) {
    w.Blank();
    w.Line(ui::PrintRow()
               .At(23, "CHART OF INCOME AND EXPENSE ACCOUNTS")
               .At(70, "PAGE " + std::to_string(w.Page())));
    w.Blank();
    w.Line(ui::PrintRow().At(8, "CODE   DESCRIPTION"));
    w.Blank();
  };
  ui::ReportWriter writer(s, options);
  if (!writer.Start().Go()) return;
  for (int64_t code = 1; code <= ChartSize(s); ++code) {
    data::LedgerAccountRecord record;
    RequireLedgerOk(ReadChartAccount(s, code, &record), "read the chart of accounts");
    // Codes without a description are left out, so the printed numbers may have gaps.
    if (data::Trim(record.LedDescription).empty()) continue;
    ui::PrintRow row;
    // The seven leading blanks put the digits in columns 8 to 10, under the CODE heading; the
    // description at 15 lines up with its own heading.
    row.At(1, ui::FormatPicture("       ###", static_cast<double>(code)))
        .At(15, record.LedDescription);
    // A refused line ends the listing early, but Finish below still runs to close the report.
    if (!writer.Line(row)) break;
  }
  writer.Finish().IgnoreError();
}

CodeAnswer EnterIncomeExpenseCode(data::Session& s, const CodeRequest& request) {
  ui::InstallLookupHooks();
  const bool checkbook =
      request.posting == CodePosting::kCheck || request.posting == CodePosting::kCharge;
  std::string fallback;
  if (request.posting == CodePosting::kCheck) {
    std::string payee = data::Trim(request.payeeCode);
    // A payee code of "***" is never offered as the default. With payee "***" and previous check
    // code "12", the prompt shows C/R=12; a payee code of "40" would show C/R=40 instead.
    fallback = payee != "***" ? payee : "";
    if (fallback.empty()) fallback = data::Trim(request.previousCheckCode);
  }
  const bool shown = checkbook && request.row > 0;

  for (;;) {
    ui::LineRequest line;
    line.prompt = request.posting == CodePosting::kReceivable
                      ? "4 Enter INCOME ACCOUNT code  F6=LB"
                      : "4 Enter EXPENSE ACCOUNT code  F6=LB";
    if (!fallback.empty()) line.prompt += " C/R=" + fallback;
    line.offersListBox = true;
    line.maxLength = 3;
    ui::LineResult answer = ui::AskLine(s, line);
    CodeAnswer result;
    if (answer.EscPressed || answer.PreviousStepRequested) {
      // The code stays empty on this path, just as it does for an accepted blank answer, so
      // callers must test the two flags before using it.
      result.EscPressed = answer.EscPressed;
      result.PreviousStepRequested = answer.PreviousStepRequested;
      return result;
    }

    // Order of preference: typed text, then the list choice, then the default. The default goes
    // through the same check below as typed text.
    std::string code = data::Trim(answer.text);
    if (code.empty() && answer.ListChoice) code = std::to_string(*answer.ListChoice);
    if (code.empty()) code = fallback;

    // Empty at this point means that there was no default either, and posting without a code is
    // allowed.
    bool accepted = code.empty();
    if (!accepted) {
      // Letters or fractions would leave a code that no chart record answers to.
      std::optional<int64_t> value = WholeCode(code);
      // Code 0 passes without a chart look-up, while 1 to 999 need a description in the chart. So
      // 0 is accepted, and 45 only if it is defined.
      accepted = value && *value >= 0 && *value <= kHighestChartCode &&
                 (*value == 0 || IsDefinedCode(s, *value));
    }
    if (!accepted) {
      s.platform.screen.Beep();
      if (request.row > 0)
        ui::WriteAt(s, request.row, kCodeColumn, std::string(kCodeDisplayWidth, ' '),
                    s.state.Attribute());
      continue;
    }
    if (shown) {
      // Reading the optional directly is sound here, since a code that isn't empty got past the
      // check only with a whole number.
      std::string display = code.empty()
                                ? std::string(3, ' ')
                                : ui::FormatPicture("###", static_cast<double>(*WholeCode(code)));
      ui::WriteAt(s, request.row, kCodeColumn, display, s.state.Attribute());
    }
    // Remembered only for receivables and only after acceptance; a blank answer is stored too and
    // replaces the earlier code.
    if (request.posting == CodePosting::kReceivable) s.state.LastIncomeCode = code;
    result.code = code;
    return result;
  }
}

}  // namespace kestrel::ledger

// The chart of income and expense accounts with the operator: editing one code (menu 1.8),
// printing the chart (menu 9.4), and the income/expense code question of the checkbook and
// account postings.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::ledger {

// Menu 1.8: "1  Enter EXPENSE ACCOUNT code to be edited  [1-999]  F6=LB", then the code's
// description ("0" blanks it; the chart grows to the code) and its budget.
void EditChartAccount(data::Session& s);

// Menu 9.4: the chart listing, every defined code with its description.
void PrintChart(data::Session& s);

// The posting that asks for the code.
enum class CodePosting {
  kReceivable,  // an account posting of a receivable: "INCOME ACCOUNT"; remembered
  kPayable,     // an account posting of a payable or employee
  kCheck,       // menu 1.1: defaults from the payee or the previous check
  kCharge,      // menu 1.3
};

struct CodeRequest {
  CodePosting posting = CodePosting::kPayable;
  // The row of the entry: the checkbook shows the code at column 50 there. 0 = not shown.
  int row = 0;
  // 1.1: the payee's expense account code (HdrLedgerCode) when the payee is a payable.
  std::string payeeCode;
  // 1.1: the code accepted at the previous check since the function was started.
  std::string previousCheckCode;
};

struct CodeAnswer {
  std::string code;  // as typed (digits; "0" for no code) or blank
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  bool Entered() const { return !EscPressed && !PreviousStepRequested; }
};

// "4 Enter INCOME ACCOUNT code  F6=LB" (receivables) or "4 Enter EXPENSE ACCOUNT code  F6=LB",
// with " C/R=" and the default in a check posting that has one. An empty answer takes the
// list-box choice, else the default, else stays blank. The answer must be a whole number
// 0-999; code 0 (or blank) stands for no code or a check spread over several accounts; any
// other code must be defined in the chart, else the code's columns are cleared and the
// question repeats with a beep. A receivable's accepted code becomes the remembered income
// code.
CodeAnswer EnterIncomeExpenseCode(data::Session& s, const CodeRequest& request);

}  // namespace kestrel::ledger

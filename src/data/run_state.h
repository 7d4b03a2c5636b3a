// RunState: the state shared by every function for the whole run — the next step, where the
// company's files live, the company profile, the menu choice, the screen colours, the record
// counts of the open files and the values functions remember between steps.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::data {

// Company profile: elements 0-80; element 0 is the business name, filled in at load.
using Profile = std::array<std::string, 81>;

// Record counts of the open company files, kept while the files are open and raised by the
// functions that append records.
struct RecordCounts {
  int64_t AccountHeaderCount = 0;  // ACCTHDR
  int64_t LookupCount = 0;         // LOOKUP
  int64_t MessageCount = 1;        // NMESSAG, at least 1
  int64_t DescriptionCount = 1;    // ADEMESS, at least 1
  int64_t LedgerAccountCount = 0;  // EXPACC2
  int64_t BalanceLineCount = 0;    // BALSHT
  int64_t ItemCount = 0;           // PR1 or PR2
  int64_t EntryCountInUse = 1;     // ACCOUNT record 1, at least 1
  int64_t InvoiceCount = 1;        // INVOIC1 / INVOIC2 records, at least 1
  double InvLastNumber = 0;        // the last invoice number (invoice file record 1)
};

// The step code of the main menu: a function that is done sets it and returns. (The other step
// codes of the dispatcher are in menu/step_codes.h.)
inline constexpr int kMainMenuStep = 0;

// Step codes of the account add/update dialogue (2.3, 3.3, 6.3) for a function whose F9 hands
// over to it (set ReturnStepCode to the re-entry code, StepCode to one of these, and return;
// the dialogue comes back with ReturnAccount = the account added or updated, 0 for none).
// kAddUpdateAccountStep works on the kind of the current menu group (receivables outside
// groups 2, 3 and 6); the others name the kind.
inline constexpr int kAddUpdateAccountStep = 2030;
inline constexpr int kAddUpdateReceivableStep = 2031;
inline constexpr int kAddUpdatePayableStep = 2032;
inline constexpr int kAddUpdateEmployeeStep = 2033;

// The expense and deposit summary's criteria (9.2), kept for the run so that the next report
// offers them again. Texts are held upper-cased; a list without values matches every entry.
struct ExpenseSummaryCriteria {
  std::string LedgerCode{};  // empty: none given yet in this run
  std::string StartDate{};   // "MM-DD-YY"; empty: today
  std::string EndDate{};
  std::vector<std::string> Payees{};      // the payee/description holds one of them
  std::vector<int> ExpenseCodes{};        // 0-999; the entry's code is one of them
  std::vector<std::string> References{};  // the part after "-" of an account number
  std::vector<std::string> Memos{};       // the memo holds one of them
};

struct RunState {
  int StepCode = 0;
  std::string DataPrefix;
  std::string CompanySuffix = ".001";
  std::string HelpPrefix;
  Profile profile{};
  std::string MenuGroup = "0";
  std::string MenuItem = "0";
  int UserForeground = 7;
  int UserBackground = 0;
  bool SystemStarted = false;
  bool InUseMessageShown = false;
  // A message for the prompt line that came up while no screen was drawn (an interrupted update
  // put right at start): the main menu shows it on row 25 when it next appears, once.
  std::string PromptNote;
  // The printer readiness question has been answered in this run.
  bool PrinterReady = false;
  // Characters a printed line holds before the printer carries on at the next line: 80, or
  // 132 while a wide report prints in condensed pitch.
  int PrinterWidth = 80;
  RecordCounts counts;

  // The account chosen last in the current group (header record; 0 = none). Cleared by the
  // dispatcher when the group changes.
  int64_t SelectedAccount = 0;
  std::string LastGroup;

  // A hand-over to another group's dialogue: where to come back to and what was chosen there.
  int ReturnStepCode = 0;
  int64_t ReturnAccount = 0;
  // What the function that handed over keeps in memory until its re-entry step takes it back
  // (the invoice being prepared while F9 adds a customer). Empty otherwise.
  std::any HeldWork;

  // The item last chosen in the pricelist and inventory functions (4.1, 4.4, 4.6): the item
  // prompt offers it as its C/R default for the rest of the run (raised to 20 when lower).
  int64_t CurrentItemNumber = 20;
  // The start item of the last pricelist display or search (4.2, 4.3) in this run: the phrase
  // search of the invoice lines starts there when it lies above 20. 0: none yet.
  int64_t PricelistStartItem = 0;

  // The ledger account code opened last in this run: the C/R default of the ledger code prompt.
  std::string LastLedgerCode;
  // The income code accepted last at a receivable posting.
  std::string LastIncomeCode;

  // Account postings (2.1 ... 6.2): the transaction date entered last ("MM-DD-YY"; empty:
  // today), the date prompt's default; and the hourly rate last set with the arrow keys.
  std::string LastPostingDate;
  double LastArrowRate = 0;

  // Customer and vendor lists and labels (9.6, 9.7): the starting account number last given,
  // the start question's default (0: none yet, the first account is offered).
  int64_t ListStartAccount = 0;

  // The journals pass (9.1): the date range given last in this run ("MM-DD-YY"; empty:
  // today), the defaults of its date questions.
  std::string JournalStartDate;
  std::string JournalEndDate;

  // Time reports (7.2-7.6): the starting and ending dates last given ("MM-DD-YY"; empty:
  // today), the date prompts' defaults.
  std::string TimeReportStartDate;
  std::string TimeReportEndDate;

  // The automatic bill run's restart state, kept for the run: 0 nothing pending; 1 a final
  // scan was stopped (the next new run scans again and adds to the bill work file); 2 a final
  // run's printing was stopped after BillRunRestartCount bills (the next new run prints on
  // from there without a scan).
  int BillRunRestartState = 0;
  int64_t BillRunRestartCount = 0;

  // Invoice preparation (5.1, 5.3): the invoice date last given (the next invoice's default;
  // empty: today) and the counts of invoice copies and packing slips last printed.
  std::string LastInvoiceDate;
  int InvoiceCopies = 1;
  int PackingSlips = 0;

  // The sales invoice report (5.2): the customer account last given (0: none yet).
  int64_t InvoiceReportAccount = 0;

  // The expense and deposit summary (9.2): the criteria of the last report in this run.
  ExpenseSummaryCriteria ExpenseSummary;

  // Today as the profile holds it (element 76).
  const std::string& Today() const { return profile[76]; }
  // Screen attribute of the current colours.
  uint8_t Attribute() const { return static_cast<uint8_t>(UserForeground + 16 * UserBackground); }
};

}  // namespace kestrel::data

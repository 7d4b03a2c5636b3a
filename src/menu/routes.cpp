// The routing tables. Add a row when a function is built:
//     {"2.3", &accounts::MaintainAccountHeaderStep},
// and, for the step codes of its return points (see step_codes.h),
//     {2001, &accounts::ResumeAfterAddAccount},
#include "menu/routes.h"

#include <string>
#include <vector>

#include "accounts/account_display.h"
#include "accounts/account_form.h"
#include "accounts/account_header_dialog.h"
#include "accounts/description_list.h"
#include "accounts/posting_dialogue.h"
#include "accounts/undo_dialogue.h"
#include "billing/aging.h"
#include "billing/bill_run.h"
#include "billing/regular_payables.h"
#include "inventory/inventory_list.h"
#include "inventory/items_ordered.h"
#include "inventory/pricelist_listing.h"
#include "inventory/pricelist_search.h"
#include "inventory/reorder_list.h"
#include "inventory/update_inventory.h"
#include "inventory/update_pricelist.h"
#include "invoicing/invoice_report.h"
#include "invoicing/prepare_invoice.h"
#include "ledger/chart_dialogs.h"
#include "ledger/check_dialogs.h"
#include "ledger/checkbook_posting.h"
#include "ledger/ledger_balance_edit.h"
#include "ledger/ledger_edit.h"
#include "ledger/ledger_listing.h"
#include "maintenance/file_maintenance.h"
#include "maintenance/history_dialogue.h"
#include "menu/leave.h"
#include "menu/step_codes.h"
#include "reports/account_lists.h"
#include "reports/balance_sheet.h"
#include "reports/expense_summary.h"
#include "reports/journal_pass.h"
#include "reports/sales_reports.h"
#include "setup/setup_dialog.h"
#include "timeclock/post_time_entries.h"
#include "timeclock/time_report.h"
#include "ui/print_manual.h"
#include "ui/reorganize_names.h"

namespace kestrel::menu {
namespace {

// Maps a choice, written as Choice::Key() writes it, to the function that carries it out. Several
// keys may share one function: 2.3, 3.3 and 6.3 all lead to MaintainAccountHeaderStep, and nothing
// in the row tells it which key was used. A key needs no line in the main menu's boxes: 6.1 and
// 7.1 to 7.6 have none. Groups 7, 8 and 9 have rows only with an item, so the bare group finds
// nothing. D and Q name Preparation::kNone; the other rows leave that field out.
const std::vector<ChoiceRoute> kChoiceRoutes = {
    {"1.1", &ledger::PostChecks},
    {"1.2", &ledger::PostDeposits},
    {"1.3", &ledger::PostCharges},
    {"1.4", &ledger::PostCredits},
    {"1.5", &ledger::ListLedger},
    {"1.6", &ledger::EditLedger},
    {"1.7", &ledger::SetLedgerBalance},
    {"1.8", &ledger::EditChartAccount},
    {"1.9", &ledger::PrintChecks},
    {"9.4", &ledger::PrintChart},
    {"2.3", &accounts::MaintainAccountHeaderStep},
    {"3.3", &accounts::MaintainAccountHeaderStep},
    {"6.3", &accounts::MaintainAccountHeaderStep},
    {"2.4", &accounts::ShowAccount},
    {"3.4", &accounts::ShowAccount},
    {"6.4", &accounts::ShowAccount},
    {"2.5", &accounts::PrintBillStep},
    {"3.5", &accounts::PrintBillStep},
    {"2.6", &billing::AgingReportStep},
    {"3.6", &billing::AgingReportStep},
    {"2.8", &billing::BillRun},
    {"3.8", &billing::PostRegularPayables},
    {"2.1", &accounts::PostAccountEntry},
    {"2.2", &accounts::PostAccountEntry},
    {"3.1", &accounts::PostAccountEntry},
    {"3.2", &accounts::PostAccountEntry},
    {"6.1", &accounts::PostAccountEntry},
    {"6.2", &accounts::PostAccountEntry},
    {"2.7", &accounts::UndoLastTransaction},
    {"3.7", &accounts::UndoLastTransaction},
    {"9.1", &reports::JournalPass},
    {"9.2", &reports::ExpenseDepositSummary},
    {"9.3", &accounts::ListTransactionDescriptions},
    {"9.5", &reports::SalesReports},
    {"9.6", &reports::CustomerListOrLabels},
    {"9.7", &reports::VendorListOrLabels},
    {"9.8", &reports::BalanceSheet},
    {"4.1", &inventory::UpdatePricelist},
    {"4.2", &inventory::ShowPricelist},
    {"4.3", &inventory::SearchPricelist},
    {"4.4", &inventory::UpdateInventory},
    {"4.5", &inventory::PrintInventoryList},
    {"4.6", &inventory::EnterItemsOrdered},
    {"4.7", &inventory::PrintReorderList},
    {"5.1", &invoicing::PrepareInvoice},
    {"5.2", &invoicing::InvoiceReport},
    {"5.3", &invoicing::PrintPickSheets},
    {"7.1", &timeclock::PostTimeEntries},
    {"7.2", &timeclock::TimeSummaryByClient},
    {"7.3", &timeclock::TimeSummaryByEmployee},
    {"7.4", &timeclock::TimeDetailByClient},
    {"7.5", &timeclock::TimeDetailByEmployee},
    {"7.6", &timeclock::TimeDetailOfAll},
    {"8.1", &ui::ReorganizeNameFile},
    {"8.2", &maintenance::MoveAccountEntriesStep},
    {"8.3", &maintenance::MoveLedgerEntriesStep},
    {"8.&", &maintenance::DeleteSalesHistoryStep},
    {"8.!", &maintenance::RepairChainsStep},
    {"8.$", &maintenance::ShortenItemFileStep},
    {"8.%", &maintenance::DeleteAllEntriesStep},
    {"D", &DosShell, Preparation::kNone},
    {"Q", &EndRun, Preparation::kNone},
    {"S", &setup::SetupDialog},
    {"P", &ui::PrintManual},
};

// Maps a step code to the function that takes the work up at that point. The codes are constants
// defined by different modules, so a new one must differ from all the others here: RouteStep stops
// at the first match and would never reach a second row with the same number. Two codes may share
// a function, as both setup codes do with SetupDialog, but the row itself does not tell that
// function which code was used.
const std::vector<StepRoute> kStepRoutes = {
    {ledger::kResumeChecksStep, &ledger::ResumePostingChecks},
    {ledger::kResumeDepositsStep, &ledger::ResumePostingDeposits},
    {data::kAddUpdateAccountStep, &accounts::AddUpdateAccountStep},
    {data::kAddUpdateReceivableStep, &accounts::AddUpdateReceivableStep},
    {data::kAddUpdatePayableStep, &accounts::AddUpdatePayableStep},
    {data::kAddUpdateEmployeeStep, &accounts::AddUpdateEmployeeStep},
    {accounts::kResumePostingStep, &accounts::ResumePostingStep},
    {inventory::kResumeReceiptVendorStep, &inventory::ResumeReceiptVendor},
    {inventory::kResumeNewestVendorStep, &inventory::ResumeNewestVendor},
    {inventory::kResumeIntermediateVendorStep, &inventory::ResumeIntermediateVendor},
    {inventory::kResumeOldestVendorStep, &inventory::ResumeOldestVendor},
    {invoicing::kResumeInvoiceStep, &invoicing::ResumeInvoice},
    {timeclock::kResumeTimeEntriesStep, &timeclock::ResumePostingTimeEntries},
    {timeclock::kResumeClientTimeReportStep, &timeclock::ResumeTimeDetailByClient},
    {kSetupFromStartStep, &setup::SetupDialog},
    {kSetupFirstQuestionStep, &setup::SetupDialog},
};

}  // namespace

// The span refers to the table and copies nothing. The vector is filled during static
// initialisation, so initialisers of globals in other files must not count on its rows being there
// yet.
std::span<const ChoiceRoute> ChoiceRoutes() { return kChoiceRoutes; }

// Borrows kStepRoutes on the same terms as ChoiceRoutes.
std::span<const StepRoute> StepRoutes() { return kStepRoutes; }

// Joins group and item as Choice::Key() does and looks for an exact match: "2" and "3" become
// "2.3", while "Q" without an item stays "Q". Case counts, so "s" does not find the row for "S".
// The result points into the table, so the caller must not delete it, and it is null when no row
// matches.
const ChoiceRoute* RouteChoice(std::string_view group, std::string_view item) {
  std::string key(group);
  if (!item.empty()) key += "." + std::string(item);
  // The loop variable has to stay a reference: with a copy, the returned address would dangle as
  // soon as the function ended.
  for (const ChoiceRoute& route : ChoiceRoutes())
    if (route.choice == key) return &route;
  return nullptr;
}

// Searches by number in the same way, and gives null for a code without a row, so the caller must
// test the result before using it.
const StepRoute* RouteStep(int code) {
  for (const StepRoute& route : StepRoutes())
    if (route.code == code) return &route;
  return nullptr;
}

}  // namespace kestrel::menu

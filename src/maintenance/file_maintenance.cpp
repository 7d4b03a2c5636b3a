/*
 * Puts the file operations that rewrite or delete company data behind keyed questions and shows
 * their course on the screen. The four Step functions feed one dispatcher, FileMaintenance, which
 * asks about the backup before anything else, then asks what the selection itself needs, and only
 * then starts the work. OfferRepairOfDamage reaches the same chain repair by another way, once a
 * check has found damage. A refused question simply returns, while the status of an operation goes
 * through accounts::RequireOk.
 */
#include "maintenance/file_maintenance.h"

#include <chrono>
#include <string>

#include "accounts/account_file.h"
#include "data/file_damage.h"
#include "inventory/item_file.h"
#include "maintenance/chain_repair.h"
#include "maintenance/file_maintenance_ops.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::maintenance {
namespace {

constexpr char kDeleteHistoryQuestion[] =
    "Deleting invoice and sales history files.  Are you sure? [Y/N]";
constexpr char kRepairMessage[] = "Accounting File maintenance in progress.  Stand by...";
constexpr char kHighestItemPrompt[] =
    "  Enter highest item number to be retained in pricelist file";
constexpr char kDeleteEntriesQuestion[] = "Delete all detail entries?  [Y/N]";
constexpr char kZeroBalancesQuestion[] = "Zero out all account balances?  [Y/N]";

// Any key but Y counts as no, which stops the work everywhere except at the zero-balances
// question, where it picks the milder form.
bool Yes(data::Session& s, const std::string& question) {
  return ui::AskKey(s, question, "", true).key == "Y";
}

// The count is kept current on the screen, and shown to the operator about ten times a
// second: drawing it at every record would cost more than the repair.
void ShowProgress(void* context, int pass, int64_t record) {
  // The context must be the session itself: RepairChainsNow passes &s, and RepairChains hands it
  // back untouched.
  auto& s = *static_cast<data::Session*>(context);
  const std::string text = std::to_string(record) + "      ";
  // The blanks wipe what a longer number left behind. Pass 1 counts up twice, first while reading
  // and again while relinking, so 7 may have to cover 1200.
  ui::WriteAt(s, pass == 1 ? 2 : 3, 1, text, s.state.Attribute());
  using SteadyClock = std::chrono::steady_clock;
  static SteadyClock::time_point shown{};
  const SteadyClock::time_point now = SteadyClock::now();
  // The number is already written when this returns, so a skipped Present loses nothing: the next
  // one shows the latest count.
  if (now - shown < std::chrono::milliseconds(100)) return;
  shown = now;
  s.platform.screen.Present();
}

void RepairChainsNow(data::Session& s) {
  s.platform.screen.Clear(s.state.Attribute());
  ui::WriteAt(s, 1, 1, kRepairMessage, s.state.Attribute());
  s.platform.screen.Present();
  ChainRepairResult result;
  accounts::RequireOk(RepairChains(s, &result, &ShowProgress, &s), "chain repair");
  // Rewritten links, headers or totals add no report line by themselves, so a repair that changed
  // records can still end here without asking for the printer.
  if (result.report.empty()) return;
  int pageLines = 0;
  if (!ui::PreparePrinter(s, pageLines).Go()) return;
  // The files are repaired whatever becomes of the report: a printer that fails is said on the
  // prompt line, and the run goes on.
  platform::Status printed;
  for (const std::string& line : result.report) {
    printed = ui::PrintLine(s, pageLines, line);
    if (!printed.ok()) break;
  }
  // The page is ended only when every line went out, but EndJob runs either way, so a failed line
  // still closes the job.
  if (printed.ok()) printed = ui::EndPage(s, pageLines);
  ui::ReportPrintFailure(s, platform::FirstFailure(printed, s.platform.printer.EndJob()));
}

void ShortenItemFileNow(data::Session& s) {
  ui::LineRequest request;
  request.prompt = kHighestItemPrompt;
  request.noMenuPrefix = true;
  request.maxLength = 8;
  request.field = ui::FieldPosition{1, 70, 8};
  const ui::LineResult answer = ui::AskLine(s, request);
  if (!answer.Entered()) return;
  // Only the digits count; an answer without any keeps the fewest items.
  int64_t highest = 0;
  // Other characters are skipped, so "1,250" gives 1250. Digits stop counting once the number
  // passes kLastItemNumber, which keeps it from overflowing; ShortenItemFile then limits it to the
  // records held.
  for (char c : answer.text)
    if (c >= '0' && c <= '9' && highest <= inventory::kLastItemNumber)
      highest = highest * 10 + (c - '0');
  accounts::RequireOk(ShortenItemFile(s, highest), "item file");
}

}  // namespace

void OfferRepairOfDamage(data::Session& s) {
  std::string damage;
  accounts::RequireOk(data::FindAccountDamage(s, &damage), "check the account files");
  if (damage.empty()) return;
  s.platform.screen.Beep();
  // The backup question comes only after a Y to the repair, and a no to either one falls through
  // to the note for the main menu.
  if (Yes(s, damage + kRepairNowQuestion) && ConfirmBackup(s)) {
    RepairChainsNow(s);
    s.platform.screen.Clear(s.state.Attribute());
    return;
  }
  s.platform.screen.Clear(s.state.Attribute());
  s.state.PromptNote = damage + kRepairLaterNote;
}

bool ConfirmBackup(data::Session& s) {
  s.platform.screen.Clear(s.state.Attribute());
  s.platform.screen.Beep();
  return Yes(s, kBackupQuestion);
}

void FileMaintenance(data::Session& s, char selection) {
  if (!ConfirmBackup(s)) return;
  switch (selection) {
    case '&':
      // No files are opened for this selection, since DeleteSalesHistory begins by closing them
      // all.
      if (Yes(s, kDeleteHistoryQuestion))
        accounts::RequireOk(DeleteSalesHistory(s), "invoice and sales history files");
      return;
    case '!':
      if (accounts::OpenAccountFiles(s)) RepairChainsNow(s);
      return;
    case '$':
      if (accounts::OpenAccountFiles(s)) ShortenItemFileNow(s);
      return;
    case '%': {
      if (!Yes(s, kDeleteEntriesQuestion)) return;
      // A no here does not cancel the deletion: the entries still go, and each account keeps its
      // balance as carried forward.
      const bool zero = Yes(s, kZeroBalancesQuestion);
      if (accounts::OpenAccountFiles(s))
        accounts::RequireOk(DeleteAllEntries(s, zero), "detail entries");
      return;
    }
    default:
      return;
  }
}

void DeleteSalesHistoryStep(data::Session& s) { FileMaintenance(s, '&'); }
void RepairChainsStep(data::Session& s) { FileMaintenance(s, '!'); }
void ShortenItemFileStep(data::Session& s) { FileMaintenance(s, '$'); }
void DeleteAllEntriesStep(data::Session& s) { FileMaintenance(s, '%'); }

}  // namespace kestrel::maintenance

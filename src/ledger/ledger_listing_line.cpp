/*
 * Builds the text of an entry and its memo, and puts ready lines on the screen. The two are kept
 * apart so that a listing can send the same line to paper as well. ShowLedgerLines reports the
 * rows it used, by which the caller advances.
 */
#include "ledger/ledger_listing_line.h"

#include "data/text.h"
#include "ledger/ledger_open.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

// The cuts in LedgerEntryLineText fit these columns: a payee of 30 fills 19 to 48 and a reference
// of 11 fills 55 to 65, each leaving a blank before the next field.
constexpr int kCheckColumn = 1;
constexpr int kDateColumn = 9;
constexpr int kMemoMarkColumn = 18;
constexpr int kPayeeColumn = 19;
constexpr int kCodeColumn = 50;
constexpr int kReferenceColumn = 55;
constexpr int kAmountColumn = 67;

}  // namespace

bool StartLedgerFunction(data::Session& s, const char* item) {
  s.state.MenuGroup = "1";
  s.state.MenuItem = item;
  ui::SetGroupColours(s, 1);
  if (!OpenCompanyFilesForStep(s)) return false;
  // Reset only once the files are open: after a give-up the step code keeps the value that
  // OpenCompanyFilesForStep tested.
  s.state.StepCode = 0;
  ui::InstallLookupHooks();
  return true;
}

std::string LedgerEntryLineText(const data::Session& s, const LedgerAccount& account,
                                const LedgerEntryRecord& entry) {
  ui::PrintRow row;
  if (account.IsChecking())
    row.At(kCheckColumn, data::RightAligned(data::Trim(entry.GlCheckNumber), 6));
  if (!IsBlankLedgerDate(entry.GlDate))
    row.At(kDateColumn, ui::ToOperatorFormat(s.state.profile, data::Trim(entry.GlDate)));
  row.At(kPayeeColumn, entry.GlPayee.substr(0, 30));
  row.At(kCodeColumn, data::RightAligned(data::Trim(entry.GlCode), 3));
  row.At(kReferenceColumn, entry.GlReference.substr(0, 11));
  double amount = entry.GlAmount == 0 ? 0 : entry.GlAmount;  // no "-0"
  // Both pictures are 14 characters long, with CR where the other has two blanks, so the decimal
  // points line up.
  row.At(kAmountColumn, amount < 0 ? ui::FormatPicture("$$#####,,.##CR", -amount)
                                   : ui::FormatPicture("$$#####,,.##  ", amount));
  return data::TrimRight(row.Text());
}

std::string LedgerMemoLineText(const std::string& memo) {
  if (data::Trim(memo).empty()) return "";
  return data::TrimRight(ui::PrintRow().At(kMemoMarkColumn, "*").At(kPayeeColumn, memo).Text());
}

std::string LedgerEntryMemo(LedgerAccount& account, const LedgerEntryRecord& entry) {
  std::string memo;
  if (entry.GlMemoRecord > 0)
    RequireLedgerOk(ReadLedgerMemo(account, entry.GlMemoRecord, &memo), "read the ledger memo");
  return memo;
}

bool AmountHasMoreThanTwoDecimals(const std::string& text) {
  size_t point = text.find('.');
  if (point == std::string::npos) return false;
  // Counts up to the first character that is no digit; zeros count too, so "12.50" passes and
  // "12.500" does not.
  size_t digits = 0;
  for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  return digits > 2;
}

int ShowLedgerEntryLine(data::Session& s, int row, const LedgerAccount& account,
                        const LedgerEntryRecord& entry, const std::string& memo) {
  return ShowLedgerLines(s, row, LedgerEntryLineText(s, account, entry),
                         entry.GlMemoRecord > 0 ? LedgerMemoLineText(memo) : "");
}

int ShowLedgerLines(data::Session& s, int row, const std::string& line,
                    const std::string& memoLine) {
  const uint8_t attr = s.state.Attribute();
  // Both rows are cleared even for a one-line entry, so a memo left from an earlier entry cannot
  // stay underneath.
  s.platform.screen.ClearRows(row, row + 1, attr);
  ui::WriteAt(s, row, 1, line, attr);
  if (memoLine.empty()) return 1;
  ui::WriteAt(s, row + 1, 1, memoLine, attr);
  return 2;
}

}  // namespace kestrel::ledger

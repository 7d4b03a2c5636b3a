#include "accounts/account_display.h"

#include <utility>

#include "accounts/account_form.h"
#include "accounts/account_header_screen.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

using data::kMainMenuStep;
constexpr int kHeadsRow = 13;
constexpr int kFirstEntryRow = 14;
constexpr int kLastEntryRow = 24;
constexpr int kLinesPerScreen = 10;

// Writes the lines of a display from row 14, a screen of ten lines at a time.
class EntryScreen {
 public:
  explicit EntryScreen(data::Session& s) : s_(s) {}

  // False when the operator pressed Esc at the next-screen pause.
  bool Put(const std::string& line) {
    if (count_ == kLinesPerScreen) {
      if (ui::NextScreen(s_, ui::kNextScreenMessage) == ui::ListingAction::kStop) return false;
      s_.platform.screen.ClearRows(kFirstEntryRow, kLastEntryRow, s_.state.Attribute());
      row_ = kFirstEntryRow;
      count_ = 0;
    }
    ui::WriteAt(s_, row_++, 1, line, s_.state.Attribute());
    ++count_;
    return true;
  }

 private:
  data::Session& s_;
  int row_ = kFirstEntryRow;
  int count_ = 0;
};

enum class DisplayEnd { kShown, kStopped };

// `fresh`: the walk of the header screen just drawn, when nothing can have changed since; else
// the chain is walked (and the balance stored) again.
DisplayEnd DisplayEntries(data::Session& s, Account& account, EntrySelection selection,
                          const BalanceWalk* fresh) {
  const AccountKind kind = KindOfMenuOrReceivable(s.state.MenuGroup);
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.ClearRows(12, kLastEntryRow, attr);
  ui::WriteAt(s, kHeadsRow, 1, EntryHeadsLine(), attr);

  BalanceWalk walk;
  if (fresh) {
    walk = *fresh;
  } else {
    RequireOk(WalkAccountBalance(s, account.headerRecord, account.header, &walk),
              "store the account balance");
  }
  const EntryRange range = RangeOf(account.header, walk, selection);

  EntryScreen screen(s);
  if (std::optional<std::string> prior = PriorBalanceLine(range.priorBalance)) {
    if (!screen.Put(*prior)) return DisplayEnd::kStopped;
  }
  bool stopped = false;
  int64_t lastSeen = 0;
  bool reachedEnd = false;
  RequireOk(VisitChain(s, range.first,
                       [&](int64_t n, const data::EntryRecord& entry) {
                         for (const std::string& line : ShowEntryLine(s, entry, kind)) {
                           if (!screen.Put(line)) {
                             stopped = true;
                             return false;
                           }
                         }
                         lastSeen = n;
                         reachedEnd = entry.EntNextEntry == 0;
                         return !range.onlyOne;
                       }),
            "read the account's entries");
  if (stopped) return DisplayEnd::kStopped;
  // The walk found the true end of the chain: the header's last entry is made to agree.
  if (reachedEnd && account.header.HdrLastEntry != lastSeen) {
    account.header.HdrLastEntry = lastSeen;
    RequireOk(WriteHeaderLastEntry(s, account.headerRecord, lastSeen), "rewrite the header");
  }
  if (!screen.Put("") || !screen.Put(BalanceDueLine(account.header.HdrBalance)))
    return DisplayEnd::kStopped;
  DrawHeaderPart(s, account, kind, HeaderPart::kBalance);
  return DisplayEnd::kShown;
}

}  // namespace

void ShowAccount(data::Session& s) {
  if (!OpenAccountFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  const AccountKind kind = KindOfMenuOrReceivable(s.state.MenuGroup);
  s.platform.screen.Clear(s.state.Attribute());

  Account account;
  if (!ChooseAccount(s, &account)) return;
  s.platform.screen.Clear(s.state.Attribute());
  // The header screen's walk of the chain serves the first display too: the long account's
  // first screen would otherwise walk every entry twice within one key. A display asked for
  // again later walks afresh.
  BalanceWalk headerWalk;
  const platform::Status walked =
      WalkAccountBalance(s, account.headerRecord, account.header, &headerWalk);
  DrawAccountHeader(s, account, kind);
  RequireOk(walked, "store the account balance");
  const BalanceWalk* fresh = &headerWalk;

  s.platform.keyboard.DiscardPending();
  for (;;) {
    ui::KeyAnswer key =
        ui::AskKey(s, "1  Select ENTRY DISPLAY  O=Open  A=All  L=Last  P=Printout  C/R=Menu");
    const BalanceWalk* walk = std::exchange(fresh, nullptr);
    if (key.key == "O" || key.key == "A") {
      if (DisplayEntries(s, account, key.key == "O" ? EntrySelection::kOpen : EntrySelection::kAll,
                         walk) == DisplayEnd::kStopped)
        return;
      continue;
    }
    if (key.key == "L") {
      if (DisplayEntries(s, account, EntrySelection::kLast, walk) == DisplayEnd::kShown)
        ui::AskContinue(s, "  Press C/R to continue...");
      return;
    }
    if (key.key == "P") {
      PrintAccountForm(s, account, kind, FormMode::kDisplay);
      continue;
    }
    return;
  }
}

}  // namespace kestrel::accounts

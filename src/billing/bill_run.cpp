/*
 * Turns due receivable accounts into printed bills in two stages joined by a work file. BillRun
 * asks its questions as a step machine, then ScanAndCompose walks the name index through
 * ScanAccounts and appends each bill's lines to the file, billing the account too in a final run;
 * PrintWorkFile reads the file back, drops the flag in each line's first character and numbers the
 * bills by counting end lines. BillRunRestartState and BillRunRestartCount carry a stopped final
 * run over to the next one: 1 after a stopped scan, 2 after stopped printing. ScanAccounts also
 * serves the regular payables.
 */
#include "billing/bill_run.h"

#include <optional>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "billing/bill_post.h"
#include "data/journaled.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::billing {
namespace {

using platform::Status;

using data::kMainMenuStep;
constexpr int kFirstIndexEntry = data::kFirstLookupEntry;
// The keyboard is looked at every this many index records: often enough for Esc to answer at
// once, rarely enough not to cost anything in a long run. A small company is through its
// index before the first look, and keys typed ahead wait for the question after the scan.
constexpr int kPollEvery = 64;
constexpr int kPollLines = 16;
constexpr int kBlankLinesAfterBill = 4;
// Limits how much billing one journaled update holds: 600 due accounts are written as updates of
// 256, 256 and 88.
constexpr int kAccountsPerUpdate = 256;

constexpr char kDraftOrFinalPrompt[] = "1  Print [D]raft or [F]inal copy bills?   [D/F]";
constexpr char kBackupPrompt[] =
    "2  WARNING...DATA LOSS RISK.  Has file backup been completed? [Y/N]";
constexpr char kCompleteBackup[] =
    "COMPLETE BACKUP PROCEDURE BEFORE PROCEEDING.  Press C/R to continue.";
constexpr char kReprintOrNewPrompt[] =
    "3  [R]eprint bills from prior scan or scan and print [N]ew bills? [R/N]";
constexpr char kRestartPrompt[] = "4  Enter RESTART NUMBER from last good bill lower right C/R=0";
constexpr char kTurnOnPrinter[] = "1.  Turn on printer.";
constexpr char kLoadContinuous[] = "2.  Load CONTINUOUS BILL FORM paper in printer.";
constexpr char kLoadSingleSheet[] =
    "Load SINGLE SHEET BILL FORM in printer positioned at top of form. Press C/R";
// The literal is split because a hex escape swallows every hex digit after it: written as one
// string, the 8 would become part of the escape.
constexpr char kSingleSheetStart[] =
    "\x1b"
    "8";

std::string WorkFileName(const data::Session& s) { return s.DataFileName(kWorkFileBase); }

// Takes keys off the queue until it finds Esc, so keys typed before it are lost, while keys after
// it stay for the next question. Returns false as soon as nothing is waiting.
bool EscWaiting(data::Session& s) {
  while (std::optional<platform::Key> key = s.platform.keyboard.Poll())
    if (key->Is(platform::KeyCode::kEsc)) return true;
  return false;
}

enum class Answer { kMenu, kBack, kGo };

// The single-sheet pause before a bill: Enter goes on, Esc goes back to the menu.
bool LoadSingleSheet(data::Session& s) {
  s.platform.screen.Beep();
  for (;;) {
    const ui::KeyAnswer answer = ui::AskKey(s, kLoadSingleSheet, "", /*noMenuPrefix=*/true);
    if (answer.EscPressed) return false;
    if (answer.key.empty() && !answer.PreviousStepRequested) return true;
  }
}

}  // namespace

Status ScanAccounts(data::Session& s, char lookupKind,
                    const std::function<Status(int64_t, const data::LookupRecord&)>& visit,
                    bool* stopped) {
  *stopped = false;
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  if (!lookup) return Status::Invalid("LOOKUP is not open");
  // Holds the status of `visit` apart from the scan's own, since the callback can only tell
  // ScanRecords to go on or stop.
  Status failure;
  int seen = 0;
  Status scan = data::ScanRecords<data::LookupRecord>(
      *lookup, kFirstIndexEntry, s.state.counts.LookupCount,
      [&](int64_t, const data::LookupRecord& record) {
        // Looks at record 64, 128 and so on, counting the index entries of other kinds too. The
        // check comes before `visit`, so a stop falls between accounts and the current one is left
        // alone.
        if (++seen % kPollEvery == 0 && EscWaiting(s)) {
          *stopped = true;
          return false;
        }
        if (ui::IsEndSentinel(record)) return false;
        if (record.LkpKind.empty() || record.LkpKind[0] != lookupKind) return true;
        // An index entry that names no header of the file (a damaged index) is passed over.
        if (!accounts::IsAccountRecord(s, record.LkpHeaderRecord)) return true;
        failure = visit(record.LkpHeaderRecord, record);
        // A failure sets `stopped` too, so a caller must look at the returned status before it
        // takes `stopped` for Esc.
        if (!failure.ok()) *stopped = true;
        return failure.ok();
      });
  return failure.ok() ? scan : failure;
}

ScanResult ScanAndCompose(data::Session& s, const BillSettings& settings) {
  ScanResult result;
  const std::string workFile = WorkFileName(s);
  // Bills are added to the work file in batches; in a final run each batch just before the
  // update that bills its accounts, so that no billed account's bill is missing from a
  // reprint.
  std::vector<std::string> pending;
  auto flush = [&] {
    if (pending.empty()) return;
    accounts::RequireOk(s.platform.files.AppendLines(workFile, pending), "write the bill file");
    pending.clear();
  };
  // Accounts are billed in updates of a few hundred: each account is whole or untouched
  // either way, and a run of thousands does not wait for the disk after every account.
  std::optional<data::UpdateScope> update;
  int inUpdate = 0;
  auto commit = [&] {
    if (!update) return Status::Ok();
    flush();
    Status done = update->Finish(Status::Ok());
    update.reset();
    inUpdate = 0;
    return done;
  };
  Status st = ScanAccounts(
      s, accounts::WordsOf(accounts::AccountKind::kReceivable).lookupKind,
      [&](int64_t n, const data::LookupRecord& lookup) {
        accounts::Account account;
        account.headerRecord = n;
        account.lookup = lookup;
        Status read = accounts::ReadHeader(s, n, &account.header);
        if (!read.ok()) return read;
        const std::optional<DueAccount> due = AccountDue(s, settings, account.header);
        if (!due) return Status::Ok();
        account.address3 = accounts::ReadMessageText(s, account.header.HdrAddress3Record);
        ComposedBill bill;
        Status composed = ComposeBill(s, settings, account, *due, &bill);
        if (!composed.ok()) return composed;
        pending.insert(pending.end(), bill.lines.begin(), bill.lines.end());
        ++result.bills;
        if (settings.draft) {
          if (pending.size() > 4096) flush();
          return Status::Ok();
        }
        if (!update) update.emplace(s);
        Status billed =
            WriteBilledAccount(s, settings, n, account.header, lookup.LkpAccountId, bill);
        // The count rises only for an account billed without error; the 256th closes the update,
        // and a failure there ends the scan like one in billing.
        if (billed.ok() && ++inUpdate == kAccountsPerUpdate) billed = commit();
        return billed;
      },
      &result.stopped);
  // After Esc as after a full scan, the accounts billed since the last commit are kept along with
  // their bills, which lets a later run bill just the rest.
  if (st.ok()) st = commit();
  if (st.ok()) flush();
  accounts::RequireOk(st, "bill the accounts");
  return result;
}

PrintResult PrintWorkFile(data::Session& s, int64_t restart) {
  PrintResult result;
  const data::Profile& profile = s.state.profile;
  const bool singleSheets = ui::SingleSheets(profile);
  const int formLength = ui::FormLength(profile);
  int pageLines = 0;
  if (!singleSheets && !ui::PreparePrinter(s, pageLines).Go()) {
    result.stopped = true;
    return result;
  }

  std::vector<std::string> lines;
  Status st = s.platform.files.ReadLines(WorkFileName(s), &lines);
  if (!st.ok() && !st.IsNotFound()) accounts::RequireOk(st, "read the bill file");

  platform::Printer& printer = s.platform.printer;
  int formLines = 0;
  bool billStart = true;
  int sincePoll = 0;
  auto print = [&](std::string_view text) {
    accounts::RequireOk(ui::PrintLine(s, pageLines, text), "print the bills");
    if (++formLines == formLength) formLines = 0;
  };
  for (const std::string& line : lines) {
    const char flag = line.empty() ? kBillLineFlag : line[0];
    // Skipping passes over whole bills: with `restart` 3 the lines up to the third end line are
    // dropped and printing begins with bill 4, numbered 4.
    if (result.bills < restart) {
      if (flag == kBillEndFlag) ++result.bills;
      continue;
    }
    if (billStart && singleSheets) {
      if (!LoadSingleSheet(s)) {
        result.stopped = true;
        break;
      }
      accounts::RequireOk(printer.Write(kSingleSheetStart), "print the bills");
      formLines = 0;
    }
    billStart = false;
    if (++sincePoll == kPollLines) {
      sincePoll = 0;
      // The bill being printed has not reached its end line, so it is not counted and a later
      // restart prints it again from its first line. The blank lines bring the paper to the top of
      // the next form.
      if (EscWaiting(s)) {
        while (formLines != 0) print("");
        result.stopped = true;
        break;
      }
    }
    if (flag == kBillEndFlag) {
      ++result.bills;
      print("   R:" + ui::PlainNumber(static_cast<double>(result.bills)));
      for (int i = 0; i < kBlankLinesAfterBill; ++i) print("");
      formLines = 0;
      billStart = true;
    } else {
      print(std::string_view(line).substr(line.empty() ? 0 : 1));
    }
  }
  accounts::RequireOk(printer.EndJob(), "print the bills");
  return result;
}

void BillRun(data::Session& s) {
  s.state.StepCode = kMainMenuStep;
  if (!accounts::OpenAccountFiles(s)) return;
  data::RunState& state = s.state;

  enum Step { kDraftOrFinal, kBackup, kReprintOrNew, kRestart, kPrinter, kRun };
  Step step = kDraftOrFinal;
  bool draft = true;
  int64_t restart = 0;
  bool scan = true;
  // `continue` inside a case takes the next step; `break` leaves only the switch, and the second
  // `break` after it ends the questions. Esc returns from any of them before an account or the
  // work file has been touched.
  for (;;) {
    switch (step) {
      case kDraftOrFinal: {
        const ui::KeyAnswer answer = ui::AskKey(s, kDraftOrFinalPrompt, "DF");
        if (answer.EscPressed) return;
        if (answer.key.empty()) {
          s.platform.screen.Beep();
          continue;
        }
        draft = answer.key == "D";
        step = draft ? kReprintOrNew : kBackup;
        continue;
      }
      case kBackup: {
        const ui::KeyAnswer answer = ui::AskKey(s, kBackupPrompt, "YN");
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          step = kDraftOrFinal;
        } else if (answer.key == "N") {
          ui::AskContinue(s, kCompleteBackup);
          return;
        } else if (answer.key == "Y") {
          step = kReprintOrNew;
        } else {
          s.platform.screen.Beep();
        }
        continue;
      }
      case kReprintOrNew: {
        const ui::KeyAnswer answer = ui::AskKey(s, kReprintOrNewPrompt, "RN");
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          step = kDraftOrFinal;
        } else if (answer.key == "R") {
          step = kRestart;
        } else if (answer.key == "N") {
          // A draft meets the printer questions only when PrintWorkFile starts; a new final run
          // goes through them here, before any account is billed.
          step = draft ? kRun : kPrinter;
        } else {
          s.platform.screen.Beep();
        }
        continue;
      }
      case kRestart: {
        ui::LineRequest request;
        request.prompt = kRestartPrompt;
        request.maxLength = 5;
        const ui::LineResult answer = ui::AskLine(s, request);
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          step = kReprintOrNew;
          continue;
        }
        // Enter alone parses as 0 and prints every bill, a negative number is raised to 0, and 12
        // starts with bill 13.
        restart = std::max<int64_t>(0, data::WholeNumberOf(data::ParseNumber(answer.text)));
        scan = false;
        step = kRun;
        continue;
      }
      case kPrinter: {
        const data::Profile& p = state.profile;
        if (!ui::SingleSheets(p)) {
          if (p[5] == "Y") {
            s.platform.screen.Clear(state.Attribute());
            ui::WriteAt(s, 10, 20, kTurnOnPrinter, state.Attribute());
            ui::WriteAt(s, 12, 20, kLoadContinuous, state.Attribute());
          }
          int pageLines = 0;
          const ui::PrintAnswer answer = ui::PreparePrinter(s, pageLines);
          if (answer.EscPressed) return;
          if (answer.PreviousStepRequested) {
            step = kReprintOrNew;
            continue;
          }
        }
        step = kRun;
        continue;
      }
      case kRun:
        break;
    }
    break;
  }

  const BillSettings settings = BillSettingsOf(state.profile, draft);
  if (scan) {
    // A new final run picks up where the last one stopped. After stopped printing (2) the accounts
    // are already billed, so nothing is scanned and printing goes on after the stored count. After
    // a stopped scan (1) the work file is kept, as it holds the bills of accounts that are no
    // longer due, and new ones are added behind them.
    bool fresh = true;
    if (!draft && state.BillRunRestartState == 2) {
      scan = false;
      restart = state.BillRunRestartCount;
    } else if (!draft && state.BillRunRestartState == 1) {
      fresh = false;
    }
    if (scan) {
      ui::ShowPromptLine(s, ui::MenuPrefix(s) + "5  " +
                                (draft ? "Printing DRAFT BILLS" : "Printing FINAL COPY BILLS") +
                                ".  Press Esc key for menu...");
      s.platform.screen.Present();
      // ScanAndCompose only appends, so without this the bills of an earlier run would be printed
      // again in front of the new ones.
      if (fresh)
        accounts::RequireOk(s.platform.files.WriteLines(WorkFileName(s), {}),
                            "create the bill file");
      const ScanResult result = ScanAndCompose(s, settings);
      if (result.stopped) {
        if (!draft) {
          state.BillRunRestartState = 1;
          state.BillRunRestartCount = 1;
        }
        ui::ClearPromptLine(s);
        return;
      }
      // Prints from the top of the file, so bills composed before a stopped scan come out together
      // with the new ones.
      restart = 0;
    }
  }

  const PrintResult printed = PrintWorkFile(s, restart);
  if (printed.stopped) {
    if (!draft) {
      state.BillRunRestartState = 2;
      // Counts the skipped bills too, so the number is a position in the work file: printing taken
      // up after bill 5 and stopped after bill 8 stores 8.
      state.BillRunRestartCount = printed.bills;
    }
  } else {
    state.BillRunRestartState = 0;
    state.BillRunRestartCount = 0;
  }
  ui::ClearPromptLine(s);
}

}  // namespace kestrel::billing

/*
 * Prints a balance sheet from accounts the operator accepts one at a time. Sheet::Run gathers the
 * candidates once (stock value, receivables, payables and the ledger accounts named in the balance
 * file), then goes over the same list twice, for assets and for liabilities. Offer shows a
 * candidate on the screen, and a "Y" adds it to the totals and prints it. Amounts are signed
 * cents, and for ledger accounts the sign decides the side. A false result from Offer, Pass or a
 * printed line ends the sheet early.
 */
#include "reports/balance_sheet.h"

#include <cstdlib>
#include <memory>

#include "data/item_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "data/text_records.h"
#include "inventory/item_file.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_open.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;
using ui::PrintRow;
using Kind = BalanceCandidate::Kind;

constexpr int64_t kFirstStockItem = 20;
constexpr int64_t kFirstLedgerRecord = 3;
constexpr char kAmount[] = "$$##########,,.##";
constexpr int kFirstScreenRow = 5;
constexpr int kLastScreenRow = 23;

void RequireOk(const Status& st, const char* what) {
  if (!st.ok()) platform::Fatal(std::string("cannot ") + what + ": " + st.ToString());
}

int64_t Absolute(int64_t cents) { return cents < 0 ? -cents : cents; }

}  // namespace

Status InventoryValueCents(data::Session& s, int64_t* cents) {
  *cents = 0;
  platform::RecordFile* items = inventory::ItemFile(s);
  const int64_t last = s.state.counts.ItemCount;
  if (!items || last < kFirstStockItem) return Status::Ok();
  // The three cost layers of the items are summed in dollars and turned into cents once, after the
  // scan, so fractions of a cent are not rounded item by item. An item with 10 units at 2.50 and 4
  // at 2.25 adds 34.00, or 3400 cents.
  double dollars = 0;
  Status st = data::ScanRecords<data::ItemRecord>(
      *items, kFirstStockItem, last, [&](int64_t, const data::ItemRecord& item) {
        dollars += item.ItemUnitsNewest * item.ItemCostNewest +
                   item.ItemUnitsIntermediate * item.ItemCostIntermediate +
                   item.ItemUnitsOldest * item.ItemCostOldest;
        return true;
      });
  *cents = data::CentsOf(dollars);
  return st;
}

Status GatherBalanceCandidates(data::Session& s, std::vector<BalanceCandidate>* out) {
  out->clear();
  if (s.state.profile[17] == "Y") {
    BalanceCandidate stock;
    stock.kind = Kind::kInventory;
    stock.description = "INVENTORY VALUED AT COST";
    Status st = InventoryValueCents(s, &stock.cents);
    if (!st.ok()) return st;
    out->push_back(stock);
  }
  platform::RecordFile* balance = s.File(data::kBalanceChannel);
  if (!balance) return Status::Invalid("BALSHT is not open");
  // All records are kept, in file order, because the position in this list gives the record number
  // that WriteBalanceDescription later writes to. Leaving records out here would rename the wrong
  // account.
  std::vector<data::BalanceRecord> records;
  Status st = data::ScanRecords<data::BalanceRecord>(*balance, 1, 0,
                                                     [&](int64_t, const data::BalanceRecord& r) {
                                                       records.push_back(r);
                                                       return true;
                                                     });
  if (!st.ok()) return st;
  for (size_t i = 0; i < records.size(); ++i) {
    const data::BalanceRecord& r = records[i];
    BalanceCandidate c;
    c.record = static_cast<int64_t>(i) + 1;
    if (c.record < kFirstLedgerRecord) {
      c.kind = c.record == 1 ? Kind::kReceivables : Kind::kPayables;
      c.description = c.record == 1 ? "ACCOUNTS RECEIVABLE" : "ACCOUNTS PAYABLE";
      c.cents = data::BalanceCents(r);
      out->push_back(c);
      continue;
    }
    // The code is the last six characters of the field, right-aligned.
    const std::string field = data::RightAligned(r.BalValue, 12);
    std::optional<std::string> code = ledger::LedgerCodeOf(data::Trim(field.substr(6)));
    if (!code) continue;
    c.code = *code;
    c.description = data::TrimRight(r.BalDescription);
    ledger::LedgerAccount account;
    st = ledger::OpenLedgerFiles(s, *code, &account);
    if (!st.ok()) return st;
    // An account that opens as new has no balance to take. It is discarded rather than closed, and
    // stays in the list as kMissingLedger so that Pass can name it to the operator.
    if (account.IsNew()) {
      c.kind = Kind::kMissingLedger;
      st = ledger::DiscardLedgerAccount(s, account);
    } else {
      c.kind = Kind::kLedger;
      c.cents = account.control.GlBalance;
      ledger::CloseLedgerAccount(account);
    }
    if (!st.ok()) return st;
    out->push_back(c);
  }
  return Status::Ok();
}

Status WriteBalanceDescription(data::Session& s, int64_t record, std::string_view description) {
  platform::RecordFile* file = s.File(data::kBalanceChannel);
  if (!file) return Status::Invalid("BALSHT is not open");
  data::BalanceRecord r;
  // The record is read first and written back whole, so the account code in BalValue survives the
  // change of name.
  Status st = data::ReadRecord(*file, record, &r);
  if (!st.ok()) return st;
  r.BalDescription = std::string(description);
  st = data::WriteRecord(*file, record, r);
  // The operator renamed the account on purpose: the name should not be lost with the power.
  return st.ok() ? file->Sync() : st;
}

// A zero amount is on neither side. Receivables and stock below zero are left out too, while a
// ledger account below zero moves to the liabilities.
bool ShownAmongAssets(const BalanceCandidate& c) {
  return c.kind != Kind::kMissingLedger && c.kind != Kind::kPayables && c.cents > 0;
}

bool ShownAmongLiabilities(const BalanceCandidate& c) {
  switch (c.kind) {
    case Kind::kPayables:
      // Payables below zero are shown too: they lower the liabilities.
      return c.cents != 0;
    case Kind::kLedger:
      return c.cents < 0;
    default:
      return false;
  }
}

// The kinds are tested before the sign: payables of -5000 must lower the liabilities by 5000 and
// not reach the branch that turns negative amounts round. That branch makes a ledger balance of
// -125000 add 125000 to the liabilities.
void AddToBalanceTotals(const BalanceCandidate& c, BalanceTotals* totals) {
  if (c.kind == Kind::kReceivables)
    totals->assets += c.cents;
  else if (c.kind == Kind::kPayables)
    totals->liabilities += c.cents;
  else if (c.cents < 0)
    totals->liabilities += -c.cents;
  else
    totals->assets += c.cents;
}

namespace {

// One run of the sheet. The totals and the next free screen row carry over from the assets pass to
// the liabilities pass, so an object serves for a single Run.
class Sheet {
 public:
  explicit Sheet(data::Session& s) : s_(s) {}
  void Run();

 private:
  void DrawScreenHeading();
  // Shows the candidate and asks; false when the operator ended the sheet.
  bool Offer(BalanceCandidate& c);
  bool Pass(std::vector<BalanceCandidate>& candidates, bool assets);
  bool TotalLine(const char* label, int64_t cents);

  data::Session& s_;
  std::unique_ptr<ui::ReportWriter> w_;
  BalanceTotals totals_;
  int row_ = kFirstScreenRow;
};

void Sheet::DrawScreenHeading() {
  s_.platform.screen.Clear(s_.state.Attribute());
  ui::WriteAt(s_, 1, 1, kBalanceSheetTitle, s_.state.Attribute());
  ui::WriteAt(s_, 3, 1, PrintRow().At(1, "ACCOUNT").At(18, "DESCRIPTION").At(58, "BALANCE").Text(),
              s_.state.Attribute());
  row_ = kFirstScreenRow;
}

bool Sheet::Offer(BalanceCandidate& c) {
  // Rows 5 to 23 hold 19 candidates; the twentieth clears the screen and starts again at row 5.
  if (row_ > kLastScreenRow) DrawScreenHeading();
  ui::WriteAt(s_, row_++, 1,
              PrintRow()
                  .At(1, c.code)
                  .At(18, c.description)
                  .Amount(48, kAmount, data::DollarsOf(c.cents))
                  .Text(),
              s_.state.Attribute());
  // Nothing is stored until both answers are in: going back from the description returns to the
  // first question. A key other than "Y" passes over the account and the sheet goes on.
  for (;;) {
    ui::KeyAnswer a = ui::AskKey(s_, kPrintAccountQuestion, "", /*noMenuPrefix=*/true);
    if (a.EscPressed) return false;
    if (a.PreviousStepRequested) continue;
    if (a.key != "Y") return true;
    if (c.kind == Kind::kLedger) {
      ui::LineRequest request;
      request.prompt = kNewDescriptionPrompt;
      request.maxLength = 30;
      ui::LineResult answer = ui::AskLine(s_, request);
      if (answer.EscPressed) return false;
      if (answer.PreviousStepRequested) continue;
      if (!answer.text.empty()) {
        RequireOk(WriteBalanceDescription(s_, c.record, answer.text),
                  "write the balance sheet file");
        c.description = answer.text;
      }
    }
    AddToBalanceTotals(c, &totals_);
    return w_->Line(
        PrintRow().At(5, c.description).Amount(40, kAmount, data::DollarsOf(Absolute(c.cents))));
  }
}

bool Sheet::Pass(std::vector<BalanceCandidate>& candidates, bool assets) {
  for (BalanceCandidate& c : candidates) {
    // Missing ledgers are announced in the assets pass only, so the operator is not told of them a
    // second time.
    if (assets && c.kind == Kind::kMissingLedger) {
      s_.platform.screen.Beep();
      ui::AskContinue(s_, c.code + kNotOnThisDisk);
      continue;
    }
    if (!(assets ? ShownAmongAssets(c) : ShownAmongLiabilities(c))) continue;
    if (!Offer(c)) return false;
  }
  return true;
}

bool Sheet::TotalLine(const char* label, int64_t cents) {
  return w_->Blank() &&
         w_->Line(PrintRow().At(5, label).Amount(60, kAmount, data::DollarsOf(cents)));
}

void Sheet::Run() {
  ui::ReportWriter::Options options;
  options.heading = [this](ui::ReportWriter& w) {
    // Continuous forms leave the space of the printed heading; then the sheet's own heading.
    if (s_.state.profile[6] != "S") w.Blank(5);
    w.Blank(2);
    w.Line(PrintRow().At(34, "BALANCE SHEET"));
    w.Blank();
    w.Line(
        PrintRow().At(32, "DATE:  " + s_.state.Today()).At(70, "PAGE " + std::to_string(w.Page())));
    w.Blank();
  };
  // The sheet asks about each account between its lines: an answer typed ahead is the next
  // answer, not a key that stops the printing.
  options.testsKeyboard = false;
  w_ = std::make_unique<ui::ReportWriter>(s_, options);
  if (!w_->Start().Go()) return;

  std::vector<BalanceCandidate> candidates;
  RequireOk(GatherBalanceCandidates(s_, &candidates), "read the balance sheet accounts");
  DrawScreenHeading();
  // The steps are joined by && so the first refusal skips the rest, totals included. The order
  // also matters for the sums: a total is read when its turn comes, after its pass has filled it.
  // Assets of 500000 cents and liabilities of 320000 give 180000 on the last line.
  bool done = w_->Line(PrintRow().At(1, "ASSETS")) && w_->Blank() && Pass(candidates, true) &&
              TotalLine("TOTAL ASSETS", totals_.assets) && w_->Blank() &&
              w_->Line(PrintRow().At(1, "LIABILITIES")) && w_->Blank() && Pass(candidates, false) &&
              TotalLine("TOTAL LIABILITIES", totals_.liabilities) &&
              TotalLine("TOTAL ASSETS AND LIABILITIES", totals_.assets - totals_.liabilities);
  (void)done;
  // Finish is run after an early end too, so a sheet broken off midway is still closed.
  w_->Finish().IgnoreError();
}

}  // namespace

void BalanceSheet(data::Session& s) {
  s.state.StepCode = 0;
  if (!ledger::OpenCompanyFilesForStep(s)) return;
  Sheet(s).Run();
  ui::ClearPromptLine(s);
}

}  // namespace kestrel::reports

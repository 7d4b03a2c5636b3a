/*
 * Selects the entries of one open ledger account that meet the operator's criteria and lists them
 * with a total on the screen, on paper and as export lines. ListExpenseSummary drives the run: it
 * builds the screen heading and passes two callbacks to ScanExpenseSummary, which reads the
 * records in file order, filters them through MatchesSummaryCriteria and formats those left with
 * SummaryEntryLines. A callback returning false carries the operator's wish to stop back into the
 * scan. The paper takes its page heading from SummaryPaperOptions, so its writer must be built
 * from the same criteria.
 */
#include "reports/expense_summary.h"

#include <algorithm>
#include <cstdlib>

#include "data/date_key.h"
#include "data/ledger_account_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "ledger/chart.h"
#include "reports/journal_listing.h"
#include "ui/dates.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;
using ui::PrintRow;

// The picture widths line the columns up: this one has 12 characters, so an entry amount placed at
// 66 ends at 77 and "CR" follows at 78. The screen total has 14 and starts at 64 for the same end.
constexpr char kEntryAmount[] = "$$######,.##";
constexpr char kScreenTotalAmount[] = "$$########,.##";
constexpr char kPaperTotalAmount[] = "$$########,.##-";
constexpr int kLabelColumn = 30;
constexpr int kValueColumn = 44;

// The number a code field or typed code holds; -1 for blank or anything but digits.
int CodeNumber(std::string_view text) {
  const std::string code = data::Trim(text);
  // Three digits at most keep the result within 0 to 999, so the loop cannot overflow; a longer
  // text such as "0047" counts as no code.
  if (code.empty() || code.size() > 3) return -1;
  int n = 0;
  for (char c : code) {
    if (!data::IsDigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Texts compare as numbers when both are numbers, so that "047" and "47" name one record.
bool SameReference(const std::string& a, const std::string& b) {
  auto digits = [](const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), data::IsDigit);
  };
  if (digits(a) && digits(b)) {
    // Leading zeros are cut from the text instead of converting it, so long references compare
    // without overflow. The last character is kept: "000" becomes "0", not an empty text.
    const size_t za = std::min(a.find_first_not_of('0'), a.size() - 1);
    const size_t zb = std::min(b.find_first_not_of('0'), b.size() - 1);
    return a.substr(za) == b.substr(zb);
  }
  return a == b;
}

// The values must already be in upper case, since the callers convert only the searched text. A
// value may stand anywhere in it: "OIL" is found in "FOIL".
bool ContainsOneOf(const std::vector<std::string>& values, const std::string& upperText) {
  return std::any_of(values.begin(), values.end(),
                     [&](const std::string& v) { return upperText.find(v) != std::string::npos; });
}

std::string CriteriaLine(const char* label, const std::string& value) {
  return PrintRow().At(kLabelColumn, label).At(kValueColumn, value).Text();
}

// The screen a page at a time: the heading, then up to 22 listing lines; the next line waits
// for the operator and starts a new screen with the heading. Lines that do not fit below a
// long heading scroll it off the top, as a text screen does.
class SummaryScreen {
 public:
  SummaryScreen(data::Session& s, std::vector<std::string> heading)
      : s_(s), heading_(std::move(heading)) {
    Begin();
  }

  // False when the operator chose the menu at a full screen.
  bool Add(const std::string& line) {
    // The test comes before the line is added, so a listing of exactly 22 lines raises no
    // question. Lines are counted, not entries, so a memo line can fall on the next screen.
    if (listed_ == kSummaryScreenLines) {
      Draw();
      if (ui::NextScreen(s_, ui::kNextScreenOrMenuMessage) == ui::ListingAction::kStop)
        return false;
      Begin();
    }
    lines_.push_back(line);
    ++listed_;
    return true;
  }
  // Lines after the listing (the total) do not count towards a screen.
  void AddClosing(const std::string& line) { lines_.push_back(line); }

  void Draw() {
    const int rows = ui::kPromptRow - 1;
    // The heading has 8 to 12 lines (three to seven criteria lines and five fixed ones), so with
    // 22 listing lines up to 34 are held before the total. When they exceed the rows above the
    // prompt, only the last ones are drawn.
    const size_t first = lines_.size() > static_cast<size_t>(rows) ? lines_.size() - rows : 0;
    s_.platform.screen.ClearRows(1, rows, s_.state.Attribute());
    for (size_t i = first; i < lines_.size(); ++i)
      ui::WriteAt(s_, 1 + static_cast<int>(i - first), 1, lines_[i].substr(0, 80),
                  s_.state.Attribute());
    s_.platform.screen.Present();
  }

 private:
  void Begin() {
    s_.platform.screen.Clear(s_.state.Attribute());
    lines_ = heading_;
    listed_ = 0;
  }

  data::Session& s_;
  std::vector<std::string> heading_;
  std::vector<std::string> lines_;
  int listed_ = 0;
};

}  // namespace

std::string ReferenceValueOf(std::string_view typed) {
  // Only the first dash divides: "A12-47-3" gives "47-3". "A12-" gives an empty text, which the
  // caller has to refuse.
  const size_t dash = typed.find('-');
  return data::Trim(dash == std::string_view::npos ? typed : typed.substr(dash + 1));
}

// An empty list sets no condition. The lists are joined by "and", the values within one by "or":
// payees RENT and FUEL with code 47 pass an entry of code 47 whose payee contains either word.
bool MatchesSummaryCriteria(const data::ExpenseSummaryCriteria& c,
                            const ledger::LedgerEntryRecord& entry, std::string_view memo) {
  if (!c.Payees.empty() && !ContainsOneOf(c.Payees, data::Upper(entry.GlPayee))) return false;
  if (!c.ExpenseCodes.empty()) {
    // A blank code is no code at all: it never equals a value, not even 0.
    const int code = CodeNumber(entry.GlCode);
    if (code < 0 ||
        std::find(c.ExpenseCodes.begin(), c.ExpenseCodes.end(), code) == c.ExpenseCodes.end())
      return false;
  }
  if (!c.References.empty()) {
    // The entry's reference is cut at its first dash just as ReferenceValueOf cuts the typed one,
    // so "A12-047" meets the criterion "47". An entry without a dash fails.
    const size_t dash = entry.GlReference.find('-');
    if (dash == std::string::npos) return false;
    const std::string number = data::Trim(std::string_view(entry.GlReference).substr(dash + 1));
    if (std::none_of(c.References.begin(), c.References.end(),
                     [&](const std::string& r) { return SameReference(r, number); }))
      return false;
  }
  if (!c.Memos.empty()) {
    if (data::IsBlank(memo) || !ContainsOneOf(c.Memos, data::Upper(memo))) return false;
  }
  return true;
}

std::vector<std::string> SummaryEntryLines(const data::Session& s,
                                           const ledger::LedgerEntryRecord& entry,
                                           std::string_view memo) {
  PrintRow row;
  const int64_t check = ledger::CheckNumberOf(entry.GlCheckNumber);
  if (check > 0) row.At(1, std::to_string(check));
  row.At(9, ui::ToOperatorFormat(s.state.profile, entry.GlDate))
      .At(19, data::TrimRight(entry.GlPayee))
      .At(50, data::RightAligned(data::Trim(entry.GlCode), 3))
      .At(54, data::TrimRight(entry.GlReference))
      .Amount(66, kEntryAmount, entry.GlAmount < 0 ? -entry.GlAmount : entry.GlAmount);
  if (entry.GlAmount < 0) row.At(78, "CR");
  std::vector<std::string> lines{data::TrimRight(row.Text())};
  const std::string memoText = data::TrimRight(memo);
  // The star in column 18 puts the memo text at 19, directly under the payee.
  if (!memoText.empty()) lines.push_back(PrintRow().At(18, "*" + memoText).Text());
  return lines;
}

std::vector<std::string> SummaryCriteriaLines(data::Session& s,
                                              const data::ExpenseSummaryCriteria& c) {
  std::vector<std::string> lines{
      CriteriaLine("ACCOUNT:", c.LedgerCode),
      CriteriaLine("FROM:", ui::ToOperatorFormat(s.state.profile, c.StartDate)),
      CriteriaLine("TO:", ui::ToOperatorFormat(s.state.profile, c.EndDate)),
  };
  if (c.Payees.size() == 1) lines.push_back(CriteriaLine("PAYEE/DESCR:", c.Payees[0]));
  // Code 0 can be a criterion but gets no heading line. A chart record that cannot be read only
  // empties the description: code 47 then prints as "ACCOUNT CODE: 47 - ".
  if (c.ExpenseCodes.size() == 1 && c.ExpenseCodes[0] > 0) {
    data::LedgerAccountRecord account;
    if (!ledger::ReadChartAccount(s, c.ExpenseCodes[0], &account).ok())
      account.LedDescription.clear();
    lines.push_back(PrintRow()
                        .At(24, "ACCOUNT CODE: " + std::to_string(c.ExpenseCodes[0]) + " - " +
                                    data::TrimRight(account.LedDescription))
                        .Text());
  }
  if (c.References.size() == 1) lines.push_back(CriteriaLine("REFERENCE:", c.References[0]));
  if (c.Memos.size() == 1) lines.push_back(CriteriaLine("MEMO:", c.Memos[0]));
  return lines;
}

std::string SummaryHeads(int dateColumn) {
  return PrintRow()
      .At(1, " CHECK")
      .At(dateColumn, "DATE")
      .At(19, "PAYEE/DESCRIPTION/*MEMO")
      .At(50, "ACC  REFERENCE")
      .At(72, "AMOUNT")
      .Text();
}

std::string SummaryScreenTotal(int64_t cents) {
  PrintRow row;
  row.At(19, "TOTAL").Amount(64, kScreenTotalAmount, data::DollarsOf(std::llabs(cents)));
  if (cents < 0) row.At(78, "CR");
  return row.Text();
}

std::string SummaryPaperTotal(int64_t cents) {
  return data::TrimRight(
      PrintRow().At(1, "TOTAL").Amount(34, kPaperTotalAmount, data::DollarsOf(cents)).Text());
}

Status ScanExpenseSummary(data::Session& s, ledger::LedgerAccount& account,
                          const data::ExpenseSummaryCriteria& c,
                          const std::function<bool(const SummaryEntry&)>& listed,
                          const std::function<bool()>& poll, int64_t* totalCents, bool* stopped) {
  *totalCents = 0;
  *stopped = false;
  // The last entry lies just before the next free record, so an account without entries ends here
  // as a success with a total of zero.
  const int64_t last = account.NextFree() - 1;
  if (last < ledger::kFirstEntryRecord) return Status::Ok();
  const int64_t fromKey = data::DateKey(c.StartDate);
  const int64_t toKey = data::DateKey(c.EndDate);
  data::RecordScan scan(*account.entries, ledger::kFirstEntryRecord, last);
  int64_t sinceRefresh = 0;
  ledger::LedgerTotalsFields head;
  SummaryEntry e;
  while (scan.Next()) {
    // The count covers the records the filters reject too, so the keyboard is also tested during a
    // long stretch without matches.
    if (++sinceRefresh >= kRefreshEvery) {
      sinceRefresh = 0;
      if (poll && !poll()) {
        *stopped = true;
        return Status::Ok();
      }
    }
    // The amount and the date settle most entries; the rest of the record only for those left.
    data::DecodeRecord<ledger::LedgerTotalsFields>(scan.Bytes(), &head);
    if (head.GlAmount == 0 || ledger::IsBlankLedgerDate(head.GlDate)) continue;
    const int64_t key = data::DateKey(head.GlDate);
    if (key < fromKey || key > toKey) continue;
    data::DecodeRecord<ledger::LedgerEntryRecord>(scan.Bytes(), &e.entry);
    // The same `e` serves all entries, so without this an entry that has no memo record would be
    // matched and printed with an earlier entry's memo.
    e.memo.clear();
    if (e.entry.GlMemoRecord > 0) {
      Status st = ledger::ReadLedgerMemo(account, e.entry.GlMemoRecord, &e.memo);
      if (!st.ok()) return st;
    }
    if (!MatchesSummaryCriteria(c, e.entry, e.memo)) continue;
    e.record = scan.Number();
    e.lines = SummaryEntryLines(s, e.entry, e.memo);
    *totalCents += data::CentsOf(e.entry.GlAmount);
    // The amount is already in the total when `listed` refuses the entry, so the total is usable
    // only while *stopped is false.
    if (!listed(e)) {
      *stopped = true;
      return Status::Ok();
    }
  }
  return scan.status();
}

ui::ReportWriter::Options SummaryPaperOptions(data::Session& s,
                                              const data::ExpenseSummaryCriteria& c) {
  ui::ReportWriter::Options options;
  // The criteria lines are formed once and copied into the heading function, which runs later;
  // changes to `c` after this call do not reach the paper. The session is held by reference and
  // must outlive the writer.
  std::vector<std::string> criteria = SummaryCriteriaLines(s, c);
  options.heading = [&s, criteria](ui::ReportWriter& w) {
    w.CompanyHeading();
    w.Blank();
    w.Line(PrintRow().At(25, kSummaryTitle).At(70, "PAGE " + std::to_string(w.Page())));
    w.Blank();
    w.Line(PrintRow().At(36, s.state.Today()));
    w.Blank();
    for (const std::string& line : criteria) w.Line(line);
    w.Blank();
    w.Line(SummaryHeads(12));
    w.Blank();
  };
  // The listing shows on the screen at the same time and tests the keyboard itself.
  options.testsKeyboard = false;
  return options;
}

bool ListExpenseSummary(data::Session& s, ledger::LedgerAccount& account,
                        const data::ExpenseSummaryCriteria& c, ui::ReportWriter* paper,
                        SummaryPaper mode, std::vector<std::string>* exportLines) {
  std::vector<std::string> heading{PrintRow().At(25, kSummaryTitle).Text(), ""};
  for (std::string& line : SummaryCriteriaLines(s, c)) heading.push_back(std::move(line));
  heading.push_back("");
  heading.push_back(SummaryHeads(11));
  heading.push_back("");
  SummaryScreen screen(s, std::move(heading));
  // Entry lines go to paper only in detail mode. `paper` itself stays set in totals mode, so the
  // heading and the total are still printed.
  ui::ReportWriter* detail = mode == SummaryPaper::kDetail ? paper : nullptr;
  if (paper) paper->BeginPage();

  auto listed = [&](const SummaryEntry& e) {
    for (const std::string& line : e.lines) {
      if (!screen.Add(line)) return false;
      if (detail && !detail->Line(line)) {
        // The operator stopped the printing; a printer that failed stops only the paper, and
        // Finish reports it once the listing is done.
        if (!paper->StopAnswer().Go()) return false;
        detail = nullptr;
      }
      if (exportLines) exportLines->push_back(line);
    }
    return true;
  };
  auto poll = [&] {
    // Add only stores a line, so the partly filled screen is drawn here to show the operator how
    // far the listing has come.
    screen.Draw();
    return ui::ListingPause(s, ui::kListingPausedMessage) == ui::ListingAction::kGoOn;
  };
  int64_t total = 0;
  bool stopped = false;
  Status st = ScanExpenseSummary(s, account, c, listed, poll, &total, &stopped);
  if (!st.ok()) platform::Fatal("cannot read the ledger entries: " + st.ToString());
  if (stopped) return false;
  screen.AddClosing("");
  screen.AddClosing(SummaryScreenTotal(total));
  screen.Draw();
  if (paper) {
    paper->Blank();
    paper->Line(SummaryPaperTotal(total));
  }
  return true;
}

}  // namespace kestrel::reports

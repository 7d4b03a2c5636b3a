/*
 * Shows two reports on the quarterly sales history, income first and sales tax second. The whole
 * history is read into one vector, and both line builders look quarters up in it through
 * QuarterOf, so the order of that vector has to match the record numbers of the file. Amounts are
 * held in cents and divided by 100 for display. The builders return finished text lines, which
 * ShowPages splits into screens.
 */
#include "reports/sales_reports.h"

#include <cmath>

#include "data/record_codec.h"
#include "data/text.h"
#include "invoicing/invoice_files.h"
#include "ledger/ledger_open.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::Status;

constexpr char kYearPicture[] = "#######";
constexpr char kIncomePicture[] = "     $$###,###,###.##";
constexpr char kTaxPicture[] = "$$###,###,###.##";
constexpr int kFirstIncomeYear = 1982;
constexpr int kFirstTaxYear = 1981;
constexpr int kFirstListRow = 5;
constexpr int kLastListRow = 23;

// The record of year/quarter, or nothing beyond the file.
const data::SalesRecord* QuarterOf(const std::vector<data::SalesRecord>& records, int year,
                                   int quarter) {
  const int64_t n = invoicing::SalesRecordOf(year, quarter);
  // Record numbers start at 1 and indexes at 0; a number outside the file gives nullptr, which
  // callers must test for.
  if (n < 1 || n > static_cast<int64_t>(records.size())) return nullptr;
  return &records[static_cast<size_t>(n - 1)];
}

std::string YearAndQuarter(int year, int quarter) {
  return ui::FormatPicture(kYearPicture, year) + ui::FormatPicture(kYearPicture, quarter);
}

std::string Income(double cents) { return ui::FormatPicture(kIncomePicture, cents / 100); }

// One screen of lines under the heading, the rest on the next screens after a key.
void ShowPages(data::Session& s, const std::string& title, const std::string& heads,
               const std::vector<std::string>& lines) {
  size_t next = 0;
  // Testing at the end shows the heading and waits once even when there are no lines. Rows 5 to 23
  // hold 19 lines, so 40 lines take three screens of 19, 19 and 2.
  do {
    s.platform.screen.Clear(s.state.Attribute());
    ui::WriteAt(s, 1, 32, title, s.state.Attribute());
    ui::WriteAt(s, 3, 1, heads, s.state.Attribute());
    for (int row = kFirstListRow; row <= kLastListRow && next < lines.size(); ++row)
      ui::WriteAt(s, row, 1, lines[next++], s.state.Attribute());
    ui::AskContinue(s, ui::kAnyKeyMessage);
  } while (next < lines.size());
}

}  // namespace

Status ReadSalesHistory(data::Session& s, std::vector<data::SalesRecord>* records) {
  records->clear();
  platform::RecordFile* file = invoicing::SalesHistoryFile(s);
  if (!file) return Status::Invalid("the sales history is not open");
  return data::ScanRecords<data::SalesRecord>(*file, 1, 0,
                                              [&](int64_t, const data::SalesRecord& r) {
                                                // Nothing is filtered out here, because QuarterOf
                                                // finds record n at index n - 1; dropping one record
                                                // would shift the later quarters.
                                                records->push_back(r);
                                                return true;
                                              });
}

std::vector<std::string> IncomeLines(const std::vector<data::SalesRecord>& records,
                                     int currentYear) {
  std::vector<std::string> lines;
  double sales = 0, cost = 0;
  for (int year = kFirstIncomeYear; year <= currentYear; ++year) {
    for (int quarter = 1; quarter <= 4; ++quarter) {
      const data::SalesRecord* r = QuarterOf(records, year, quarter);
      // A quarter without a record is passed over here, while TaxLines stops at the first one. A
      // quarter with zero sales stays out of the totals too, even if it has a cost.
      if (!r || r->SalesTotal == 0) continue;
      sales += r->SalesTotal;
      cost += r->SalesCost;
      lines.push_back(YearAndQuarter(year, quarter) + Income(r->SalesTotal) + Income(r->SalesCost) +
                      Income(r->SalesTotal - r->SalesCost));
    }
  }
  lines.emplace_back();
  // Year and quarter take seven places each, so the totals start at column 15 to fall under the
  // amounts above.
  lines.push_back(ui::PrintRow()
                      .At(1, "  TOTALS:")
                      .At(15, Income(sales) + Income(cost) + Income(sales - cost))
                      .Text());
  return lines;
}

std::string TaxHeads(const data::Profile& profile) {
  ui::PrintRow row("   YEAR   QUARTER ");
  const int ends[] = {31, 47, 63, 79};
  for (int i = 0; i < 4; ++i) row.RightAt(ends[i], data::Trim(profile[71 + i]));
  return data::TrimRight(row.Text());
}

std::vector<std::string> TaxLines(const std::vector<data::SalesRecord>& records, int currentYear) {
  std::vector<std::string> lines;
  for (int year = kFirstTaxYear; year <= currentYear; ++year) {
    for (int quarter = 1; quarter <= 4; ++quarter) {
      const data::SalesRecord* r = QuarterOf(records, year, quarter);
      if (!r) return lines;
      const double taxes[] = {r->SalesTax1, r->SalesTax2, r->SalesTax3, r->SalesTax4};
      // The sum keeps its sign and is in dollars: 500 and -500 cents give 0 and drop the quarter.
      // The 1e-9 allowance keeps a sum of exactly one cent in the list despite rounding.
      const double sum = (taxes[0] + taxes[1] + taxes[2] + taxes[3]) / 100;
      // Taxes that cancel out (a refund in the same quarter) leave nothing to report.
      if (std::fabs(sum) < 0.01 - 1e-9) continue;
      std::string line = YearAndQuarter(year, quarter);
      for (double cents : taxes) line += ui::FormatPicture(kTaxPicture, cents / 100);
      lines.push_back(line);
    }
  }
  return lines;
}

void SalesReports(data::Session& s) {
  s.state.StepCode = 0;
  if (!ledger::OpenCompanyFilesForStep(s)) return;
  const int year = invoicing::CurrentYearOf(s);
  ledger::RequireLedgerOk(invoicing::OpenSalesHistory(s, year), "open the sales history");
  std::vector<data::SalesRecord> records;
  ledger::RequireLedgerOk(ReadSalesHistory(s, &records), "read the sales history");

  ShowPages(s, "INCOME FROM SALES", kIncomeHeads, IncomeLines(records, year));
  // Both reports work from the vector, so the files can be closed before the second one is shown.
  s.CloseAll();
  ShowPages(s, "SALES TAX REPORT", TaxHeads(s.state.profile), TaxLines(records, year));
  ui::ClearPromptLine(s);
}

}  // namespace kestrel::reports

// InvoiceReport (menu 5.2): the invoice lines of the invoice file selected by invoice number
// range, customer and item, on the screen and optionally on paper, with their totals; and
// ItemSummary, the units and dollars invoiced per item in the range, gathered in the work file
// TEMPFIL while the lines are listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/invoice_records.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::invoicing {

struct InvoiceSelection {
  double lowest = 0;
  double highest = 0;    // 0: no upper bound
  int64_t customer = 0;  // ACCTHDR record; 0: every customer
  int64_t item = 0;      // 0: every item
};

// A line record of the selection (never a tax record; shipping records like any line).
bool IsSelected(const data::InvoiceRecord& record, const InvoiceSelection& selection);

// The column heading: prices, cost, gain and tax for every customer, description and total
// for one.
std::string InvoiceReportHeading(bool oneCustomer);
// One listed line. `description` is the item's (blank for item 0); used for one customer.
std::string InvoiceReportLine(const data::InvoiceRecord& record, bool oneCustomer,
                              const std::string& description);

// Cents summed over the listed lines.
struct InvoiceReportTotals {
  int64_t sales = 0;
  int64_t cost = 0;
  int64_t tax = 0;
};
void AddToTotals(const data::InvoiceRecord& record, InvoiceReportTotals* totals);
std::string InvoiceReportTotalsLine(const InvoiceReportTotals& totals, bool oneCustomer);

// The per-item units and dollars of one run of the report, in TEMPFIL (record = item) with a
// flag per item telling which records this run wrote.
class ItemTotals {
 public:
  explicit ItemTotals(data::Session& s) : s_(s) {}
  ~ItemTotals();
  platform::Status Open();
  platform::Status Add(int64_t item, double units, double dollars);
  bool Has(int64_t item) const;
  platform::Status Read(int64_t item, data::ItemSummaryRecord* record);
  // Closes and deletes the work file.
  platform::Status Close();

 private:
  data::Session& s_;
  std::vector<bool> written_;
};

// " ITEM   DESCRIPTION" ... and one summary line.
std::string ItemSummaryHeading();
std::string ItemSummaryLine(int64_t item, const std::string& description,
                            const data::ItemSummaryRecord& record);

// Menu 5.2.
void InvoiceReport(data::Session& s);

}  // namespace kestrel::invoicing

/*
 * Posts invented charge invoices for the closing months of the demonstration year, one at a time
 * through the invoicing module's own posting call. The sales history must be open for the last
 * year of business before the first invoice goes in. After that, the shared generator decides
 * days, customers, items and quantities, so adding, dropping or reordering a draw changes
 * everything drawn later from it.
 */
#include "start/demo_invoices.h"

#include <algorithm>
#include <string>

#include "data/codec.h"
#include "data/money.h"
#include "inventory/item_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_files.h"
#include "invoicing/post_invoice.h"

namespace kestrel::start {

using platform::Status;

namespace {

constexpr int kInvoiceMonths = 3;
constexpr int kFirstInvoiceNumber = 3001;

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "MM-DD-YY" of day `day` of the month `offset` months after the first month of business.
std::string DateIn(const DemoSize& size, int offset, int day, int* year) {
  // Counts months from year 0 so that the year carries over by itself: 2025, month 12, offset 9
  // gives 24320, hence year 2026, remainder 8, month 09.
  const int months = size.firstYear * 12 + (size.firstMonth - 1) + offset;
  *year = months / 12;
  return TwoDigits(months % 12 + 1) + "-" + TwoDigits(day) + "-" + TwoDigits(*year % 100);
}

}  // namespace

Status PostDemoInvoices(data::Session& s, const DemoSize& size, const DemoBooks& books,
                        DemoRandom& random, DemoReport* report) {
  // With an empty list Between(0, -1) would return 0 and index a missing element.
  if (books.customers.empty() || books.items.empty()) return Status::Ok();
  int lastYear = 0;
  DateIn(size, size.months - 1, 28, &lastYear);
  Status st = invoicing::OpenInvoiceFiles(s);
  // The history covers the year of the last invoice even when today's date is not set yet.
  if (st.ok() && invoicing::CurrentYearOf(s) < lastYear) {
    st = invoicing::OpenSalesHistory(s, lastYear);
  }
  if (!st.ok()) return st;
  // Numbering continues after the last number on file, but never starts below 3001.
  double number = std::max<double>(kFirstInvoiceNumber, s.state.counts.InvLastNumber + 1);
  for (int month = size.months - kInvoiceMonths; month < size.months; ++month) {
    // Stopping at 27 keeps the day valid in February too.
    for (int day = 2; day <= 27; day += static_cast<int>(random.Between(2, 5))) {
      const size_t pick =
          static_cast<size_t>(random.Between(0, static_cast<int64_t>(books.customers.size()) - 1));
      // The long account keeps exactly the entries asked for.
      if (size.longAccountEntries > 0 && pick == static_cast<size_t>(kLongCustomer)) continue;
      const DemoAccount& customer = books.customers[pick];
      invoicing::Invoice invoice;
      int year = 0;
      invoice.date = DateIn(size, month, day, &year);
      invoice.number = number++;
      invoice.shipTo.record = customer.header;
      invoice.billTo.record = customer.header;
      invoice.ratePercent = customer.ratePercent;
      const int lines = static_cast<int>(random.Between(1, 3));
      for (int n = 0; n < lines; ++n) {
        const DemoBooks::Priced& priced = books.items[static_cast<size_t>(
            random.Between(0, static_cast<int64_t>(books.items.size()) - 1))];
        data::ItemRecord item;
        st = inventory::ReadItem(s, priced.number, &item);
        if (!st.ok()) return st;
        invoicing::InvoiceLine line;
        line.item = priced.number;
        line.quantity = static_cast<double>(random.Between(1, 4));
        // Level 'C' gives index 2; letters outside A to D fall to the nearest end. A zero price
        // there means the first price applies.
        const int level = std::clamp(customer.priceLevel - 'A', 0, 3);
        const double base = priced.prices[level] != 0 ? priced.prices[level] : priced.prices[0];
        // Going through cents first makes the extension agree with the unit price stored on the
        // line.
        line.unitPrice =
            data::DollarsOf(data::CentsOf(invoicing::AdjustedPrice(base, customer.ratePercent)));
        line.extensionCents = invoicing::ExtensionCents(line.quantity, line.unitPrice);
        line.entered = true;
        line.description = item.ItemDescription;
        invoice.lines.push_back(line);
      }
      if (random.Chance(40)) invoice.shipping = static_cast<double>(random.Between(6, 25));
      st = invoicing::PostInvoice(s, invoice);
      if (!st.ok()) return st;
      if (report) ++report->entries;
    }
  }
  return Status::Ok();
}

}  // namespace kestrel::start

/*
 * Turns one finished invoice into records of the invoice, item, account and sales history files.
 * PostInvoice checks that the invoice file is open, clears the result and runs a Posting object
 * inside one journaled update. Run carries out the steps in a fixed order and stops at the first
 * failing status. The steps share the session's InvoiceCount, which moves on with each record
 * appended, and the result struct, whose sales and cost sums are built up by the lines and then
 * read by the sales history step.
 */
#include "invoicing/post_invoice.h"

#include <string>

#include "accounts/account_file.h"
#include "accounts/write_entry.h"
#include "data/codec.h"
#include "data/invoice_records.h"
#include "data/journaled.h"
#include "data/money.h"
#include "inventory/cost_layers.h"
#include "inventory/item_file.h"
#include "invoicing/invoice_files.h"

namespace kestrel::invoicing {

using data::InvoiceRecord;
using data::MarkedNumber;
using platform::RecordFile;
using platform::Status;

namespace {

constexpr int64_t kNotBilled = 999999;
constexpr char kInvoiceEntryKind[] = "1";
constexpr char kReceiptEntryKind[] = "2";
constexpr char kInvoiceInitials[] = "***";

// Serves one invoice and holds references only, so the session, the invoice and the result must
// outlive it. The constructor dereferences InvoiceFile(s), which is why PostInvoice tests that
// pointer first.
class Posting {
 public:
  Posting(data::Session& s, const Invoice& invoice, PostedInvoice* posted)
      : s_(s), invoice_(invoice), posted_(*posted), invoices_(*InvoiceFile(s)) {}

  Status Run() {
    const InvoiceTotals totals = ComputeTotals(invoice_);
    const int64_t before = s_.state.counts.InvoiceCount;
    // With 120 records in the file this is 121. That record is the tax record when there is tax,
    // otherwise the first line record.
    posted_.firstRecord = before + 1;
    Status st = WriteTaxRecord(totals);
    if (!st.ok()) return st;
    st = WriteLines();
    if (!st.ok()) return st;
    InvoiceRecord control;
    // InvoiceCount is read after the tax and line records were appended: 120 records before, one
    // tax record and three lines give 124.
    control.InvAccountRecord =
        MarkedNumber::Number(static_cast<double>(s_.state.counts.InvoiceCount));
    control.InvNumber = invoice_.number;
    st = data::WriteInvoiceRecord(invoices_, data::kInvoiceControlRecord, control);
    if (!st.ok()) return st;
    s_.state.counts.InvLastNumber = invoice_.number;
    st = PostEntries(totals, before);
    if (!st.ok()) return st;
    // Must come after WriteLines, because it adds the salesTotal and costTotal gathered there.
    st = AddToSalesHistory(totals);
    if (!st.ok()) return st;
    if (invoice_.shipping != 0) {
      InvoiceRecord shipping;
      shipping.InvAccountRecord =
          MarkedNumber::Number(static_cast<double>(invoice_.ChargedAccount()));
      shipping.InvNumber = invoice_.number;
      shipping.InvQuantity = 1;
      shipping.InvItem = kShippingItem;
      shipping.InvExtension = invoice_.shipping;
      st = Append(shipping);
      if (!st.ok()) return st;
    }
    return Status::Ok();
  }

 private:
  // The count moves only when the write succeeded, so InvoiceCount never covers a record that
  // failed to be written. WriteTaxRecord keeps the same rule for its own record type.
  Status Append(const InvoiceRecord& record) {
    const int64_t n = s_.state.counts.InvoiceCount + 1;
    Status st = data::WriteInvoiceRecord(invoices_, n, record);
    if (st.ok()) s_.state.counts.InvoiceCount = n;
    return st;
  }

  Status WriteTaxRecord(const InvoiceTotals& totals) {
    if (totals.totalTaxCents == 0) return Status::Ok();
    data::InvoiceTaxRecord tax;
    tax.InvTax1 = data::DollarsOf(totals.taxCents[0]);
    tax.InvTax2 = data::DollarsOf(totals.taxCents[1]);
    tax.InvTax3 = data::DollarsOf(totals.taxCents[2]);
    tax.InvTax4 = data::DollarsOf(totals.taxCents[3]);
    const int64_t n = s_.state.counts.InvoiceCount + 1;
    Status st = data::WriteInvoiceTaxRecord(invoices_, n, tax);
    if (st.ok()) s_.state.counts.InvoiceCount = n;
    return st;
  }

  Status WriteLines() {
    const bool tracked = s_.state.profile[17] == "Y";
    const inventory::CostMethod method = inventory::CostMethodOf(s_.state.profile);
    const int count = invoice_.LineCount();
    for (int n = 0; n < count; ++n) {
      const InvoiceLine& line = invoice_.lines[static_cast<size_t>(n)];
      double cost = 0;
      // Item 0 marks a line without an item. Without inventory control no item is read and the
      // line's cost stays 0.
      if (tracked && line.item != 0) {
        data::ItemRecord item;
        Status st = inventory::ReadItem(s_, line.item, &item);
        if (!st.ok()) return st;
        if (inventory::IsTrackedItem(item)) {
          // IssueUnits and CountSale both change the record in memory, and one WriteItem then
          // stores both changes. When two lines name the same item, the second reads what the
          // first wrote.
          cost = inventory::IssueUnits(&item, line.quantity, method);
          inventory::CountSale(&item, line.quantity, invoice_.date);
          st = inventory::WriteItem(s_, line.item, item);
          if (!st.ok()) return st;
        }
        posted_.costTotal += cost;
      }
      if (line.quantity == 0) continue;
      InvoiceRecord record;
      record.InvAccountRecord =
          MarkedNumber::Number(static_cast<double>(invoice_.ChargedAccount()));
      record.InvNumber = invoice_.number;
      record.InvQuantity = line.quantity;
      record.InvItem = line.item;
      record.InvExtension = data::RoundToS4(line.quantity * line.unitPrice);
      record.InvCost = cost;
      // The taxes are added as whole cents and turned into dollars once, so no rounding error
      // builds up between them.
      int64_t taxCents = 0;
      for (int64_t t : line.taxCents) taxCents += t;
      record.InvTax = data::DollarsOf(taxCents);
      posted_.salesTotal += record.InvExtension;
      Status st = Append(record);
      if (!st.ok()) return st;
    }
    return Status::Ok();
  }

  Status PostEntries(const InvoiceTotals& totals, int64_t before) {
    accounts::Account charged;
    Status st = accounts::LoadAccount(s_, invoice_.ChargedAccount(), &charged);
    if (!st.ok()) return st;
    accounts::NewEntry entry;
    data::EntryRecord& e = entry.entry;
    e.EntAccountId = charged.lookup.LkpAccountId;
    e.EntHeaderRecord = invoice_.ChargedAccount();
    e.EntAmount = totals.invoiceTotal;
    e.EntBilledDate = kNotBilled;
    e.EntDate = DateNumberOf(invoice_.date);
    e.EntKind = kInvoiceEntryKind;
    e.EntItemNumber = kInvoiceEntryItem;
    e.EntReference = static_cast<int64_t>(invoice_.number);
    e.EntEmployeeInitials = kInvoiceInitials;
    e.EntHours = MarkedNumber::Number(0);
    e.EntEmployeeRecord = invoice_.salesman;
    // Holds the count from before the posting, which is one less than firstRecord: 120 when the
    // invoice starts at record 121.
    e.EntInvoiceRecord = MarkedNumber::Number(static_cast<double>(before));
    entry.total = accounts::CachedTotalOfKind(charged.lookup.LkpKind);
    entry.syncEachStep = false;
    accounts::WrittenEntry written;
    st = accounts::WriteEntry(s_, entry, &written);
    if (!st.ok()) return st;
    posted_.invoiceEntry = written.record;
    // With nothing received the work ends here and receiptEntry keeps the 0 that PostInvoice set.
    if (invoice_.received <= 0) return Status::Ok();
    // The same entry is used again, so account, date, salesman and invoice record are those set
    // above. The negative amount works against the invoice entry: 50.00 received is entered as
    // -50.00.
    e.EntAmount = -invoice_.received;
    e.EntKind = kReceiptEntryKind;
    e.EntItemNumber = kReceiptItem;
    e.EntReference = invoice_.checkNumber;
    st = accounts::WriteEntry(s_, entry, &written);
    if (st.ok()) posted_.receiptEntry = written.record;
    return st;
  }

  Status AddToSalesHistory(const InvoiceTotals& totals) {
    RecordFile* history = SalesHistoryFile(s_);
    if (!history) return Status::Invalid("sales history not open");
    const int64_t n = SalesRecordOfDate(invoice_.date);
    if (n < 2) return Status::Invalid("invoice date outside the sales history: " + invoice_.date);
    data::SalesRecord quarter;
    Status st = data::ReadRecord(*history, n, &quarter);
    // A quarter without a record starts from the defaults and is created by the write below. Other
    // read errors stop the posting.
    if (st.IsNotFound())
      quarter = data::SalesRecord{};
    else if (!st.ok())
      return st;
    // The sums are in dollars and the history is in cents, so 12.50 adds 1250. The taxes below are
    // already cents and are added as they are.
    quarter.SalesTotal += posted_.salesTotal * 100;
    quarter.SalesCost += posted_.costTotal * 100;
    quarter.SalesTax1 += static_cast<double>(totals.taxCents[0]);
    quarter.SalesTax2 += static_cast<double>(totals.taxCents[1]);
    quarter.SalesTax3 += static_cast<double>(totals.taxCents[2]);
    quarter.SalesTax4 += static_cast<double>(totals.taxCents[3]);
    return data::WriteRecord(*history, n, quarter);
  }

  data::Session& s_;
  const Invoice& invoice_;
  PostedInvoice& posted_;
  RecordFile& invoices_;
};

}  // namespace

Status PostInvoice(data::Session& s, const Invoice& invoice, PostedInvoice* posted) {
  if (!InvoiceFile(s)) return Status::Invalid("invoice file not open");
  PostedInvoice local;
  // A caller that passes null still gets a full posting, with the results kept in the local
  // struct. Clearing the target stops values of an earlier invoice from showing through in a
  // struct used again.
  PostedInvoice* out = posted ? posted : &local;
  *out = PostedInvoice{};
  // One update: the journal makes the whole invoice reach the files, or none of it.
  return data::Journaled(s, [&] { return Posting(s, invoice, out).Run(); });
}

}  // namespace kestrel::invoicing

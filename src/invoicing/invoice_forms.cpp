/*
 * Builds the printed copies of one invoice row by row and sends them to the printer.
 * PrintInvoiceForms makes one FormPrinter and runs Copy for each copy in the FormPlan; Copy prints
 * the heading, the invoice lines, then the totals and message lines where the plan calls for them.
 * Printed rows go through FormPrinter::Line, which passes pageLines along, and that count decides
 * when a page is ended and headed again. Copy restarts the page number but not pageLines, so the
 * caller must end the page or zero the count between copies.
 */
#include "invoicing/invoice_forms.h"

#include <cmath>
#include <cstdlib>

#include "data/text.h"
#include "inventory/item_line.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"

namespace kestrel::invoicing {

using platform::Status;
using ui::PrintRow;

namespace {

constexpr int kRightColumn = 45;
constexpr int kAmountColumn = 65;
constexpr int kDoubleSpacedBelow = 16;

// Both pictures are 12 characters wide, so an extension appended to a price printed at column 53
// starts at column 65, the same as kAmountColumn.
std::string PriceText(double price) {
  return ui::FormatPicture(inventory::HasThirdDecimal(price) ? "$$####,,.###" : "$$#####,,.##",
                           price);
}

// An amount of the form's right-hand column: its absolute value, "CR" after a negative one.
std::string CreditAmount(double dollars) {
  std::string text = ui::FormatPicture("$$####,,.##", std::fabs(dollars));
  return dollars < 0 ? text + "CR" : text;
}

// The sign is taken off before formatting and shown as a trailing "CR", so a quantity of -3 prints
// as 3CR.
std::string QuantityText(double quantity) {
  std::string text = ui::PlainNumber(std::fabs(quantity));
  return quantity < 0 ? text + "CR" : text;
}

int AddressColumn(const data::Profile& p) { return p[65] == "Y" ? 12 : 10; }

// Keeps references to the session, invoice and plan, so it must not outlive the call that made it.
// Most methods fold each result into a Status with FirstFailure; the print call is an argument and
// runs whatever the status already holds, so a failed row does not stop the rows after it.
class FormPrinter {
 public:
  FormPrinter(data::Session& s, const Invoice& invoice, const InvoiceTotals& totals,
              const FormPlan& plan)
      : s_(s), invoice_(invoice), totals_(totals), plan_(plan), p_(s.state.profile) {}

  Status Line(const std::string& text) { return ui::PrintLine(s_, pageLines, text); }
  Status Line(const PrintRow& row) { return Line(row.Text()); }

  Status Heading(int copy, int page) {
    Status st = BusinessHeading();
    st = platform::FirstFailure(st, Line(""));
    // Pick sheets are tested first because Priced() is also true for the leading pick sheets,
    // which would otherwise be titled as invoices.
    std::string title = plan_.pickSheets     ? "  PICK SHEET"
                        : plan_.Priced(copy) ? "I N V O I C E"
                                             : "PACKING SLIP";
    st = platform::FirstFailure(st, Line(PrintRow().At(34, title)));
    // Number of the first copy after the invoices. With extra 1, invoices 1 and packingSlips 2,
    // copies 1 and 3 are unmarked while 2 and 4 get "(COPY)". An empty row replaces the mark, so
    // the heading keeps its height.
    const bool firstSlip = copy == plan_.extra + plan_.invoices + 1;
    st = platform::FirstFailure(
        st, Line(copy > 1 && !firstSlip ? PrintRow().At(38, "(COPY)") : PrintRow()));
    st = platform::FirstFailure(
        st,
        Line(
            PrintRow().At(5, "DATE: " + invoice_.date).At(69, ui::FormatPicture("PAGE ##", page))));
    st = platform::FirstFailure(st, Line(""));
    st = platform::FirstFailure(st, Addresses(copy));
    st = platform::FirstFailure(st, Line(""));
    st = platform::FirstFailure(st, Line(""));
    PrintRow numbers;
    // A zero invoice number is left out, but the row is printed even when empty so the rows below
    // do not move up.
    if (!plan_.pickSheets && invoice_.number != 0) {
      numbers.At(5, "Invoice Number: " + ui::PlainNumber(invoice_.number));
    }
    if (!invoice_.purchaseOrder.empty() && invoice_.purchaseOrder[0] != ' ') {
      numbers.At(41, "Purchase Order number: " + invoice_.purchaseOrder);
    }
    st = platform::FirstFailure(st, Line(numbers));
    st = platform::FirstFailure(st, Line(""));
    st = platform::FirstFailure(st, Line(PrintRow().At(5, invoice_.comment)));
    st = platform::FirstFailure(st, Line(""));
    PrintRow heads = PrintRow().At(5, "QUANTITY   ITEM  DESCRIPTION");
    if (plan_.Priced(copy)) heads.At(55, "UNIT PRICE  EXTENSION");
    st = platform::FirstFailure(st, Line(heads));
    return platform::FirstFailure(st, Line(""));
  }

  // Page 1 is headed here and page_ then stands at 2 for the first page break. The rows of this
  // copy are counted on top of whatever pageLines holds on entry.
  void Copy(int copy, Status* st) {
    page_ = 1;
    *st = platform::FirstFailure(*st, Heading(copy, page_++));
    const int count = invoice_.LineCount();
    const bool remarksShown = p_[67] == "Y";
    for (int n = 1; n <= count; ++n) {
      const InvoiceLine& line = invoice_.lines[static_cast<size_t>(n - 1)];
      // A line without an item takes no row, though it still counts towards the double-spacing
      // limit below.
      if (line.item == 0) continue;
      PrintRow row;
      if (line.entered) {
        row.At(4, QuantityText(line.quantity)).At(15, ui::FormatPicture("#####", line.item));
      }
      row.At(22, line.description);
      // With remarks the description row goes out first and a fresh row carries the remarks, so
      // the prices end up beside the remarks and the quantity is not printed twice.
      if (remarksShown && !line.remarks.empty()) {
        *st = platform::FirstFailure(*st, Line(row));
        row = PrintRow().At(22, line.remarks);
      }
      if (plan_.Priced(copy)) {
        // When the next line was not typed but has a description, this line gets its extension
        // alone, at column 53, without a unit price.
        if (NextIsNormal(n)) {
          // Needs a positive quantity: a returned or zero quantity at price 0 still prints its
          // amounts.
          if (line.quantity > 0 && line.unitPrice == 0) {
            row.At(67, "NO CHARGE ");
          } else {
            // Extensions are held in cents; -1250 becomes -12.5 and prints as 12.50 followed by
            // "CR".
            row.At(53, PriceText(line.unitPrice) +
                           CreditAmount(static_cast<double>(line.extensionCents) / 100));
          }
        } else {
          row.At(53, CreditAmount(static_cast<double>(line.extensionCents) / 100));
        }
      }
      *st = platform::FirstFailure(*st, Line(row));
      // 15 lines are double spaced and take 30 rows; 16 lines are printed single spaced.
      if (!remarksShown && count < kDoubleSpacedBelow) *st = platform::FirstFailure(*st, Line(""));
      // Runs after the last line too, so the totals may begin on a new page below a full heading.
      BreakPageIfFull(copy, st);
    }
    if (plan_.Priced(copy)) *st = platform::FirstFailure(*st, Totals());
    if (!plan_.pickSheets) MessageLines(copy, st);
  }

  // Rows counted on the current page. Public because InvoiceHeading carries the count in and out
  // and PrintInvoiceForms resets it between single sheets.
  int pageLines = 0;

 private:
  // The line after n prints its own prices: it has a typed quantity or no description.
  bool NextIsNormal(int n) const {
    // n counts from 1 while the vector counts from 0, so lines[n] is the line after n; past the
    // end there is nothing to continue and the answer is true.
    if (n >= static_cast<int>(invoice_.lines.size())) return true;
    const InvoiceLine& next = invoice_.lines[static_cast<size_t>(n)];
    return next.entered || data::Trim(next.description).empty();
  }

  void BreakPageIfFull(int copy, Status* st) {
    // With a form length of 66 the page ends once 57 rows have been counted; 56 rows still leave
    // it open.
    if (pageLines <= ui::FormLength(p_) - 10) return;
    *st = platform::FirstFailure(*st, ui::EndPage(s_, pageLines));
    *st = platform::FirstFailure(*st, Heading(copy, page_++));
  }

  Status BusinessHeading() {
    Status st;
    // Five empty rows take the place of the five profile lines, so the rest of the form starts at
    // the same height as when they are printed.
    if (p_[5] == "Y" || (p_[5] != "N" && p_[6] == "C")) {
      for (int i = 0; i < 5; ++i) st = platform::FirstFailure(st, Line(""));
      return st;
    }
    // Neither printed nor spaced: the heading is then five rows shorter.
    if (p_[5] != "N") return st;
    for (int i = 0; i <= 4; ++i) {
      const std::string& text = p_[static_cast<size_t>(i)];
      // Trailing blanks are trimmed before centring, otherwise the stored padding would pull the
      // text to the left.
      const int col =
          p_[65] == "Y" ? 5 : ui::CentredColumn(static_cast<int>(data::TrimRight(text).size()));
      st = platform::FirstFailure(st, Line(PrintRow().At(col, data::TrimRight(text))));
    }
    return st;
  }

  Status Addresses(int copy) {
    const int x = AddressColumn(p_);
    Status st;
    if (!invoice_.SeparateBillTo()) {
      const InvoiceParty& a = invoice_.shipTo;
      st = platform::FirstFailure(st, Line(PrintRow().At(x, "SOLD TO: " + a.accountNumber)));
      st = platform::FirstFailure(st, Line(""));
      st = platform::FirstFailure(st, Line(PrintRow().At(x, a.name)));
      for (const std::string& address : a.address)
        st = platform::FirstFailure(st, Line(PrintRow().At(x, address)));
      st = platform::FirstFailure(st, Line(""));
      // The line stays when there is no telephone, so the lines start at the same place on
      // every form.
      PrintRow phone;
      if (!data::Trim(a.telephone).empty()) phone.At(x, TelephoneText(a.telephone));
      return platform::FirstFailure(st, Line(phone));
    }
    // Ship-to first on pick sheets, on the first copy and on the first packing slip.
    const bool shipToFirst =
        plan_.pickSheets || copy == 1 || copy == plan_.extra + plan_.invoices + 1;
    // With extra 1, invoices 1 and one packing slip, copies 1 and 3 have the ship-to party on the
    // left and copy 2 has the bill-to party there. Labels and parties are swapped by the same flag
    // and must stay in step.
    const InvoiceParty& left = shipToFirst ? invoice_.shipTo : invoice_.billTo;
    const InvoiceParty& right = shipToFirst ? invoice_.billTo : invoice_.shipTo;
    const std::string leftLabel = shipToFirst ? "SHIP TO: " : "BILL TO: ";
    const std::string rightLabel = shipToFirst ? "BILL TO: " : "SHIP TO: ";
    st = platform::FirstFailure(st, Line(PrintRow()
                                             .At(x, leftLabel + left.accountNumber)
                                             .At(kRightColumn, rightLabel + right.accountNumber)));
    st = platform::FirstFailure(st, Line(""));
    st = platform::FirstFailure(st, Line(PrintRow().At(x, left.name).At(kRightColumn, right.name)));
    for (size_t i = 0; i < 3; ++i) {
      st = platform::FirstFailure(
          st, Line(PrintRow().At(x, left.address[i]).At(kRightColumn, right.address[i])));
    }
    st = platform::FirstFailure(st, Line(""));
    PrintRow phones;
    if (!data::Trim(left.telephone).empty()) phones.At(x, TelephoneText(left.telephone));
    if (!data::Trim(right.telephone).empty()) {
      phones.At(kRightColumn, TelephoneText(right.telephone));
    }
    return platform::FirstFailure(st, Line(phones));
  }

  Status Totals() {
    Status st;
    // Tested against zero rather than for a positive value, so the tax of a credit invoice is
    // printed as well, with "CR".
    if (totals_.totalTaxCents != 0) {
      st = platform::FirstFailure(st, Line(""));
      st = platform::FirstFailure(
          st, Line(PrintRow()
                       .At(22, "Sales tax")
                       .At(kAmountColumn,
                           CreditAmount(static_cast<double>(totals_.totalTaxCents) / 100))));
      st = platform::FirstFailure(st, Line(""));
    }
    // Shipping is already in dollars, unlike the tax, and is not divided by 100.
    if (invoice_.shipping != 0) {
      st = platform::FirstFailure(st, Line(""));
      st = platform::FirstFailure(
          st,
          Line(
              PrintRow().At(22, kShippingName).At(kAmountColumn, CreditAmount(invoice_.shipping))));
      st = platform::FirstFailure(st, Line(""));
    }
    st = platform::FirstFailure(st, Line(""));
    std::string label = "INVOICE TOTAL";
    // A negative rate is a discount: -5 is shown as 5 percent. Zero or a positive rate leaves the
    // label plain.
    if (invoice_.ratePercent < 0) {
      label += ui::FormatPicture(" (includes ##.#% discount)", std::fabs(invoice_.ratePercent));
    }
    st = platform::FirstFailure(
        st, Line(PrintRow().At(22, label).At(kAmountColumn, CreditAmount(totals_.invoiceTotal))));
    st = platform::FirstFailure(st, Line(""));
    // Without a payment no balance is printed. A total of 100.00 with 40.00 received gives a
    // balance due of 60.00.
    if (invoice_.received > 0) {
      st = platform::FirstFailure(st, Line(""));
      std::string paid = "AMOUNT PAID";
      if (invoice_.checkNumber > 0) {
        paid += " - Check Number" + ui::PlainNumber(static_cast<double>(invoice_.checkNumber));
      }
      st = platform::FirstFailure(st, Line(PrintRow().At(22, paid).Amount(
                                          kAmountColumn, "$$####,,.##", invoice_.received)));
      st = platform::FirstFailure(st, Line(""));
      st = platform::FirstFailure(st, Line(PrintRow()
                                               .At(22, "BALANCE DUE")
                                               .Amount(kAmountColumn, "$$####,,.##",
                                                       totals_.invoiceTotal - invoice_.received)));
    }
    return st;
  }

  void MessageLines(int copy, Status* st) {
    if (data::Trim(p_[30]).empty()) return;
    *st = platform::FirstFailure(*st, Line(""));
    *st = platform::FirstFailure(*st, Line(""));
    // Up to ten message lines, ended by the first blank one; text after a gap is not printed. The
    // page is checked before each line, so a long message can run on under a new heading.
    for (size_t e = 30; e <= 39 && !data::Trim(p_[e]).empty(); ++e) {
      BreakPageIfFull(copy, st);
      *st = platform::FirstFailure(*st, Line(data::TrimRight(p_[e])));
    }
  }

  data::Session& s_;
  const Invoice& invoice_;
  // Held by value, unlike its neighbours: InvoiceHeading passes a temporary InvoiceTotals, and a
  // reference to it would dangle as soon as the constructor returned.
  const InvoiceTotals totals_;
  const FormPlan& plan_;
  const data::Profile& p_;
  // Number the next heading of this copy will carry.
  int page_ = 1;
};

}  // namespace

// Short numbers are padded on the left so that the fixed positions hold: "5551234" gets three
// leading blanks, its area code is blank and left out, and the result is "Telephone:  555-1234".
// Characters after the tenth are dropped.
std::string TelephoneText(const std::string& digits) {
  std::string d = digits;
  if (d.size() < 10) d.insert(0, 10 - d.size(), ' ');
  std::string text = "Telephone:  ";
  if (!data::Trim(d.substr(0, 3)).empty()) text += "(" + d.substr(0, 3) + ") ";
  return text + d.substr(3, 3) + "-" + d.substr(6, 4);
}

Status LoadSingleSheet(data::Session& s) {
  // The literal is split because a hex escape takes in every hex digit that follows; written as
  // one string, the 8 would become part of the escape.
  return s.platform.printer.Write(
      "\x1b"
      "8");
}

bool AskForInvoiceForm(data::Session& s) {
  for (;;) {
    ui::KeyAnswer answer = ui::AskKey(s, kLoadInvoiceFormPrompt, "", true);
    if (answer.EscPressed || answer.PreviousStepRequested) return false;
    // A plain Enter goes on to load the sheet; any other key asks again.
    if (answer.key.empty()) break;
  }
  return LoadSingleSheet(s).ok();
}

Status InvoiceHeading(data::Session& s, const Invoice& invoice, const FormPlan& plan, int copy,
                      int page, int& pageLines) {
  // Heading uses no totals, so empty ones are enough. The row count is copied in and back out so
  // the caller can go on counting on the same page.
  FormPrinter printer(s, invoice, InvoiceTotals{}, plan);
  printer.pageLines = pageLines;
  Status st = printer.Heading(copy, page);
  pageLines = printer.pageLines;
  return st;
}

Status PrintInvoiceForms(data::Session& s, const Invoice& invoice, const InvoiceTotals& totals,
                         const FormPlan& plan, bool* cancelled) {
  // Cleared first, so the flag is valid on every return path.
  if (cancelled) *cancelled = false;
  FormPrinter printer(s, invoice, totals, plan);
  const bool single = ui::SingleSheets(s.state.profile);
  Status st;
  for (int copy = 1; copy <= plan.Copies(); ++copy) {
    printer.Copy(copy, &st);
    if (!single) {
      // Continuous paper: the page is ended after every copy, the last one included.
      st = platform::FirstFailure(st, ui::EndPage(s, printer.pageLines));
    } else {
      printer.pageLines = 0;
      // The prompt comes between copies only, since the first sheet is loaded beforehand and none
      // is needed after the last. Giving up returns the status of the copies already printed.
      if (copy < plan.Copies() && !AskForInvoiceForm(s)) {
        if (cancelled) *cancelled = true;
        return st;
      }
    }
  }
  return st;
}

}  // namespace kestrel::invoicing

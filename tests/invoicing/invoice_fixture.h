// A company for the invoicing tests: the posting tests' company with inventory control on (PR1
// and INVOIC2, FIFO), three taxes, the invoice files opened, two customers, and stock items
// written with the codec.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "data/company_files.h"
#include "data/invoice_records.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_files.h"
#include "support/harness.h"

namespace kestrel::invoicing::test {

// value = +-(2^(8w-9) + m) / 2^(8w-8) x 2^(e - 128), exponent in the last byte, sign in the top
// bit of the byte before it.
inline double DecodeFloat(const std::vector<uint8_t>& b, size_t at, int width) {
  const uint8_t e = b[at + width - 1];
  if (e == 0) return 0;
  const int bits = 8 * width - 9;
  double m = 0;
  for (int i = width - 2; i >= 0; --i)
    m = m * 256 + (i == width - 2 ? (b[at + i] & 0x7f) : b[at + i]);
  double v = (std::ldexp(1.0, bits) + m) / std::ldexp(1.0, bits + 1) * std::ldexp(1.0, e - 128);
  return (b[at + width - 2] & 0x80) ? -v : v;
}

inline std::string Text(const std::vector<uint8_t>& b, size_t at, size_t width) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + width));
}

class InvoiceCompany {
 public:
  explicit InvoiceCompany(kestrel::testing::TestSession& t, const std::string& element17 = "Y")
      : t_(t), c(t) {
    data::Profile& p = t.State().profile;
    p[17] = element17;
    p[18] = "F";
    p[21] = ".05";
    p[71] = "STATE";
    EXPECT_TRUE(inventory::CreateItemFile(t.Session()).ok());
    Reopen();
    customer = c.AddAccount({"1", "C1", "Brook Farm", 10000, 0, 0, 0});
    other = c.AddAccount({"1", "C2", "Harbour Stores", 0, 0, 0, 0});
    salesman = c.AddAccount({"5", "", "Dana Miles"});
  }

  void Reopen() { Reopen(t_.Session()); }
  // The company and invoice files opened on `s`, as the invoicing functions open them.
  static void Reopen(data::Session& s) {
    accounts::test::PostingCompany::Open(s);
    EXPECT_TRUE(OpenInvoiceFiles(s).ok());
  }
  static void Open(kestrel::testing::TestSession& t) { Reopen(t.Session()); }

  // An item with its newest and oldest layers (FIFO takes the oldest first).
  void StockItem(int64_t number, const std::string& name, double oldestUnits, double oldestCost,
                 double newestUnits, double newestCost) {
    c.NameItem(number, name, 0);
    data::ItemRecord item;
    ASSERT_TRUE(inventory::ReadItem(t_.Session(), number, &item).ok());
    item.ItemUnitsOldest = oldestUnits;
    item.ItemCostOldest = oldestCost;
    item.ItemUnitsNewest = newestUnits;
    item.ItemCostNewest = newestCost;
    ASSERT_TRUE(inventory::WriteItem(t_.Session(), number, item).ok());
  }
  data::ItemRecord Item(int64_t number) {
    data::ItemRecord item;
    EXPECT_TRUE(inventory::ReadItem(t_.Session(), number, &item).ok());
    return item;
  }

  InvoiceLine Line(int64_t item, double quantity, double price, int64_t tax1 = 0) {
    InvoiceLine line;
    line.item = item;
    line.quantity = quantity;
    line.unitPrice = price;
    line.extensionCents = ExtensionCents(quantity, price);
    line.taxCents[0] = tax1;
    line.entered = true;
    line.description = "line of item " + std::to_string(item);
    return line;
  }
  Invoice NewInvoice(int64_t shipTo, const std::vector<InvoiceLine>& lines) {
    Invoice invoice;
    invoice.number = t_.State().counts.InvLastNumber + 1;
    invoice.date = "06-10-95";
    invoice.shipTo.record = shipTo;
    invoice.billTo.record = shipTo;
    invoice.lines = lines;
    return invoice;
  }

  kestrel::testing::TestSession& t_;
  accounts::test::PostingCompany c;
  int64_t customer = 0;
  int64_t other = 0;
  int64_t salesman = 0;
};

}  // namespace kestrel::invoicing::test

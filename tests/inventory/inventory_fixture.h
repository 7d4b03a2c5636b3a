// A company that keeps stock, for the inventory function tests: PR1 items, two vendors in the
// account files, the inventory menu choice made, and a decoder of the test's own for the stock
// fields of a PR1 record (4-byte numbers with the exponent in the last byte, bias 128).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/company_files.h"
#include "data/record_codec.h"
#include "inventory/item_file_create.h"
#include "support/harness.h"

namespace kestrel::inventory::testing {

class StockCompany {
 public:
  explicit StockCompany(const std::string& menuItem = "4") : accounts(t, "4", menuItem) {
    t.State().profile[17] = "Y";
    t.State().profile[18] = "F";
    EXPECT_TRUE(CreateItemFile(t.Session()).ok());
    accounts.Open();
    harbourSupply = accounts.AddAccount("2", "HARBOUR SUPPLY");
    northwind = accounts.AddAccount("2", "NORTHWIND");
  }

  platform::RecordFile& Items() { return *t.Session().File(data::kItemChannel); }
  data::ItemRecord Item(int64_t n) {
    data::ItemRecord item;
    EXPECT_TRUE(data::ReadRecord(Items(), n, &item).ok()) << "item " << n;
    return item;
  }
  void PutItem(int64_t n, const data::ItemRecord& item) {
    ASSERT_TRUE(data::WriteRecord(Items(), n, item).ok());
  }
  std::vector<uint8_t> RecordBytes(int64_t n) const {
    const std::vector<uint8_t> file = t.FileBytes("PR1.001");
    const size_t from = static_cast<size_t>(n - 1) * 104;
    if (from + 104 > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(from),
                                file.begin() + static_cast<std::ptrdiff_t>(from + 104));
  }

  kestrel::testing::TestSession t;
  accounts::account_test::AccountCompany accounts;
  int64_t harbourSupply = 0;
  int64_t northwind = 0;
};

// The 4-byte number at `offset` of a record: byte 3 the exponent (0 is the value 0), the sign in
// the top bit of byte 2, the mantissa below with its leading 1 implied.
inline double S4At(const std::vector<uint8_t>& record, size_t offset) {
  const uint8_t exponent = record.at(offset + 3);
  if (exponent == 0) return 0;
  const uint32_t mantissa = (static_cast<uint32_t>(record[offset + 2] & 0x7F) << 16) |
                            (static_cast<uint32_t>(record[offset + 1]) << 8) | record[offset];
  const double value = std::ldexp(static_cast<double>(mantissa | 0x800000u), exponent - 128 - 24);
  return (record[offset + 2] & 0x80) ? -value : value;
}

inline std::string TextAt(const std::vector<uint8_t>& record, size_t offset, size_t width) {
  return std::string(record.begin() + static_cast<std::ptrdiff_t>(offset),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

// A stock item as tests start from it.
inline data::ItemRecord StockItem(const std::string& description) {
  data::ItemRecord item = BlankItem();
  item.ItemDescription = description;
  item.ItemPriceA = 4.95;
  item.ItemUnitsNewest = 10;
  item.ItemUnitsIntermediate = 5;
  item.ItemUnitsOldest = 3;
  item.ItemCostNewest = 2.00;
  item.ItemCostIntermediate = 1.50;
  item.ItemCostOldest = 1.00;
  return item;
}

}  // namespace kestrel::inventory::testing

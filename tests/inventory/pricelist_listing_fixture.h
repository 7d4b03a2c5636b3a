// A company for the pricelist display and search tests: an item file with a few items written
// through the record layouts, a company heading for the printed list, 11-inch continuous paper
// and today's date, and readers for the item numbers on the screen and the printed lines.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "inventory/item_file_create.h"
#include "item_fixture.h"

namespace kestrel::inventory::testing {

using kestrel::testing::TestSession;

class PricelistCompany : public ItemCompany {
 public:
  // element17 "Y": inventory control, units on hand, the list option question.
  explicit PricelistCompany(const std::string& element17 = "N", const std::string& menuItem = "2")
      : ItemCompany(element17) {
    data::RunState& state = t.State();
    state.profile[0] = "ACME HARDWARE";
    state.profile[1] = "12 HARBOR ROAD";
    state.profile[5] = "N";
    state.profile[6] = "C";
    state.profile[9] = "11";
    state.profile[76] = "06-15-1995";
    state.MenuItem = menuItem;
  }

  // Item `n` with its description, prices A-D, units on hand (intermediate layer) and remarks.
  void Put(int64_t n, const std::string& description, std::vector<double> prices = {},
           double onHand = 0, const std::string& remarks = "") {
    data::ItemRecord item = BlankItem();
    item.ItemDescription = description;
    prices.resize(4, 0);
    item.ItemPriceA = prices[0];
    item.ItemPriceB = prices[1];
    item.ItemPriceC = prices[2];
    item.ItemPriceD = prices[3];
    item.ItemUnitsIntermediate = onHand;
    if (!remarks.empty()) item.ItemRemarksRecord = AddMessage(remarks);
    PutItem(n, item);
    Reopen();
  }

  // Items n, n+1, ... named "ITEM <n>", one price each.
  void PutRange(int64_t first, int64_t last) {
    for (int64_t n = first; n <= last; ++n)
      Put(n, "ITEM " + std::to_string(n), {static_cast<double>(n)});
  }

  TestSession::Ended Run(const std::string& keys, void (*function)(data::Session&)) {
    t.Keys(keys);
    return t.Run(function);
  }

  // The item numbers at the start of the list rows 7-24, top to bottom.
  std::vector<int64_t> ShownItems() const {
    std::vector<int64_t> numbers;
    for (int row = 7; row <= 24; ++row) {
      const std::string number = t.Row(row).substr(0, 5);
      const size_t digit = number.find_first_not_of(' ');
      if (digit == std::string::npos || !std::isdigit(static_cast<unsigned char>(number[digit])))
        continue;
      numbers.push_back(std::stoll(number));
    }
    return numbers;
  }

  // The printed lines without the cancel of condensed print that leads the first one.
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines = t.Printed();
    if (!lines.empty() && !lines[0].empty() && lines[0][0] == '\x12') lines[0].erase(0, 1);
    return lines;
  }

  // The item numbers of the printed item lines (those starting with a number), in order.
  std::vector<int64_t> PrintedItems() const {
    std::vector<int64_t> numbers;
    for (const std::string& line : PrintedLines()) {
      if (line.size() < 6 || line[5] != ' ') continue;
      const std::string number = line.substr(0, 5);
      const size_t digit = number.find_first_not_of(' ');
      if (digit == std::string::npos || !std::isdigit(static_cast<unsigned char>(number[digit])))
        continue;
      numbers.push_back(std::stoll(number));
    }
    return numbers;
  }
};

}  // namespace kestrel::inventory::testing

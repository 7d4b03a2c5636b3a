#include "start/demo_stock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/money.h"
#include "inventory/cost_layers.h"
#include "inventory/item_file.h"
#include "inventory/receipts.h"

namespace kestrel::start {
namespace {

using platform::Status;

// The suppliers among the demo vendors, in the order of the catalogue.
enum Supplier : size_t { kPaper = 0, kToner = 1, kFurniture = 2, kStationers = 3 };

// Who the shop buys catalogue item `index` from, and from whom it bought before.
struct Sourcing {
  Supplier main;
  Supplier earlier;
};

Sourcing SourcingOf(size_t index) {
  if (index <= 2) return {kPaper, kStationers};  // paper and card stock
  if (index <= 5) return {kToner, kToner};       // toner and ink
  if (index <= 23) return {kStationers, index % 3 == 0 ? kPaper : kStationers};
  if (index <= 28) return {kFurniture, kFurniture};
  if (index <= 35) return {kToner, kStationers};  // machines and computer supplies
  return {kStationers, kStationers};              // the coffee
}

// Items the shop does not stock: the special-order desk and the delivery service.
bool Stocked(size_t index) { return index != 26 && index != 37; }

double Cents2(double dollars) { return data::DollarsOf(data::CentsOf(dollars)); }

// A receipt quantity that suits the price: cases of cheap supplies, a few pieces of furniture.
double LotSize(double price) {
  if (price < 10) return 48;
  if (price < 40) return 24;
  if (price < 150) return 6;
  return 2;
}

// "MM-DD-YY" of the 20th of the month `offset` months after the first month of business.
std::string SaleDate(const DemoSize& size, int offset) {
  const int months = size.firstYear * 12 + (size.firstMonth - 1) + offset;
  const int year = months / 12, month = months % 12 + 1;
  const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
  const std::string yy = (year % 100 < 10 ? "0" : "") + std::to_string(year % 100);
  return mm + "-20-" + yy;
}

}  // namespace

Status WriteDemoStock(data::Session& s, const DemoSize& size, const DemoBooks& books) {
  // One sale in the first month of business, the others in its last months.
  const std::string saleDates[3] = {SaleDate(size, 0), SaleDate(size, size.months - 3),
                                    SaleDate(size, size.months - 1)};
  const inventory::CostMethod method = inventory::CostMethodOf(s.state.profile);
  for (size_t i = 0; i < books.items.size(); ++i) {
    if (!Stocked(i)) continue;
    const int64_t number = books.items[i].number;
    data::ItemRecord item;
    Status st = inventory::ReadItem(s, number, &item);
    if (!st.ok()) return st;
    const double price = item.ItemPriceA;
    const double lot = LotSize(price);
    const double cost = Cents2(price * 0.58);
    const Sourcing from = SourcingOf(i);
    const int64_t mainVendor = books.vendors.at(from.main).header;
    const int64_t earlierVendor = books.vendors.at(from.earlier).header;

    // Three receipts over the year, each a little dearer, and the sales between them.
    struct Receipt {
      double cost, units;
      int64_t vendor;
    };
    const Receipt receipts[3] = {{Cents2(cost * 0.94), lot * 2, earlierVendor},
                                 {Cents2(cost * 0.97), lot, earlierVendor},
                                 {cost, lot, mainVendor}};
    for (int r = 0; r < 3; ++r) {
      // Some items were bought only twice this year.
      if (r == 1 && i % 4 == 1) continue;
      inventory::ShiftLayersForReceipt(&item, receipts[r].cost);
      inventory::AddReceivedUnits(&item, receipts[r].units);
      inventory::ShiftVendors(&item, receipts[r].vendor);
      // Sold before the next receipt came in; the fast sellers ran down below their reorder
      // level after the last one.
      const double share[3] = {0.75, 0.5, i % 5 == 0 ? 2.0 : 0.4};
      const double sold = std::max(1.0, std::round(lot * share[r]));
      inventory::IssueUnits(&item, sold, method);
      inventory::CountSale(&item, sold, saleDates[r]);
    }
    // Reorder when the stock falls to about one lot; furniture is reordered by hand.
    item.ItemReorderLevel = (i >= 24 && i <= 28 && i != 25)
                                ? data::MarkedNumber::Marker(data::kNoReorderMarker)
                                : data::MarkedNumber::Number(lot);
    // Every third item has an order out with its supplier.
    if (i % 3 == 2) item.ItemUnitsOnOrder = lot;
    st = inventory::WriteItem(s, number, item);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

}  // namespace kestrel::start

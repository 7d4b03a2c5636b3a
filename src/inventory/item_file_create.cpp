#include "inventory/item_file_create.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "data/company_files.h"
#include "data/record_codec.h"

namespace kestrel::inventory {
namespace {

constexpr std::array<std::string_view, kFirstRealItem> kReservedDescriptions = {
    "Received on account",
    "Disbursement",
    "Check returned - NSF",
    "Check returned - CANCELLED",
    "Check returned - STOP PAYMENT",
    "Check redeposited",
    "",  // 7: time billing, named by the set-up
    "Interest charge",
    "",  // 9: regular payment, named by the set-up
    "Invoice",
    "Regular payment",
    "Prior balance",
    "",  // 13: shipping and handling, named by invoice preparation
    "",
    "",
    "",
    "",
    "",
    "",  // 19: the template of new items
    "",  // 20: the first real item
};

}  // namespace

std::string_view ReservedItemDescription(int item) {
  if (item < 1 || item > kFirstRealItem) return {};
  return kReservedDescriptions[static_cast<size_t>(item - 1)];
}

data::ItemRecord BlankItem() {
  data::ItemRecord item;
  item.ItemReorderLevel = data::MarkedNumber::Marker(data::kNoReorderMarker);
  item.ItemVolumeYear = "";
  return item;
}

platform::Status CreateItemFile(data::Session& s) {
  const bool withInventory = s.state.profile[17] == "Y";
  const std::string name =
      s.DataFileName(withInventory ? data::kItemWithInventoryBase : data::kItemBase);
  const int length =
      withInventory ? data::ItemRecord::kRecordLength : data::ItemRecord::kShortLength;

  // The item channel may hold this very file (opened with the company's files); the lock is
  // per open file, so it is closed before it is opened here again.
  s.Close(data::kItemChannel);
  std::unique_ptr<platform::RecordFile> file;
  platform::Status st = data::OpenRecordFileWaiting(s, name, length, &file);
  if (!st.ok()) return st;

  const int64_t present = file->RecordCount();
  for (int64_t n = present + 1; n <= kFirstRealItem; ++n) {
    data::ItemRecord item = BlankItem();
    item.ItemDescription = std::string(ReservedItemDescription(static_cast<int>(n)));
    st = data::WriteRecord(*file, n, item);
    if (!st.ok()) return st;
  }
  st = file->Sync();
  if (!st.ok()) return st;

  s.state.counts.ItemCount = std::max<int64_t>(present, kFirstRealItem);
  s.channels[data::kItemChannel] = std::move(file);
  return platform::Status::Ok();
}

}  // namespace kestrel::inventory

// A company with a new item file for the item tests: the company's files opened as a step
// opens them, the pricelist menu choice (4.1) made, and helpers that read and write items and
// remarks lines straight through the record layouts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/record_codec.h"
#include "data/records.h"
#include "inventory/item_file_create.h"
#include "support/harness.h"

namespace kestrel::inventory::testing {

class ItemCompany {
 public:
  // element17: "N" gives PR2 (50-byte records), "Y" PR1 (104).
  explicit ItemCompany(const std::string& element17 = "N") : withInventory_(element17 == "Y") {
    data::RunState& state = t.State();
    state.profile[0] = "ACME HARDWARE";
    state.profile[17] = element17;
    state.MenuGroup = "4";
    state.MenuItem = "1";
    EXPECT_TRUE(CreateItemFile(t.Session()).ok());
    Reopen();
  }

  // Opens the files again and recounts, as the next step would.
  void Reopen() {
    EXPECT_TRUE(data::OpenCompanyFiles(t.Session()).ok());
    EXPECT_TRUE(data::ComputeFileCounts(t.Session()).ok());
  }

  std::string ItemFileName() const { return withInventory_ ? "PR1.001" : "PR2.001"; }
  int RecordLength() const { return withInventory_ ? 104 : 50; }

  platform::RecordFile& Items() { return *t.Session().File(data::kItemChannel); }
  platform::RecordFile& Messages() { return *t.Session().File(data::kMessageChannel); }

  data::ItemRecord Item(int64_t n) {
    data::ItemRecord item;
    EXPECT_TRUE(data::ReadRecord(Items(), n, &item).ok()) << "item " << n;
    return item;
  }
  void PutItem(int64_t n, const data::ItemRecord& item) {
    ASSERT_TRUE(data::WriteRecord(Items(), n, item).ok());
  }
  // Appends a remarks line as the next NMESSAG record and returns its number.
  int64_t AddMessage(const std::string& text) {
    data::RecordCounts& counts = t.State().counts;
    data::MessageRecord line;
    line.MsgText = text;
    EXPECT_TRUE(data::WriteRecord(Messages(), counts.MessageCount + 1, line).ok());
    return ++counts.MessageCount;
  }
  std::string Message(int64_t n) {
    data::MessageRecord line;
    EXPECT_TRUE(data::ReadRecord(Messages(), n, &line).ok()) << "message " << n;
    return line.MsgText;
  }

  // The raw bytes of item record n as the file holds them.
  std::vector<uint8_t> RecordBytes(int64_t n) const {
    std::vector<uint8_t> file = t.FileBytes(ItemFileName());
    const size_t length = static_cast<size_t>(RecordLength());
    const size_t from = static_cast<size_t>(n - 1) * length;
    if (from + length > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(from),
                                file.begin() + static_cast<std::ptrdiff_t>(from + length));
  }
  int64_t RecordsOnDisk() const {
    return static_cast<int64_t>(t.FileBytes(ItemFileName()).size()) / RecordLength();
  }

  kestrel::testing::TestSession t;

 private:
  bool withInventory_;
};

}  // namespace kestrel::inventory::testing

/*
 * Checks that CreateItemFile leaves an item file with at least its 20 reserved records, whichever
 * of the two record forms the profile selects. Element 17 of the profile must be set before the
 * call, since it decides both the file name and the record length. Results are read mostly as raw
 * bytes, so that a mistake shared by the record writer and reader cannot hide. Files that already
 * hold records, more than 20 or fewer, must keep them unchanged.
 */
#include "inventory/item_file_create.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/record_codec.h"
#include "support/harness.h"

namespace kestrel::inventory {
namespace {

using testing::TestSession;

// The descriptions a new item file must carry, written out here rather than taken from the
// code under test.
const std::vector<std::string> kExpectedDescriptions = {
    "Received on account",
    "Disbursement",
    "Check returned - NSF",
    "Check returned - CANCELLED",
    "Check returned - STOP PAYMENT",
    "Check redeposited",
    "",
    "Interest charge",
    "",
    "Invoice",
    "Regular payment",
    "Prior balance",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

// The range must lie inside the file, so the callers assert the file's size before they look at
// single fields.
std::string Bytes(const std::vector<uint8_t>& file, size_t offset, size_t width) {
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(offset),
                     file.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

// `element17` goes into the profile; the other two are the file name and record length that must
// follow from it.
struct FormCase {
  const char* element17;
  const char* fileName;
  int recordLength;
};

// Test names in listings carry the case's name rather than its bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.fileName; }

class SetupItemFileForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(SetupItemFileForm, NewFileHoldsTheReservedRecords) {
  const FormCase& c = GetParam();
  TestSession t;
  t.State().profile[17] = c.element17;
  ASSERT_TRUE(CreateItemFile(t.Session()).ok());

  EXPECT_EQ(t.State().counts.ItemCount, 20);
  ASSERT_NE(t.Session().File(data::kItemChannel), nullptr);
  EXPECT_EQ(t.Session().File(data::kItemChannel)->RecordLength(), c.recordLength);

  const std::vector<uint8_t> file = t.FileBytes(c.fileName);
  ASSERT_EQ(file.size(), static_cast<size_t>(20 * c.recordLength));
  // Built by count, because a string made from a plain literal would stop at the first zero byte.
  const std::string zeroS4(4, '\0');
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("item " + std::to_string(n));
    // Items are numbered from 1 but bytes from 0: item 10 starts at 936 in the 104-byte form and
    // at 450 in the 50-byte form.
    const size_t base = static_cast<size_t>((n - 1) * c.recordLength);
    std::string description = kExpectedDescriptions[static_cast<size_t>(n - 1)];
    description.resize(30, ' ');
    EXPECT_EQ(Bytes(file, base, 30), description);
    // Prices A-D and the remarks record (HighestItemNumber in record 1) are S4 zeros.
    for (size_t offset = 30; offset < 50; offset += 4) {
      EXPECT_EQ(Bytes(file, base + offset, 4), zeroS4) << offset;
    }
    // The short form ends at byte 50. The long form's other 54 bytes are covered completely here:
    // twelve 4-byte zeros, four characters at 86 and two blanks at 94.
    if (c.recordLength == 104) {
      for (size_t offset : {50, 54, 58, 62, 66, 70, 74, 78, 82, 90, 96, 100}) {
        EXPECT_EQ(Bytes(file, base + offset, 4), zeroS4) << offset;
      }
      EXPECT_EQ(Bytes(file, base + 86, 4), "FFFF");
      EXPECT_EQ(Bytes(file, base + 94, 2), "  ");
    }
  }

  data::ItemRecord item;
  ASSERT_TRUE(data::ReadRecord(*t.Session().File(data::kItemChannel), 1, &item).ok());
  EXPECT_EQ(item.ItemRemarksRecord, 0) << "HighestItemNumber of a new file";
}

INSTANTIATE_TEST_SUITE_P(SetupForms, SetupItemFileForm,
                         ::testing::Values(FormCase{"Y", "PR1.001", 104},
                                           FormCase{"N", "PR2.001", 50}),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                           return std::string(info.param.element17) == "Y" ? "WithInventory"
                                                                           : "WithoutInventory";
                         });

TEST(SetupItemFile, KeepsTheRecordsOfAnExistingFile) {
  TestSession t;
  t.State().profile[17] = "Y";
  {
    // The inner scope closes the file before its bytes are read and before CreateItemFile opens it
    // again.
    std::unique_ptr<platform::RecordFile> file;
    ASSERT_TRUE(t.Platform().files.OpenRecordFile("PR1.001", 104, &file).ok());
    data::ItemRecord item = BlankItem();
    item.ItemDescription = "Own text";
    // The reserved records get a text of their own too, so rewriting any standard description
    // would change the bytes. Two records beyond the 20 show that ItemCount comes from the file
    // and is not fixed.
    for (int n = 1; n <= 22; ++n) ASSERT_TRUE(data::WriteRecord(*file, n, item).ok());
    item.ItemRemarksRecord = 22;
    // Record 1 carries the highest item number in its remarks field; a value of 22 must survive as
    // well.
    ASSERT_TRUE(data::WriteRecord(*file, 1, item).ok());
  }
  const std::vector<uint8_t> before = t.FileBytes("PR1.001");

  ASSERT_TRUE(CreateItemFile(t.Session()).ok());
  EXPECT_EQ(t.FileBytes("PR1.001"), before);
  EXPECT_EQ(t.State().counts.ItemCount, 22);
}

// Five records are present, so only 6 to 20 may be added. Record 5, at byte 200, keeps its text,
// and record 6, at byte 250, is the first new one: 17 characters padded with 13 blanks.
TEST(SetupItemFile, CompletesACutFileAndFollowsTheDataPrefix) {
  TestSession t;
  t.State().profile[17] = "N";
  t.State().DataPrefix = "B:";
  {
    std::unique_ptr<platform::RecordFile> file;
    ASSERT_TRUE(t.Platform().files.OpenRecordFile("B:PR2.001", 50, &file).ok());
    data::ItemRecord item = BlankItem();
    item.ItemDescription = "Kept";
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(data::WriteRecord(*file, n, item).ok());
  }
  ASSERT_TRUE(CreateItemFile(t.Session()).ok());
  const std::vector<uint8_t> file = t.FileBytes("B/PR2.001");
  ASSERT_EQ(file.size(), 20u * 50u);
  EXPECT_EQ(Bytes(file, 4 * 50, 4), "Kept");
  EXPECT_EQ(Bytes(file, 5 * 50, 30), "Check redeposited" + std::string(13, ' '));
  EXPECT_EQ(Bytes(file, 9 * 50, 7), "Invoice");
  // The prefix must be applied when the file is opened; otherwise a second file would appear in
  // the main directory.
  EXPECT_FALSE(t.Platform().files.Exists("PR2.001"));
}

}  // namespace
}  // namespace kestrel::inventory

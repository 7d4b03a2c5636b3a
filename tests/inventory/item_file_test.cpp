/*
 * Exercises growth, blank items, saving and remarks links of the item file on a scratch company,
 * then reads records and raw bytes back to judge the outcome. A new file starts with 20 records
 * and a highest item number of 0. Records may exist on disk without being counted; a completed
 * growth or SaveItem raises ItemCount and the highest number together. AttachRemarksRecord
 * reserves a remarks line, and SaveItem writes its text. The last test repeats such a save while
 * file operations fail at successive points.
 */
#include "inventory/item_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/company_files.h"
#include "item_fixture.h"
#include "platform/fault_file_system.h"

namespace kestrel::inventory {
namespace {

using testing::ItemCompany;

// Item 19 with something of its own, so that a copy can be told from a freshly made blank.
data::ItemRecord DistinctTemplate() {
  data::ItemRecord item = BlankItem();
  item.ItemPriceA = 1.25;
  item.ItemPriceD = 7;
  return item;
}

class ItemFileGrowth : public ::testing::TestWithParam<const char*> {};

TEST_P(ItemFileGrowth, CopiesItem19UpToTheTargetAndRecordsTheHighestItem) {
  ItemCompany c(GetParam());
  c.PutItem(kTemplateItem, DistinctTemplate());
  // Raw bytes are compared below, not decoded items, so a copy must also match in anything the
  // decoded fields would not show.
  const std::vector<uint8_t> templateBytes = c.RecordBytes(kTemplateItem);
  const data::ItemRecord first = c.Item(1);

  GrowthResult growth = GrowItemFile(c.t.Session(), 25, nullptr);
  ASSERT_TRUE(growth.status.ok()) << growth.status.ToString();
  EXPECT_FALSE(growth.stopped);
  EXPECT_EQ(growth.written, 5);

  EXPECT_EQ(c.RecordsOnDisk(), 25);
  for (int64_t n = 21; n <= 25; ++n) EXPECT_EQ(c.RecordBytes(n), templateBytes) << "item " << n;
  EXPECT_EQ(c.t.State().counts.ItemCount, 25);
  EXPECT_EQ(HighestItemNumber(c.t.Session()), 25);
  // Record 1 keeps its reserved description: only HighestItemNumber changed.
  data::ItemRecord expected = first;
  // In record 1 the field that links other items to a remarks line holds the highest item number
  // instead.
  expected.ItemRemarksRecord = 25;
  EXPECT_EQ(c.Item(1), expected);
}

INSTANTIATE_TEST_SUITE_P(ItemForms, ItemFileGrowth, ::testing::Values("N", "Y"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "Y" ? "PR1" : "PR2";
                         });

TEST(ItemFile, GrowthStoppedKeepsTheRecordsWrittenAndChangesNoCount) {
  ItemCompany c;
  int asked = 0;
  // The callback says stop at its second call, and two records exist by then: the question follows
  // a write, so record 22 is kept although the target was 30.
  GrowthResult growth = GrowItemFile(c.t.Session(), 30, [&] { return ++asked == 2; });
  ASSERT_TRUE(growth.status.ok());
  EXPECT_TRUE(growth.stopped);
  EXPECT_EQ(growth.written, 2);
  EXPECT_EQ(c.RecordsOnDisk(), 22);
  EXPECT_EQ(c.t.State().counts.ItemCount, 20);
  EXPECT_EQ(HighestItemNumber(c.t.Session()), 0);
}

TEST(ItemFile, GrowthToAnExistingItemOrBeyondAnS4WritesNothing) {
  ItemCompany c;
  const std::vector<uint8_t> before = c.t.FileBytes(c.ItemFileName());
  // A target equal to the current count succeeds with nothing to do; one above kLastItemNumber is
  // an error. Comparing the whole file would reveal a partial write before the refusal.
  EXPECT_TRUE(GrowItemFile(c.t.Session(), 20, nullptr).status.ok());
  EXPECT_FALSE(GrowItemFile(c.t.Session(), kLastItemNumber + 1, nullptr).status.ok());
  EXPECT_EQ(c.t.FileBytes(c.ItemFileName()), before);
  EXPECT_EQ(c.t.State().counts.ItemCount, 20);
}

TEST(ItemFile, BlankItemPastTheEndDoesNotCount) {
  ItemCompany c;
  c.PutItem(kTemplateItem, DistinctTemplate());
  ASSERT_TRUE(WriteBlankItemPastEnd(c.t.Session()).ok());
  EXPECT_EQ(c.RecordsOnDisk(), 21);
  EXPECT_EQ(c.RecordBytes(21), c.RecordBytes(kTemplateItem));
  EXPECT_EQ(c.t.State().counts.ItemCount, 20);
  EXPECT_EQ(HighestItemNumber(c.t.Session()), 0);
}

TEST(ItemFile, SavingAnItemPastTheEndMakesItTheHighest) {
  ItemCompany c;
  ASSERT_TRUE(WriteBlankItemPastEnd(c.t.Session()).ok());
  data::ItemRecord item = BlankItem();
  item.ItemDescription = "HAMMER";
  item.ItemPriceB = 9.5;
  ASSERT_TRUE(SaveItem(c.t.Session(), 21, &item, "").ok());
  EXPECT_EQ(c.t.State().counts.ItemCount, 21);
  EXPECT_EQ(HighestItemNumber(c.t.Session()), 21);
  EXPECT_EQ(c.Item(21).ItemDescription, "HAMMER");
  EXPECT_EQ(c.Item(21).ItemPriceB, 9.5);
}

TEST(ItemFile, RemarksLinesAreAppendedAndWrittenWithTheItem) {
  ItemCompany c;
  c.AddMessage("an account's address line");  // record 2 belongs to someone else
  data::ItemRecord item = c.Item(20);
  AttachRemarksRecord(c.t.Session(), &item);
  // Record 1 is taken from the start and the line above took 2, so the next is 3. MessageCount
  // rises here, before the text is saved.
  EXPECT_EQ(item.ItemRemarksRecord, 3);
  EXPECT_EQ(c.t.State().counts.MessageCount, 3);
  ASSERT_TRUE(SaveItem(c.t.Session(), 20, &item, "Ships in 2 days").ok());

  EXPECT_EQ(c.Item(20).ItemRemarksRecord, 3);
  EXPECT_EQ(c.Message(3), "Ships in 2 days");
  EXPECT_EQ(c.Message(2), "an account's address line");
  std::string text;
  ASSERT_TRUE(ReadItemRemarks(c.t.Session(), c.Item(20), &text).ok());
  EXPECT_EQ(text, "Ships in 2 days");
}

TEST(ItemFile, ARemarksLinkOutsideTheMessageFileCountsAsNone) {
  ItemCompany c;
  c.AddMessage("line 2");
  struct Case {
    int64_t link;
    bool has;
  };
  // NMESSAG holds two records and record 1 is no remarks line, so 2 is the one valid link; 1 and 3
  // test both edges.
  for (Case k : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false},
                 Case{5000000, false}, Case{-4, false}}) {
    data::ItemRecord item = BlankItem();
    item.ItemRemarksRecord = k.link;
    EXPECT_EQ(HasRemarksRecord(c.t.Session(), item), k.has) << k.link;
  }
  // Saving such an item writes no remarks line far beyond the end of NMESSAG.
  data::ItemRecord damaged = BlankItem();
  damaged.ItemRemarksRecord = 5000000;
  ASSERT_TRUE(SaveItem(c.t.Session(), 20, &damaged, "text").ok());
  // Still two 30-byte records. A write to record 5000000 would have stretched the file to about
  // 150 MB.
  EXPECT_EQ(c.t.FileBytes("NMESSAG.001").size(), 2u * 30u);
}

TEST(ItemFile, FreeItemsHaveABlankDescription) {
  data::ItemRecord item = BlankItem();
  EXPECT_TRUE(IsFreeItem(item));
  item.ItemDescription = "   ";
  EXPECT_TRUE(IsFreeItem(item));
  item.ItemDescription = "  X";
  EXPECT_FALSE(IsFreeItem(item));
}

}  // namespace
}  // namespace kestrel::inventory

namespace kestrel::inventory {
namespace {

// An item saved past the end writes three records in two files: the item, its remarks line and
// HighestItemNumber in record 1. Cut off at any file operation, the next opening of the company
// finds all three or none of them.
TEST(ItemFile, ASaveCutOffAnywhereIsWholeOrAbsentAtTheNextOpen) {
  // Each round moves the first failure one call later. The loop ends at the first n that injects
  // no fault, where the save must be whole.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("fail at call " + std::to_string(n));
    testing::ItemCompany c("Y");
    c.t.Session().CloseAll();
    platform::HeadlessPlatform& hp = c.t.Platform();
    int injected = 0;
    {
      platform::FaultFileSystem faulty(hp.files);
      platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
      data::Session broken(p);
      broken.state = c.t.State();
      ASSERT_TRUE(data::OpenCompanyFiles(broken).ok());
      ASSERT_TRUE(data::ComputeFileCounts(broken).ok());
      // Set after opening and counting, so that the failures fall on attaching and saving, not on
      // the preparation.
      faulty.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      data::ItemRecord item = BlankItem();
      item.ItemDescription = "HAMMER";
      AttachRemarksRecord(broken, &item);
      // The status does not tell what reached the disk, so it is ignored and the files are judged
      // after Reopen.
      SaveItem(broken, 21, &item, "Steel shaft").IgnoreError();
      injected = faulty.FaultsInjected();
      broken.CloseAll();
    }
    c.Reopen();
    // The counts are tested first because Item and Message expect a successful read and would fail
    // the test for a record that is rightly absent.
    const bool item = c.RecordsOnDisk() >= 21 && c.Item(21).ItemDescription == "HAMMER";
    const bool remarks = c.t.State().counts.MessageCount >= 2 && c.Message(2) == "Steel shaft";
    const bool highest = HighestItemNumber(c.t.Session()) == 21;
    EXPECT_EQ(item, highest);
    EXPECT_EQ(item, remarks);
    if (injected == 0) {
      EXPECT_TRUE(item);
      break;
    }
    // Keeps the loop from running forever if faults are injected at every n.
    ASSERT_LT(n, 100);
  }
}

}  // namespace
}  // namespace kestrel::inventory

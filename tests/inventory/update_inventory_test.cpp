/*
 * Checks the stock functions of the inventory menu with scripted keys: the inventory block on the
 * screen, receipts and corrections, units ordered, and the hand-over to the payables dialogue for
 * a new vendor. Keys are queued, the function runs until it returns or wants more keys, and then
 * screen cells and stored records are compared. A receipt is written in two steps, first the
 * layers with their units and then the vendor, and the hand-over and disk failure tests rest on
 * that order. The hand-over itself goes through the run state: StepCode says what runs next,
 * ReturnStepCode where to come back to, and CurrentItemNumber keeps the item.
 */
#include "inventory/update_inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codec.h"
#include "data/company_files.h"
#include "inventory/inventory_block.h"
#include "inventory/inventory_list.h"
#include "inventory/items_ordered.h"
#include "inventory/reorder_list.h"
#include "inventory_fixture.h"
#include "menu/dispatch.h"
#include "platform/fault_file_system.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using kestrel::testing::TestSession;
using testing::S4At;
using testing::StockCompany;
using testing::StockItem;
using testing::TextAt;

// Columns count from 1, so column 20 is index 19 of the row text.
std::string Cells(const TestSession& t, int row, int col, int width) {
  return t.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
}

// The stock fields of a PR1 record, read from its bytes.
struct StockBytes {
  // Index 0 is the newest layer, 1 the intermediate and 2 the oldest.
  double units[3], costs[3], vendors[3], onOrder;
  std::string reorder, volumeYear;
};
// Reads fixed offsets instead of going through ItemRecord, so a field that is both written and
// read at the wrong place still shows up. Units start at byte 50, costs at 62 and vendors at 74, 4
// bytes each; the oldest cost, for example, is at 62 + 8 = 70.
StockBytes DecodeStock(const std::vector<uint8_t>& r) {
  StockBytes b{};
  for (size_t k = 0; k < 3; ++k) {
    b.units[k] = S4At(r, 50 + 4 * k);
    b.costs[k] = S4At(r, 62 + 4 * k);
    b.vendors[k] = S4At(r, 74 + 4 * k);
  }
  b.onOrder = S4At(r, 90);
  // Taken as text because an item without a reorder level holds the letters FFFF here.
  b.reorder = TextAt(r, 86, 4);
  b.volumeYear = TextAt(r, 94, 2);
  return b;
}

TEST(InventoryBlock, ShowsTheLayersTotalsAndVolumes) {
  StockCompany c;
  data::ItemRecord item = StockItem("HEX BOLTS 10MM");
  // Shown rounded to $1.313, while costs with no third decimal keep two places.
  item.ItemCostOldest = 1.3125;  // a third decimal
  item.ItemVendorNewest = 2;
  item.ItemUnitsOnOrder = 24;
  item.ItemReorderLevel = data::MarkedNumber::Number(12);
  item.ItemVolumeYear = "00";
  item.ItemVolumeThisYear = 1500;
  item.ItemVolumeLastYear = 12;
  c.t.Run([&](data::Session& s) {
    DrawInventoryLabels(s);
    // The last argument names the field to highlight. Its cell starts at column 35 of row 15,
    // beside the newest units at column 20.
    ShowInventoryBlock(s, item, BlockField::kUnitsIntermediate);
  });
  const TestSession& t = c.t;
  EXPECT_EQ(Cells(t, 11, 27, 36), "NEWEST   INTERMEDIATE         OLDEST");
  EXPECT_EQ(Cells(t, 13, 6, 4), "COST");
  EXPECT_EQ(Cells(t, 13, 19, 44), "         $2.00          $1.50         $1.313");
  EXPECT_EQ(Cells(t, 15, 6, 7), "ON HAND");
  EXPECT_EQ(Cells(t, 15, 20, 43), "           10              5              3");
  EXPECT_EQ(Cells(t, 17, 6, 6), "VENDOR");
  EXPECT_EQ(Cells(t, 17, 20, 43), "            2              0              0");
  EXPECT_EQ(Cells(t, 19, 6, 13), "TOTAL ON HAND");
  EXPECT_EQ(Cells(t, 19, 20, 13), "           18");
  // 10 + 5 + 3 = 18 on hand, and 18 is 150 percent of the reorder level of 12.
  EXPECT_EQ(Cells(t, 19, 39, 24), "% OF REORDER LEVEL   150");
  EXPECT_EQ(Cells(t, 21, 6, 14), "TOTAL ON ORDER");
  EXPECT_EQ(Cells(t, 21, 20, 13), "           24");
  EXPECT_EQ(Cells(t, 21, 37, 27), "'00 UNIT VOLUME       1,500");
  EXPECT_EQ(Cells(t, 23, 6, 13), "REORDER LEVEL");
  EXPECT_EQ(Cells(t, 23, 20, 13), "           12");
  // The year before 00 goes round to 99.
  EXPECT_EQ(Cells(t, 23, 37, 27), "'99 UNIT VOLUME          12");
  // The field being asked for, and only that one, in reverse video.
  EXPECT_EQ(t.AttributeAt(15, 35), 112);
  EXPECT_NE(t.AttributeAt(15, 20), 112);
}

TEST(InventoryBlock, NoReorderLevelAndNoVolumeYearShowBlanks) {
  StockCompany c;
  data::ItemRecord item = StockItem("HEX BOLTS 10MM");
  c.t.Run([&](data::Session& s) {
    // Something to overwrite first: the block must clear what an earlier item left.
    s.platform.screen.Clear(7);
    // From column 37 these rows carry the percentage and the two volumes. Without a reorder level
    // and a volume year the block has nothing to show there, and the X marks would remain if it
    // merely skipped them.
    for (int row : {19, 21, 23}) ui::WriteAt(s, row, 37, std::string(30, 'X'), 7);
    ShowInventoryBlock(s, item);
  });
  EXPECT_EQ(Cells(c.t, 23, 20, 13), "   No Reorder");
  EXPECT_EQ(Cells(c.t, 19, 39, 28), std::string(28, ' '));
  EXPECT_EQ(Cells(c.t, 21, 37, 30), std::string(30, ' '));
  EXPECT_EQ(Cells(c.t, 23, 37, 30), std::string(30, ' '));
}

// Item 20 starts with 4 units on order and a newest vendor, so a receipt has an order to reduce
// and a vendor to push down. GoogleTest builds a new fixture, and with it a new company, for each
// test.
class InventoryUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    item = StockItem("HEX BOLTS 10MM");
    item.ItemUnitsOnOrder = 4;
    item.ItemVendorNewest = c.harbourSupply;
    c.PutItem(20, item);
  }
  TestSession::Ended Run(const std::string& keys) {
    c.t.Keys(keys);
    return c.t.Run(UpdateInventory);
  }
  StockCompany c;
  data::ItemRecord item;
};

TEST_F(InventoryUpdateTest, AReceiptAtANewCostMergesTheOlderLayersAndAddsTheUnits) {
  // Esc while browsing opens the receipt question for the item shown. A then asks for the cost,
  // the units and the vendor, here account 2.
  Run(R"("20" Enter Esc "A" "2.25" Enter "10" Enter "2" Enter)");
  const StockBytes b = DecodeStock(c.RecordBytes(20));
  // (1.00 x 3 + 1.50 x 5) / 8 = 1.3125 for the merged oldest layer.
  EXPECT_EQ(b.units[0], 10);
  EXPECT_EQ(b.units[1], 10);
  EXPECT_EQ(b.units[2], 8);
  EXPECT_EQ(b.costs[0], 2.25);
  EXPECT_EQ(b.costs[1], 2.00);
  EXPECT_EQ(b.costs[2], 1.3125);
  // 10 received with 4 on order leaves none on order.
  EXPECT_EQ(b.onOrder, 0);
  // The new vendor goes on top and the former newest moves down one place, independently of the
  // merge of the cost layers.
  EXPECT_EQ(b.vendors[0], c.northwind);
  EXPECT_EQ(b.vendors[1], c.harbourSupply);
  EXPECT_EQ(b.vendors[2], 0);
  EXPECT_EQ(b.reorder, "FFFF");
  EXPECT_EQ(b.volumeYear, "  ");
  EXPECT_EQ(TextAt(c.RecordBytes(20), 0, 30), "HEX BOLTS 10MM                ");
  // Back to browsing.
  EXPECT_EQ(c.t.Row(25).substr(0, 8), "4.4.2  [");
}

TEST_F(InventoryUpdateTest, TheReceiptPromptsInTurn) {
  struct Case {
    const char* keys;
    const char* prompt;
  };
  const Case cases[] = {
      {R"("20" Enter Esc)", "4.4.11  To ADD new inventory press [A]; for CORRECTIONS press [C]"},
      {R"("20" Enter Esc "A")", "4.4.12  Enter new COST PER UNIT  C/R=Same as NEWEST above"},
      {R"("20" Enter Esc "A" Enter)", "4.4.13  Enter number of UNITS being added"},
      {R"("20" Enter Esc "A" Enter "1" Enter)",
       "4.4.14  Enter VENDOR NAME/NUMBER  F6=LB  C/R=No change"},
      // F10 at the units goes back to the question, Esc to the item prompt.
      {R"("20" Enter Esc "A" Enter F10)",
       "4.4.11  To ADD new inventory press [A]; for CORRECTIONS press [C]"},
      {R"("20" Enter Esc "A" Enter Esc)", "4.4.1  Enter ITEM NUMBER"},
      {R"("20" Enter Esc "A" F10)", "4.4.1  Enter ITEM NUMBER"},
  };
  for (const Case& k : cases) {
    // A new company for each script, because a receipt that gets past its units has already
    // changed the item on disk.
    StockCompany fresh;
    fresh.PutItem(20, item);
    fresh.t.Keys(k.keys);
    fresh.t.Run(UpdateInventory);
    EXPECT_EQ(fresh.t.Row(25).substr(0, std::string(k.prompt).size()), k.prompt) << k.keys;
  }
}

TEST_F(InventoryUpdateTest, TheVendorPromptOffersItsKeysAtTheBlock) {
  Run(R"("20" Enter Esc "A" Enter "1" Enter)");
  EXPECT_EQ(Cells(c.t, 24, 41, 21), "F6=LB   F9=Add/Update");
}

TEST_F(InventoryUpdateTest, UnitsNotGivenWriteNothingAndANegativeCostIsRefused) {
  const std::vector<uint8_t> before = c.RecordBytes(20);
  // The -1 is refused and the cost asked again, so 2.25 answers the same prompt. Esc at the units
  // then drops the receipt, including the layer shift that the new cost would have brought.
  Run(R"("20" Enter Esc "A" "-1" Enter "2.25" Enter Esc)");
  EXPECT_EQ(c.t.Beeps(), 1);
  EXPECT_EQ(c.RecordBytes(20), before);
}

TEST_F(InventoryUpdateTest, CorrectionsSetEachFieldInTurn) {
  // The prompts run through cost, units and vendor of the newest, intermediate and oldest layer,
  // then units on order and reorder level. A bare Enter keeps a field.
  Run(R"("20" Enter Esc "C" "3.5" Enter Enter "2" Enter Enter "-2" Enter Enter
         Enter "7" Enter "1" Enter "6" Enter "n" Enter)");
  const StockBytes b = DecodeStock(c.RecordBytes(20));
  EXPECT_EQ(b.costs[0], 3.5);
  EXPECT_EQ(b.units[0], 10);
  EXPECT_EQ(b.vendors[0], c.northwind);
  EXPECT_EQ(b.costs[1], 1.50);
  // A correction may set negative units. Each answer goes into its own field, and no layer is
  // shifted or averaged, even though the newest cost has changed.
  EXPECT_EQ(b.units[1], -2);
  EXPECT_EQ(b.vendors[1], 0);
  EXPECT_EQ(b.costs[2], 1.00);
  EXPECT_EQ(b.units[2], 7);
  EXPECT_EQ(b.vendors[2], c.harbourSupply);
  EXPECT_EQ(b.onOrder, 6);
  EXPECT_EQ(b.reorder, "FFFF");
  EXPECT_EQ(c.t.Row(25).substr(0, 8), "4.4.2  [");
}

TEST_F(InventoryUpdateTest, CorrectionKeysGoBackAndLeave) {
  // F10 at 22 goes back to 21; Esc writes what was changed and returns to browsing.
  Run(R"("20" Enter Esc "C" "3.5" Enter F10 "4" Enter "12" Enter Esc)");
  const StockBytes b = DecodeStock(c.RecordBytes(20));
  // The cost typed again after F10 replaces the 3.5, and the 12 then answers the units prompt.
  EXPECT_EQ(b.costs[0], 4);
  EXPECT_EQ(b.units[0], 12);
  EXPECT_EQ(c.t.Row(25).substr(0, 8), "4.4.2  [");
}

TEST_F(InventoryUpdateTest, ACorrectionVendorMustBeAnAccount) {
  Run(R"("20" Enter Esc "C" Enter Enter "0" Enter "9" Enter)");
  // The company has two accounts, so neither 0 nor 9 is one, and each is refused with a beep.
  EXPECT_GE(c.t.Beeps(), 2);
  EXPECT_EQ(c.t.Row(25).substr(0, 42), "4.4.23  Enter newest VENDOR NAME/NUMBER  F");
  EXPECT_EQ(c.Item(20).ItemVendorNewest, c.harbourSupply);
}

TEST_F(InventoryUpdateTest, F9AtTheVendorHandsOverAndComesBackToTheSamePrompt) {
  Run(R"("20" Enter Esc "A" "2.25" Enter "10" Enter F9)");
  data::RunState& st = c.t.State();
  // F9 leaves its request in the run state: the payables step to run next, and the step that
  // resumes this receipt.
  EXPECT_EQ(st.StepCode, data::kAddUpdatePayableStep);
  EXPECT_EQ(st.ReturnStepCode, kResumeReceiptVendorStep);
  EXPECT_EQ(st.CurrentItemNumber, 20);
  EXPECT_EQ(c.Item(20).ItemUnitsNewest, 10) << "the units were written before the hand-over";

  // The vendor dialogue comes back.
  st.StepCode = kResumeReceiptVendorStep;
  // Set by hand here in place of the payables dialogue; the dispatcher test further down goes
  // through the real one.
  st.ReturnStepCode = 0;
  c.t.Keys(R"("2" Enter)");
  c.t.Run(ResumeReceiptVendor);
  EXPECT_EQ(c.Item(20).ItemVendorNewest, c.northwind);
  EXPECT_EQ(c.Item(20).ItemVendorIntermediate, c.harbourSupply);
  // The item is back on the screen without its number having been asked for again.
  EXPECT_EQ(Cells(c.t, 7, 7, 14), "HEX BOLTS 10MM");
}

TEST(InventoryMenu, WithoutInventoryControlTheFunctionsReturnAtOnce) {
  for (auto run : {&UpdateInventory, &PrintInventoryList, &EnterItemsOrdered, &PrintReorderList}) {
    StockCompany c;
    // This profile entry switches inventory control. With N each function must return before its
    // first prompt, so row 25 stays blank although keys are waiting.
    c.t.State().profile[17] = "N";
    c.t.Keys(R"("20" Enter)");
    EXPECT_EQ(c.t.Run(run), TestSession::Ended::kReturned);
    EXPECT_EQ(c.t.RowTrimmed(25), "");
    EXPECT_EQ(c.t.State().StepCode, 0);
  }
}

// Through the dispatcher as the operator meets it: F9 at the receipt's vendor adds a vendor in
// the payables dialogue, and the receipt comes back to its vendor prompt on the same item.
TEST(InventoryMenu, F9AtTheReceiptVendorAddsAVendorAndComesBack) {
  const std::string toTheVendor = R"("44" "20" Enter Esc "A" Enter "5" Enter)";
  // The empty script stops at the vendor prompt after the return; the other answers it with 3, the
  // number that CARTER receives.
  for (const std::string then : {"", R"("3" Enter)"}) {
    StockCompany c;
    c.PutItem(20, StockItem("HEX BOLTS 10MM"));
    data::Session& s = c.t.Session();
    // Only the account file is open when the dispatcher starts, so the item file has to be opened
    // along the way.
    s.CloseAll();
    ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
    // With the system marked as started and StepCode 0, the run begins at the menu, and 44 is its
    // first answer.
    s.state.SystemStarted = true;
    s.state.StepCode = 0;
    c.t.Keys(toTheVendor + R"( F9 "A" Enter "CARTER" Enter Esc )" + then);
    menu::MenuMemory memory;
    c.t.Run([&](data::Session& session) { menu::Dispatch(session, memory, {}); });
    EXPECT_EQ(c.t.State().counts.AccountHeaderCount, 3) << "CARTER added";
    EXPECT_EQ(Cells(c.t, 7, 7, 14), "HEX BOLTS 10MM");
    EXPECT_EQ(c.t.State().MenuItem, "4");
    // The bare Enter at the cost means the newest cost, so no layer shifts and 10 + 5 = 15.
    EXPECT_EQ(c.Item(20).ItemUnitsNewest, 15);
    if (then.empty()) {
      EXPECT_EQ(c.t.RowTrimmed(25).substr(0, 34), "4.4.14  Enter VENDOR NAME/NUMBER  ");
    } else {
      EXPECT_EQ(c.Item(20).ItemVendorNewest, 3);
      EXPECT_EQ(c.t.Row(25).substr(0, 8), "4.4.2  [");
    }
  }
}

TEST(ItemsOrdered, AddsToTheUnitsOnOrderAndSetsTheReorderLevel) {
  StockCompany c("6");
  data::ItemRecord item = StockItem("HEX BOLTS 10MM");
  item.ItemUnitsOnOrder = 4;
  c.PutItem(20, item);
  // The script stops at the units prompt, where the 4 units already on order can be read.
  c.t.Keys(R"("20" Enter Enter)");
  c.t.Run(EnterItemsOrdered);
  EXPECT_EQ(c.t.RowTrimmed(25), "4.6.2  Enter UNITS ORDERED (to be added to existing 4 units)");
  EXPECT_EQ(c.t.AttributeAt(21, 32), 112) << "units on order in reverse video";

  // The first 20 is the item number, the second the units ordered: 4 + 20 = 24.
  c.t.Keys(R"("20" Enter Enter "20" Enter "15" Enter)");
  c.t.Run(EnterItemsOrdered);
  EXPECT_EQ(c.Item(20).ItemUnitsOnOrder, 24);
  EXPECT_EQ(c.Item(20).ItemReorderLevel, data::MarkedNumber::Number(15));
  EXPECT_EQ(c.t.Row(25).substr(0, 8), "4.6.2  [");

  // F10 at the reorder level goes back to the units ordered; Esc there writes and browses.
  c.t.Keys(R"("20" Enter Enter Enter "N" F10 "1" Enter Esc)");
  c.t.Run(EnterItemsOrdered);
  // The first pass through the units adds nothing; after F10 the 1 makes 24 + 1 = 25. The N typed
  // before F10 is not kept, so the level stays at 15.
  EXPECT_EQ(c.Item(20).ItemUnitsOnOrder, 25);
  EXPECT_EQ(c.Item(20).ItemReorderLevel, data::MarkedNumber::Number(15));
}

// A disk that fails at any write during a receipt ends the program; whatever was written by
// then is a whole record: the item before the receipt, with the units, or with the vendor too.
TEST(InventoryReceipt, AFailureAtAnyWriteLeavesAWholeItem) {
  data::ItemRecord original = StockItem("HEX BOLTS 10MM");
  // The item after the first of the two writes: the new cost has shifted the layers and the units
  // are in, but the vendor is still the old one.
  data::ItemRecord withUnits = original;
  withUnits.ItemUnitsNewest = 10;
  withUnits.ItemUnitsIntermediate = 10;
  withUnits.ItemUnitsOldest = 8;
  withUnits.ItemCostNewest = 2.25;
  withUnits.ItemCostIntermediate = 2.00;
  withUnits.ItemCostOldest = 1.3125;
  int n = 1;
  // n is the file call at which the faults begin. It grows until a run meets no fault, which means
  // the receipt needed fewer than n calls and went through to its end.
  for (;; ++n) {
    SCOPED_TRACE("fail at call " + std::to_string(n));
    StockCompany c;
    c.PutItem(20, original);
    data::ItemRecord finished = withUnits;
    finished.ItemVendorNewest = c.northwind;
    // The company's own session lets go of its files before a second session opens the same ones.
    c.t.Session().CloseAll();
    platform::HeadlessPlatform& hp = c.t.Platform();
    platform::FaultFileSystem faulty(hp.files);
    // Everything but the file system is shared. The faulty one wraps the same files, so whatever
    // it lets through can be read back afterwards.
    platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
    data::Session broken(p);
    broken.state = c.t.State();
    // From call n on the calls go on failing, so a later one cannot repair what the first failure
    // left.
    faulty.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    c.t.Keys(R"("20" Enter Esc "A" "2.25" Enter "10" Enter "2" Enter)");
    // The lambda ignores the session it is handed and works on the one with the faulty disk.
    c.t.Run([&](data::Session&) { UpdateInventory(broken); });
    // Read before CloseAll, so that a fault met only while closing does not count against the
    // receipt.
    const int injected = faulty.FaultsInjected();
    broken.CloseAll();
    c.accounts.Open();
    // Read back through the company's own file system, which has no faults.
    const data::ItemRecord after = c.Item(20);
    EXPECT_TRUE(after == original || after == withUnits || after == finished);
    if (injected == 0) {
      EXPECT_EQ(after, finished);
      break;
    }
    // Ends the test if the faults never stop, instead of looping forever.
    ASSERT_LT(n, 100);
  }
  // n is now the first run without a fault, so 3 or more means that at least two file calls could
  // fail.
  EXPECT_GE(n, 3) << "the units and the vendor are written apart";
}

}  // namespace
}  // namespace kestrel::inventory

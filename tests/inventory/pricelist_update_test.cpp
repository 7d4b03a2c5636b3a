/*
 * Drives the price list dialogue with scripted keystrokes and checks what it leaves on the screen,
 * in the item and message files and in the counts held in memory. A test builds a company, queues
 * keys and runs UpdatePricelist until it returns (kReturned) or the keys run out (kScriptEnded);
 * the second case leaves the dialogue standing at its last prompt, and the screen checks read it
 * there. Growth of the item file shows in three places that need not agree: the records on disk,
 * counts.ItemCount, and the remarks field of item 1, which holds the highest item number. Items
 * below 20 are reserved and cannot be edited here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codec.h"
#include "inventory/item_file.h"
#include "inventory/update_pricelist.h"
#include "item_fixture.h"
#include "ui/account_prompt.h"
#include "ui/line_editor.h"

namespace kestrel::inventory {
namespace {

using kestrel::testing::TestSession;
using testing::ItemCompany;

// The prompt for a file of 20 items: the range ends at 21, one past the last item, and a bare C/R
// takes 20.
const std::string kItemPromptNew = "4.1.1  Enter ITEM NUMBER   F6=LB  [20-21]. Esc=Menu  C/R=20";
// The leading std::string matters: adding a char to a plain literal would move a pointer instead
// of joining text.
const std::string kBrowseLine = std::string("4.1.2  [") + '\x1A' + "/" + '\x18' +
                                "] = higher items, [" + '\x1B' + "/" + '\x19' +
                                "] = lower items, C/R=this item";

// A second call on the same company carries on with the files and state that the first one left.
TestSession::Ended RunPricelist(ItemCompany& c, const std::string& keys) {
  c.t.Keys(keys);
  return c.t.Run(UpdatePricelist);
}

// The item number shown at the start of a row ("#####").
std::string NumberAt(ItemCompany& c, int row) { return c.t.Row(row).substr(0, 5); }

// Columns count from 1 as on the screen, so column 7 is index 6 of the row text.
std::string Field(ItemCompany& c, int row, int col, int width) {
  return c.t.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
}

// The level C price of 2.50 tells a copy of the template from a record that is merely blank.
data::ItemRecord DistinctTemplate() {
  data::ItemRecord item = BlankItem();
  item.ItemPriceC = 2.5;
  return item;
}

TEST(PricelistUpdate, ItemPromptOffersTheFileRangeAndTheCurrentItem) {
  ItemCompany c;
  // With no keys at all the run stops at the first prompt, so the screen is seen just as the
  // dialogue opens it.
  EXPECT_EQ(RunPricelist(c, ""), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(25).substr(0, kItemPromptNew.size()), kItemPromptNew);
  EXPECT_EQ(c.t.AttributeAt(25, 1), 112);
  EXPECT_EQ(c.t.Row(5).substr(1, 24), "ITEM DESCRIPTION/*REMARK");
}

TEST(PricelistUpdate, ANumberBeyondTheFileGrowsItWithCopiesOfItem19) {
  ItemCompany c;
  c.PutItem(kTemplateItem, DistinctTemplate());
  // Raw bytes from the disk, so the copies are compared over the whole record and not only in
  // their decoded fields.
  const std::vector<uint8_t> templateBytes = c.RecordBytes(kTemplateItem);

  EXPECT_EQ(RunPricelist(c, R"("25" Enter)"), TestSession::Ended::kScriptEnded);

  EXPECT_EQ(c.RecordsOnDisk(), 25);
  for (int64_t n = 21; n <= 25; ++n) EXPECT_EQ(c.RecordBytes(n), templateBytes) << "item " << n;
  // Item 1 is rewritten to hold the new highest number; its description must come through that
  // unchanged.
  EXPECT_EQ(c.Item(1).ItemRemarksRecord, 25) << "HighestItemNumber";
  EXPECT_EQ(c.Item(1).ItemDescription, "Received on account");
  EXPECT_EQ(c.t.State().counts.ItemCount, 25);
  EXPECT_EQ(NumberAt(c, 7), "   25");
  // Prices A to D start at columns 37, 48, 59 and 70, each 11 wide, after the 30 columns of the
  // description. This is level C, the template's 2.50.
  EXPECT_EQ(Field(c, 7, 59, 11), "       2.50");
  // The ten blanks show that nothing of an earlier, longer line is left behind this one.
  EXPECT_EQ(c.t.Row(25).substr(0, kBrowseLine.size() + 10), kBrowseLine + std::string(10, ' '));
}

TEST(PricelistUpdate, EditedPricesShowWithTwoOrThreeDecimals) {
  ItemCompany c;
  // The first Enter takes item 20 and the second opens it. Then come the description, prices A to
  // D and the remarks, where a bare Enter keeps the field; the item is saved after the remarks,
  // and Right steps to item 21.
  RunPricelist(c, R"(Enter Enter "WIDGET" Enter "12.5" Enter "12.345" Enter Enter "1,234.5" Enter
                     Enter Right)");

  data::ItemRecord item = c.Item(20);
  EXPECT_EQ(item.ItemDescription, "WIDGET");
  EXPECT_EQ(item.ItemPriceA, 12.5);
  // 12.345 is no exact binary fraction, so it is compared after rounding to S4; 12.5 and 1234.5
  // are exact and need none.
  EXPECT_EQ(item.ItemPriceB, data::RoundToS4(12.345));
  EXPECT_EQ(item.ItemPriceC, 0);
  EXPECT_EQ(item.ItemPriceD, 1234.5);

  EXPECT_EQ(NumberAt(c, 7), "   20");
  EXPECT_EQ(Field(c, 7, 7, 30), "WIDGET" + std::string(24, ' '));
  EXPECT_EQ(Field(c, 7, 37, 11), "      12.50");
  // The third decimal appears only when the price has one: 12.5 shows as 12.50.
  EXPECT_EQ(Field(c, 7, 48, 11), "     12.345");
  EXPECT_EQ(Field(c, 7, 59, 11), "       0.00");
  // A saved price has no thousands comma; it has one only while its prompt is open, as the next
  // test shows.
  EXPECT_EQ(Field(c, 7, 70, 11), "    1234.50");
  // The saved item stays on its row; the next one comes below it.
  EXPECT_EQ(NumberAt(c, 8), "   21");
}

TEST(PricelistUpdate, APriceIsShownInReverseVideoWhileItsPromptIsOpen) {
  ItemCompany c;
  data::ItemRecord item = c.Item(20);
  item.ItemPriceA = 1234.5;
  c.PutItem(20, item);
  // The third Enter keeps the description, so the script ends with the level A prompt open.
  RunPricelist(c, R"(Enter Enter Enter)");
  EXPECT_EQ(c.t.Row(25).substr(0, 36), "4.1.4  Enter LEVEL A SELLING PRICE  ");
  EXPECT_EQ(Field(c, 7, 37, 11), "   1,234.50");
  EXPECT_EQ(c.t.AttributeAt(7, 37), 112);
  EXPECT_EQ(c.t.AttributeAt(7, 48), 7);
}

// The expected number is right-aligned in five characters, to match what NumberAt cuts from the
// row.
struct BrowseCase {
  const char* keys;  // after the file has grown to 40 items
  const char* shown;
};

class PricelistBrowse : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(PricelistBrowse, ArrowsStepThroughTheItems) {
  ItemCompany c;
  // Grown beforehand, so that the typed numbers do not extend the file themselves.
  ASSERT_TRUE(GrowItemFile(c.t.Session(), 40, nullptr).status.ok());
  RunPricelist(c, GetParam().keys);
  EXPECT_EQ(NumberAt(c, 7), GetParam().shown);
  // Still 40 even in the cases that pass over the blank item after the last one.
  EXPECT_EQ(c.t.State().counts.ItemCount, 40);
}

// Right and Left step by 1, Up and Down by 10. Up past the end goes round to 20 (30 + 10 = 40
// fits, 31 + 10 = 41 does not), while Down and Left stop at 20 (25 - 10 = 15 gives 20). Right from
// 40 shows blank item 41, from which Right goes to 20 and Left back to 40.
INSTANTIATE_TEST_SUITE_P(PricelistKeys, PricelistBrowse,
                         ::testing::Values(BrowseCase{R"("25" Enter Right)", "   26"},
                                           BrowseCase{R"("25" Enter Up)", "   35"},
                                           BrowseCase{R"("30" Enter Up)", "   40"},
                                           BrowseCase{R"("31" Enter Up)", "   20"},
                                           BrowseCase{R"("25" Enter Left)", "   24"},
                                           BrowseCase{R"("20" Enter Left)", "   20"},
                                           BrowseCase{R"("35" Enter Down)", "   25"},
                                           BrowseCase{R"("25" Enter Down)", "   20"},
                                           BrowseCase{R"("40" Enter Right Right)", "   20"},
                                           BrowseCase{R"("40" Enter Right Left)", "   40"}));

TEST(PricelistUpdate, RightFromTheLastItemShowsOneBlankItemThenItem20) {
  ItemCompany once;
  RunPricelist(once, "Enter Right");
  EXPECT_EQ(NumberAt(once, 7), "   21");
  // The blank item reaches the disk as soon as it is shown, but neither ItemCount nor item 1 moves
  // until it is saved.
  EXPECT_EQ(once.RecordsOnDisk(), 21);
  EXPECT_EQ(once.RecordBytes(21), once.RecordBytes(kTemplateItem));
  EXPECT_EQ(once.t.State().counts.ItemCount, 20);
  EXPECT_EQ(once.Item(1).ItemRemarksRecord, 0);

  // A new company, because the file of the first already holds record 21.
  ItemCompany twice;
  RunPricelist(twice, "Enter Right Right");
  EXPECT_EQ(NumberAt(twice, 7), "   20");
  EXPECT_EQ(twice.RecordsOnDisk(), 21);
  EXPECT_EQ(twice.t.State().counts.ItemCount, 20);
}

TEST(PricelistUpdate, SavingTheBlankItemPastTheEndCountsIt) {
  ItemCompany c;
  // The Enter after Right opens blank item 21. The last six end the description, the four prices
  // and the remarks, and the save that follows raises both counts.
  RunPricelist(c, R"(Enter Right Enter "NEW ITEM" Enter Enter Enter Enter Enter Enter)");
  EXPECT_EQ(c.t.State().counts.ItemCount, 21);
  EXPECT_EQ(c.Item(1).ItemRemarksRecord, 21);
  EXPECT_EQ(c.Item(21).ItemDescription, "NEW ITEM");
}

TEST(PricelistUpdate, ZeroDescriptionFreesTheItemAndKeepsPricesAndRemarks) {
  ItemCompany c;
  data::ItemRecord item = c.Item(20);
  item.ItemDescription = "OLD";
  item.ItemPriceA = 5;
  // Gives record 2, since a new company's message file already holds one record.
  item.ItemRemarksRecord = c.AddMessage("KEEP ME");
  c.PutItem(20, item);

  // A description of 0 marks the item as free; the price and the link to the remark stay in the
  // record.
  RunPricelist(c, R"(Enter Enter "0" Enter Enter Enter Enter Enter Enter)");
  data::ItemRecord saved = c.Item(20);
  EXPECT_TRUE(IsFreeItem(saved));
  EXPECT_EQ(saved.ItemPriceA, 5);
  EXPECT_EQ(saved.ItemRemarksRecord, 2);
  EXPECT_EQ(c.Message(2), "KEEP ME");
}

TEST(PricelistUpdate, NewRemarksTakeTheNextMessageRecordAndMoveTheNextItemTwoRows) {
  ItemCompany c;
  // Takes record 2, so the new remark must go to record 3 and leave this one alone.
  c.AddMessage("someone else's line");
  // Seven Enters lead to the remarks prompt: item number, opening the item, description and four
  // prices.
  RunPricelist(c, R"(Enter Enter Enter Enter Enter Enter Enter "Fragile" Enter Right)");
  EXPECT_EQ(c.Item(20).ItemRemarksRecord, 3);
  EXPECT_EQ(c.t.State().counts.MessageCount, 3);
  EXPECT_EQ(c.Message(3), "Fragile");
  EXPECT_EQ(c.Message(2), "someone else's line");
  EXPECT_EQ(c.t.RowTrimmed(8), "      *Fragile");
  EXPECT_EQ(NumberAt(c, 9), "   21");
}

TEST(PricelistUpdate, ZeroRemarksBlankTheLineButKeepItAttached) {
  ItemCompany c;
  data::ItemRecord item = c.Item(20);
  item.ItemRemarksRecord = c.AddMessage("OLD NOTE");
  c.PutItem(20, item);

  // The 0 at the remarks blanks message record 2 in place; the item goes on pointing to it.
  RunPricelist(c, R"(Enter Enter "HAMMER" Enter Enter Enter Enter Enter "0" Enter)");
  EXPECT_EQ(c.Item(20).ItemDescription, "HAMMER");
  EXPECT_EQ(c.Item(20).ItemRemarksRecord, 2);
  EXPECT_EQ(c.Message(2), "");
  EXPECT_EQ(c.t.RowTrimmed(8), "");
  EXPECT_EQ(c.t.Row(25).substr(0, kBrowseLine.size()), kBrowseLine);
}

TEST(PricelistUpdate, ZeroRemarksWithoutALineChangeNothingAndStillSave) {
  ItemCompany c;
  // Kept from before the run to compare the whole file: with no line attached, 0 must not add an
  // empty record.
  const std::vector<uint8_t> messages = c.t.FileBytes("NMESSAG.001");
  RunPricelist(c, R"(Enter Enter "HAMMER" Enter Enter Enter Enter Enter "0" Enter)");
  EXPECT_EQ(c.Item(20).ItemDescription, "HAMMER");
  EXPECT_EQ(c.Item(20).ItemRemarksRecord, 0);
  EXPECT_EQ(c.t.FileBytes("NMESSAG.001"), messages);
  EXPECT_EQ(c.t.State().counts.MessageCount, 1);
}

TEST(PricelistUpdate, F10GoesBackOneFieldAndEscSavesWhatWasTyped) {
  {
    ItemCompany c;
    RunPricelist(c, R"(Enter Enter "NEW" Enter F10)");
    EXPECT_EQ(c.t.Row(25).substr(0, 48), "4.1.3  Enter ITEM DESCRIPTION  (**=WILD CARD)   ");
    EXPECT_EQ(c.Item(20).ItemDescription, "") << "nothing is saved on the way back";
  }
  {
    ItemCompany c;
    // F10 at the first field has no field to go back to, so it leads to the item number.
    RunPricelist(c, R"(Enter Enter F10)");
    EXPECT_EQ(c.t.Row(25).substr(0, kItemPromptNew.size()), kItemPromptNew);
  }
  {
    ItemCompany c;
    RunPricelist(c, R"(Enter Enter Enter Enter Enter Enter Enter F10)");
    EXPECT_EQ(c.t.Row(25).substr(0, 36), "4.1.7  Enter LEVEL D SELLING PRICE  ");
  }
  {
    ItemCompany c;
    // Esc at the level B prompt saves the answers given so far and goes back to browsing.
    RunPricelist(c, R"(Enter Enter "NEW" Enter "3" Enter Esc)");
    EXPECT_EQ(c.Item(20).ItemDescription, "NEW");
    EXPECT_EQ(c.Item(20).ItemPriceA, 3);
    EXPECT_EQ(c.t.Row(25).substr(0, kBrowseLine.size()), kBrowseLine);
    EXPECT_EQ(Field(c, 7, 48, 11), "       0.00");
    EXPECT_EQ(c.t.AttributeAt(7, 48), 7) << "the open price field is shown normally again";
  }
}

TEST(PricelistUpdate, NumbersBelow20AndTextAreAskedAgain) {
  ItemCompany c;
  RunPricelist(c, R"("5" Enter "abc" Enter "19" Enter)");
  EXPECT_EQ(c.t.Row(25).substr(0, kItemPromptNew.size()), kItemPromptNew);
  EXPECT_EQ(c.RecordsOnDisk(), 20);
  // A number below 20 or a text is asked again silently, unlike a number too large for the file,
  // which beeps.
  EXPECT_EQ(c.t.Beeps(), 0);
}

// The list box of the program's prompts, installed for one test and taken away after it.
class PricelistListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks() is shared by the whole test program, so the earlier value is kept for TearDown to
    // put back.
    saved_ = ui::Hooks();
    ui::InstallLookupHooks();
  }
  // GoogleTest runs this even after a fatal assertion, so the list box does not leak into later
  // tests.
  void TearDown() override { ui::Hooks() = saved_; }

 private:
  ui::EditorHooks saved_;
};

TEST_F(PricelistListBox, AChoiceInTheListBoxIsTheAnswerButNotAReservedItem) {
  {
    ItemCompany c;
    ASSERT_TRUE(GrowItemFile(c.t.Session(), 21, nullptr).status.ok());
    for (auto [n, name] : {std::pair{20, "HAMMER"}, std::pair{21, "SAW"}}) {
      data::ItemRecord item = c.Item(n);
      item.ItemDescription = name;
      c.PutItem(n, item);
    }
    // The list runs 8, 10, 11, 12 (the named reserved items from 7 on), 20, 21.
    RunPricelist(c, "F6 Down Down Down Down Down Enter");
    // The list opens on its first entry, so five Downs reach the sixth, item 21.
    EXPECT_EQ(NumberAt(c, 7), "   21");
    EXPECT_EQ(Field(c, 7, 7, 3), "SAW");
  }
  {
    ItemCompany c;
    // Enter at once chooses item 8, which is reserved: the prompt comes back and no row is drawn.
    RunPricelist(c, "F6 Enter");
    EXPECT_EQ(c.t.Row(25).substr(0, kItemPromptNew.size()), kItemPromptNew);
    EXPECT_EQ(c.t.RowTrimmed(7), "");
  }
}

TEST(PricelistUpdate, ANumberBeyondWhatAnS4HoldsIsRefused) {
  ItemCompany c;
  RunPricelist(c, R"("99999999" Enter)");
  EXPECT_EQ(c.t.Row(25).substr(0, kItemPromptNew.size()), kItemPromptNew);
  // The refusal has to come before the growth, or records would already have been added.
  EXPECT_EQ(c.RecordsOnDisk(), 20);
  EXPECT_EQ(c.t.Beeps(), 1);
}

TEST(PricelistUpdate, ATypedPriceTooLargeForTheFileIsAskedAgain) {
  ItemCompany c;
  // 1E39 reads as a number but is more than a four-byte floating-point field holds (an IEEE single
  // ends near 3.4E38).
  RunPricelist(c, R"(Enter Enter Enter "1E39" Enter)");
  EXPECT_EQ(c.t.Beeps(), 1);
  EXPECT_EQ(c.t.Row(25).substr(0, 34), "4.1.4  Enter LEVEL A SELLING PRICE");
}

TEST(PricelistUpdate, EscStopsTheGrowthAndEndsTheFunction) {
  ItemCompany c;
  EXPECT_EQ(RunPricelist(c, R"("30" Enter Esc)"), TestSession::Ended::kReturned);
  EXPECT_EQ(c.t.State().StepCode, 0);
  // Esc is noticed after record 21 is written. That record stays on disk, but is not counted.
  EXPECT_EQ(c.RecordsOnDisk(), 21);
  EXPECT_EQ(c.t.State().counts.ItemCount, 20);
  EXPECT_EQ(c.Item(1).ItemRemarksRecord, 0);
  EXPECT_EQ(c.t.RowTrimmed(25),
            "Allocating additional file space.  Please stand by...Esc for menu");
}

TEST(PricelistUpdate, EscOrF10AtThePromptAndEscWhileBrowsingReturnToTheMenu) {
  for (const char* keys : {"Esc", "F10", "Enter Esc", "Enter Right Esc"}) {
    ItemCompany c;
    // Anything but 0, so that the check proves the function resets the step itself.
    c.t.State().StepCode = 12;
    EXPECT_EQ(RunPricelist(c, keys), TestSession::Ended::kReturned) << keys;
    EXPECT_EQ(c.t.State().StepCode, 0) << keys;
  }
}

TEST(PricelistUpdate, TheItemPromptOffersTheLastItemAgain) {
  ItemCompany c;
  ASSERT_TRUE(GrowItemFile(c.t.Session(), 22, nullptr).status.ok());
  RunPricelist(c, R"("22" Enter Right Esc)");
  // The next run counts the blank item that browsing wrote past the end.
  RunPricelist(c, "");
  // Record 23 on disk now counts as the last item, so C/R offers 23 and the range ends one past
  // it.
  EXPECT_EQ(c.t.Row(25).substr(0, 60),
            "4.1.1  Enter ITEM NUMBER   F6=LB  [20-24]. Esc=Menu  C/R=23 ");
}

TEST(PricelistUpdate, WhenTheRowsAreUsedUpTheScreenIsRedrawnAndItemsStayOnRow22) {
  ItemCompany c;
  std::string keys = "Enter";
  // Sixteen items saved one under the other: rows 7 to 22.
  for (int i = 0; i < 16; ++i) keys += " Enter Enter Enter Enter Enter Enter Enter Right";
  RunPricelist(c, keys);
  // Items 20 to 35 fill rows 7 to 22. The last Right shows blank item 36, which is not counted and
  // has no free row below, hence the redraw.
  EXPECT_EQ(c.t.State().counts.ItemCount, 35);
  for (int row = 7; row <= 21; ++row) EXPECT_EQ(c.t.RowTrimmed(row), "") << "row " << row;
  EXPECT_EQ(NumberAt(c, 22), "   36");
  EXPECT_EQ(c.t.Row(5).substr(1, 24), "ITEM DESCRIPTION/*REMARK");
}

TEST(PricelistUpdate, WithoutAnItemFileReturnsAtOnce) {
  // A bare session without the company's files. No keys are queued, so kReturned means that the
  // function gave up before asking anything.
  TestSession t;
  t.State().MenuGroup = "4";
  t.State().MenuItem = "1";
  t.State().StepCode = 12;
  EXPECT_EQ(t.Run(UpdatePricelist), TestSession::Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, 0);
}

TEST(PricelistUpdate, APriceThatIsNoNumberIsRefusedAndAskedAgain) {
  ItemCompany c;
  // Beeps are counted from here, whatever happened during the setup.
  c.t.Platform().screen.ResetBeeps();
  RunPricelist(c, R"(Enter Enter "WIDGET" Enter "abc" Enter "12abc" Enter "12.5" Enter Enter Enter
                     Enter Right)");
  EXPECT_EQ(c.t.Beeps(), 2);
  EXPECT_EQ(c.Item(20).ItemPriceA, 12.5);
  // Zero shows that both refused answers left the prompt at level A. Had 12abc been read as 12,
  // the 12.5 would have gone to level B.
  EXPECT_EQ(c.Item(20).ItemPriceB, 0);
}

}  // namespace
}  // namespace kestrel::inventory

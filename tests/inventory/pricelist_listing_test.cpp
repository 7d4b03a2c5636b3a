/*
 * Runs ShowPricelist with scripted keys and checks the screen rows, printed lines and state it
 * leaves. The questions come in a fixed order: paper printout, the printer question after a Y, the
 * list option under inventory control, then the starting item. A run that ends as kScriptEnded was
 * still waiting for a key, so its screen shows the prompt reached; kReturned means the function
 * left for the menu. Items are written by the fixture, which reopens the files so that the counts
 * include them.
 */
#include "inventory/pricelist_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text.h"
#include "pricelist_listing_fixture.h"

namespace kestrel::inventory {
namespace {

using testing::PricelistCompany;
using testing::TestSession;

const std::string kStartPrompt = "4.2.1  Enter starting ITEM NUMBER for list  F6=LB  C/R=20";
const std::string kOptionPrompt =
    "4.2.0  Select: [1]=List ALL items; [2]=List items ON HAND; [3]=List TOTAL only";

// An item number as the lists show it ("#####").
std::string Number(int64_t n) {
  // Works for numbers of up to five digits; with a sixth the unsigned subtraction would wrap. 119
  // gives two blanks and "119".
  std::string text = std::to_string(n);
  return std::string(5 - text.size(), ' ') + text;
}

// Four items: prices with two and three decimals and a zero, a free item, remarks, stock.
void StockItems(PricelistCompany& c) {
  // Prices left out become zero, so GADGET has one price and three zeros. The stock of 5 on
  // SPROCKET is what the on-hand option looks for.
  c.Put(20, "WIDGET BLUE", {12.5, 12.345, 0, 1});
  c.Put(21, "");  // free
  c.Put(22, "GADGET", {3}, 0, "Fits every widget");
  c.Put(23, "SPROCKET", {0.75}, 5);
}

TEST(PricelistListing, ScreenListsEachItemWithItsRemarksAndZeroPricesAsZero) {
  PricelistCompany c;
  StockItems(c);
  // N declines the printout and Enter accepts the default start of 20. The list then waits at its
  // closing prompt, where the script runs out.
  EXPECT_EQ(c.Run(R"("N" Enter)", ShowPricelist), TestSession::Ended::kScriptEnded);

  EXPECT_EQ(c.t.RowTrimmed(5), " ITEM DESCRIPTION/*REMARK" + std::string(15, ' ') +
                                   "LEVEL A    LEVEL B    LEVEL C    LEVEL D");
  EXPECT_EQ(c.t.Row(7), "   20 " + data::Padded("WIDGET BLUE", 30) +
                            "      12.50     12.345       0.00       1.00");
  EXPECT_EQ(c.t.RowTrimmed(8),
            "   22 " + data::Padded("GADGET", 30) + "       3.00       0.00       0.00       0.00");
  EXPECT_EQ(c.t.RowTrimmed(9), "      *Fits every widget");
  EXPECT_EQ(c.ShownItems(), (std::vector<int64_t>{20, 22, 23})) << "the free item is left out";
  // Items 20, 22 and 23 plus one remarks row fill rows 7 to 10, so row 11 must be empty.
  EXPECT_EQ(c.t.RowTrimmed(11), "");
  EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  EXPECT_TRUE(c.PrintedLines().empty());
}

TEST(PricelistListing, QuestionsComeInOrderAndEscOrF10LeavesForTheMenu) {
  PricelistCompany c;
  StockItems(c);
  c.Run("", ShowPricelist);
  EXPECT_EQ(c.t.RowTrimmed(25), "Paper printout?  [Y/N]");
  EXPECT_EQ(c.t.Row(2).substr(34, 13), "ACME HARDWARE");

  // The printout question takes a single key; no Enter is needed to reach the next prompt.
  c.Run(R"("N")", ShowPricelist);
  EXPECT_EQ(c.t.RowTrimmed(25), kStartPrompt);

  for (const char* keys : {"Esc", "F10", R"("N" Esc)", R"("N" F10)", R"("Y" Esc)"}) {
    SCOPED_TRACE(keys);
    PricelistCompany d;
    StockItems(d);
    // A value other than 0 beforehand, so that the 0 checked below must have been set by the
    // function.
    d.t.State().StepCode = 42;
    EXPECT_EQ(d.Run(keys, ShowPricelist), TestSession::Ended::kReturned);
    EXPECT_EQ(d.t.State().StepCode, 0);
    EXPECT_TRUE(d.ShownItems().empty());
    EXPECT_TRUE(d.PrintedLines().empty());
  }
}

TEST(PricelistListing, StartItemFromTheAnswerNeverBelow20) {
  struct Case {
    const char* answer;
    // Here 0 means that no item is shown: 99 lies past the last item. Answers below 20 and answers
    // that are no number fall back to 20, and 22.4 becomes 22.
    int64_t first;
  } cases[] = {{"Enter", 20},          {R"("22" Enter)", 22},   {R"("5" Enter)", 20},
               {R"("abc" Enter)", 20}, {R"("22.4" Enter)", 22}, {R"("99" Enter)", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    PricelistCompany c;
    StockItems(c);
    c.Run(std::string(R"("N" )") + k.answer, ShowPricelist);
    std::vector<int64_t> shown = c.ShownItems();
    if (k.first == 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.front(), k.first);
    }
    EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  }
}

TEST(PricelistListing, TheStartRemainsForTheInvoiceSearch) {
  PricelistCompany c;
  StockItems(c);
  // The script stops with the list on the screen, so the start is already stored before the
  // function returns.
  c.Run(R"("N" "22" Enter)", ShowPricelist);
  EXPECT_EQ(c.t.State().PricelistStartItem, 22);
}

TEST(PricelistListing, ListOptionsWithInventoryControl) {
  struct Case {
    const char* keys;
    // Option 3 starts below 20 and therefore also shows items 11 and 12, which the new item file
    // already contains.
    std::vector<int64_t> shown;
  } cases[] = {
      {R"("N" "1" Enter)", {20, 22, 23}},
      {R"("N" "2" Enter)", {23}},            // only SPROCKET has units on hand
      {R"("N" "3")", {11, 12, 20, 22, 23}},  // from item 11, no start question
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    PricelistCompany c("Y");
    StockItems(c);
    c.Run(k.keys, ShowPricelist);
    EXPECT_EQ(c.ShownItems(), k.shown);
    EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  }

  PricelistCompany c("Y");
  StockItems(c);
  c.Run(R"("N" Enter "7")", ShowPricelist);
  EXPECT_EQ(c.t.RowTrimmed(25), kOptionPrompt);
  EXPECT_EQ(c.t.Beeps(), 2) << "C/R and 7 are no option";
}

TEST(PricelistListing, OnHandCountsEveryCostLayer) {
  PricelistCompany c("Y");
  data::ItemRecord item = BlankItem();
  item.ItemDescription = "LAYERED";
  // Units on hand are the sum of the three layers. Item 20 has 2 + 0 - 2 = 0 and is left out; item
  // 21 has 2 + 0 + 1 = 3 and is listed.
  item.ItemUnitsNewest = 2;
  item.ItemUnitsOldest = -2;  // an oversold oldest layer cancels the newest
  c.PutItem(20, item);
  item.ItemUnitsOldest = 1;
  c.PutItem(21, item);
  // Item 21 lies past the 20 records of a new file and PutItem leaves the count alone, so the
  // files are opened and counted again.
  c.Reopen();
  c.Run(R"("N" "2" Enter)", ShowPricelist);
  EXPECT_EQ(c.ShownItems(), std::vector<int64_t>{21});
}

TEST(PricelistListing, PrintedListHasTheHeadingAndBlanksForZeroPrices) {
  PricelistCompany c;
  StockItems(c);
  // The first Enter answers the printer question, the second the starting item. A lower-case y is
  // accepted.
  c.Run(R"("y" Enter Enter)", ShowPricelist);

  const std::vector<std::string> lines = c.PrintedLines();
  // The 11-inch paper at 6 lines to the inch makes 66 lines, and the rest of the last page is fed
  // as blank lines.
  ASSERT_EQ(lines.size(), 66u) << "one whole form";
  const std::vector<std::string> heading = {
      std::string(34, ' ') + "ACME HARDWARE",
      std::string(33, ' ') + "12 HARBOR ROAD",
      "",
      "",
      "",
      "",
      std::string(28, ' ') + "PRICE LIST - 06-15-95" + std::string(20, ' ') + "PAGE 1",
      "",
      " ITEM DESCRIPTION/*REMARK" + std::string(18, ' ') + "A" + std::string(10, ' ') + "B" +
          std::string(10, ' ') + "C" + std::string(10, ' ') + "D",
      "",
  };
  // Heading lines are centred by the same rule as on the screen, column 41 less half the length:
  // 13 characters start at 35, 14 at 34. The year is cut to two digits.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), heading);
  EXPECT_EQ(lines[10], "   20 " + data::Padded("WIDGET BLUE", 30) + "      12.50     12.345" +
                           std::string(11, ' ') + "       1.00");
  // Zero prices print as blanks, and at the end of a line those blanks are missing altogether, so
  // the line stops after 3.00.
  EXPECT_EQ(lines[11], "   22 GADGET" + std::string(24, ' ') + "       3.00");
  EXPECT_EQ(lines[12], "      *Fits every widget");
  EXPECT_EQ(lines[13], "   23 SPROCKET" + std::string(22, ' ') + "       0.75");
  for (size_t i = 14; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;

  // The screen keeps its zeros.
  EXPECT_EQ(c.t.Row(7).substr(58, 11), "       0.00");
  EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
}

TEST(PricelistListing, PrintedPagesAreWholeFormsWithTheHeadingRepeated) {
  PricelistCompany c;
  c.PutRange(20, 119);  // 100 items
  c.Run(R"("Y" Enter Enter)", ShowPricelist);

  const std::vector<std::string> lines = c.PrintedLines();
  // A page is full once more than 54 lines are on it: 10 heading lines and 45 items.
  ASSERT_EQ(lines.size(), 3u * 66);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const auto top = lines.begin() + 66 * page;
    EXPECT_EQ(top[0], std::string(34, ' ') + "ACME HARDWARE");
    EXPECT_EQ(top[6].substr(69), "PAGE " + std::to_string(page + 1));
    EXPECT_EQ(top[8].substr(0, 25), " ITEM DESCRIPTION/*REMARK");
    // With 44 items a page has 54 lines and takes one more; at 55 it is full. The pages thus hold
    // items 20-64, 65-109 and 110-119.
    const int items = page < 2 ? 45 : 10;
    EXPECT_EQ(top[10].substr(0, 5), Number(20 + 45 * page));
    EXPECT_EQ(top[9 + items].substr(0, 5), Number(19 + 45 * page + items));
    for (int i = 10 + items; i < 66; ++i) EXPECT_EQ(top[i], "") << "line " << i + 1;
  }
  // Comparing the full sequence shows that no item is lost or printed twice at a page break.
  std::vector<int64_t> all;
  for (int64_t n = 20; n <= 119; ++n) all.push_back(n);
  EXPECT_EQ(c.PrintedItems(), all);
  // While printing the screen follows without waiting for the next screen.
  EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
}

TEST(PricelistListing, ScreenWaitsForTheNextScreenAfterEighteenLines) {
  PricelistCompany c;
  c.PutRange(20, 40);
  c.Run(R"("N" Enter)", ShowPricelist);
  std::vector<int64_t> first;
  // Rows 7 to 24 hold 18 lines, so the first screen ends with item 37 and three items are left.
  for (int64_t n = 20; n <= 37; ++n) first.push_back(n);
  EXPECT_EQ(c.ShownItems(), first);
  EXPECT_EQ(c.t.RowTrimmed(25), "Press SPACE BAR for next screen...");
}

TEST(PricelistListing, AnItemAndItsRemarksStayAboveThePromptLine) {
  PricelistCompany c;
  c.PutRange(20, 36);  // rows 7-23
  // One row, 24, is left, but this item needs two. It moves to the next screen whole instead of
  // being split from its remarks.
  c.Put(37, "LAST", {1}, 0, "two lines");
  c.Run(R"("N" Enter)", ShowPricelist);
  EXPECT_EQ(c.ShownItems().back(), 36);
  EXPECT_EQ(c.t.RowTrimmed(24), "");
  EXPECT_EQ(c.t.RowTrimmed(25), "Press SPACE BAR for next screen...");
}

TEST(PricelistListing, SpacePausesAndEscEndsTheList) {
  {
    PricelistCompany c;
    StockItems(c);
    // A key waiting in the script is noticed after the first item. Space holds the list there,
    // while Esc in the next block makes the function return.
    EXPECT_EQ(c.Run(R"("N" Enter Space)", ShowPricelist), TestSession::Ended::kScriptEnded);
    EXPECT_EQ(c.ShownItems(), std::vector<int64_t>{20});
    EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  }
  {
    PricelistCompany c;
    StockItems(c);
    EXPECT_EQ(c.Run(R"("N" Enter Esc)", ShowPricelist), TestSession::Ended::kReturned);
    EXPECT_EQ(c.ShownItems(), std::vector<int64_t>{20});
    EXPECT_EQ(c.t.State().StepCode, 0);
  }
  {
    // Printing: the page of a stopped list still ends as a whole form. (The "x" is passed over
    // by the test before the first printed line; Esc then stops after it.)
    PricelistCompany c;
    StockItems(c);
    EXPECT_EQ(c.Run(R"("Y" Enter Enter "x" Esc)", ShowPricelist), TestSession::Ended::kReturned);
    EXPECT_EQ(c.PrintedItems(), std::vector<int64_t>{20});
    // Ten heading lines and one item were printed; the other 55 lines are the feed to the end of
    // the form.
    EXPECT_EQ(c.PrintedLines().size(), 66u);
  }
}

TEST(PricelistListing, WithoutAnItemFileTheFunctionReturns) {
  // A bare session without the fixture, so no item file was created or opened. The function must
  // return by itself, as no keys are given.
  kestrel::testing::TestSession t;
  t.State().MenuGroup = "4";
  t.State().MenuItem = "2";
  EXPECT_EQ(t.Run(ShowPricelist), TestSession::Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, 0);
}

}  // namespace
}  // namespace kestrel::inventory

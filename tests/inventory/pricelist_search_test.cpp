/*
 * Checks the two searches by phrase, which share the prompts but differ in what counts as a hit.
 * SearchPricelist lists the items that hold at least one phrase, on screen or paper.
 * SearchItemPhrases, used for invoice lines, offers one item at a time through a callback and asks
 * whether to take it; there all phrases must be found. Both are driven by scripted keys over the
 * same seven items, and the matching rules are also tested directly without a screen.
 */
#include "inventory/pricelist_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/pricelist_listing.h"
#include "pricelist_listing_fixture.h"

namespace kestrel::inventory {
namespace {

using testing::PricelistCompany;
using testing::TestSession;

const std::string kPhrase1 = "4.3.2  Enter phrase # 1 to search for in DESCRIPTION";

// Items for the phrases "widget" and "gadget".
void SearchItems(PricelistCompany& c) {
  c.Put(20, "Blue Widget", {1});                         // phrase 1 in the description
  c.Put(21, "RED GADGET", {2});                          // phrase 2 in the description
  c.Put(22, "Sprocket", {3}, 0, "spare for a WIDGET");   // phrase 1 only in the remarks
  c.Put(23, "Hammer", {4}, 0, "heavy");                  // neither
  c.Put(24, "widget gadget combo", {5});                 // both in the description
  c.Put(25, "", {6}, 0, "widget gadget");                // free item, remarks left over
  c.Put(26, "Gadget case", {7}, 0, "holds one widget");  // 1 in the remarks, 2 in the description
}

TEST(PricelistSearch, EitherPhraseInAnyCaseInDescriptionOrRemarks) {
  PricelistCompany c("N", "3");
  SearchItems(c);
  // Enter takes the default start, each phrase ends with Enter, and an empty phrase closes the
  // entry. The printout question comes last here, unlike in the plain listing.
  EXPECT_EQ(c.Run(R"(Enter "widget" Enter "Gadget" Enter Enter "N")", SearchPricelist),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(c.ShownItems(), (std::vector<int64_t>{20, 21, 22, 24, 26}));
  // Items 20, 21 and 22 are on rows 7 to 9, so the remarks of 22 follow on row 10.
  EXPECT_EQ(c.t.RowTrimmed(10), "      *spare for a WIDGET");
  EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  EXPECT_TRUE(c.PrintedLines().empty());
}

TEST(PricelistSearch, PrintedHitsFromTheStartItem) {
  PricelistCompany c("N", "3");
  SearchItems(c);
  c.Run(R"("22" Enter "WIDGET" Enter Enter "Y" Enter)", SearchPricelist);
  EXPECT_EQ(c.PrintedItems(), (std::vector<int64_t>{22, 24, 26}));
  const std::vector<std::string> lines = c.PrintedLines();
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[6].substr(28), "PRICE LIST - 06-15-95" + std::string(20, ' ') + "PAGE 1");
  // Ten heading lines and item 22 come first, which puts its remarks at index 11.
  EXPECT_EQ(lines[11], "      *spare for a WIDGET");
  EXPECT_EQ(c.ShownItems(), (std::vector<int64_t>{22, 24, 26}));
}

TEST(PricelistSearch, PhrasePrompts) {
  PricelistCompany c("N", "3");
  SearchItems(c);
  // The first Enter accepts the start. The second is an empty first phrase, which beeps and is
  // asked again, since a search needs at least one.
  c.Run(R"(Enter Enter)", SearchPricelist);
  EXPECT_EQ(c.t.RowTrimmed(25), kPhrase1);
  EXPECT_EQ(c.t.Beeps(), 1) << "an empty first phrase";

  c.Run(R"(Enter "a" Enter)", SearchPricelist);
  EXPECT_EQ(c.t.RowTrimmed(25), "4.3.2  Enter phrase # 2 to search for in DESCRIPTION");

  // Ten phrases at most: the tenth is followed by the printout question.
  PricelistCompany d("N", "3");
  SearchItems(d);
  std::string keys = "Enter";
  for (int i = 1; i <= 10; ++i) keys += R"( "zz" Enter)";
  d.Run(keys, SearchPricelist);
  EXPECT_EQ(d.t.RowTrimmed(25), "Paper printout?  [Y/N]");
}

TEST(PricelistSearch, F10AtThePrintoutGoesBackToThePhrasesEscToTheMenu) {
  PricelistCompany c("N", "3");
  SearchItems(c);
  // The script runs out instead of the function returning, because F10 here leads back to a
  // prompt.
  EXPECT_EQ(c.Run(R"(Enter "x" Enter Enter F10)", SearchPricelist),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25), kPhrase1);
  // So does F10 at the printer question that a Y brings.
  PricelistCompany p("N", "3");
  SearchItems(p);
  p.Run(R"(Enter "x" Enter Enter "Y" F10)", SearchPricelist);
  EXPECT_EQ(p.t.RowTrimmed(25), kPhrase1);
  EXPECT_TRUE(p.PrintedLines().empty());

  // Esc leaves from any of these prompts. F10 leaves as well when pressed at the first phrase,
  // where there is no earlier phrase entry to go back to.
  for (const char* keys : {R"(Enter "x" Enter Enter Esc)", R"(Enter Esc)", R"(Enter F10)", R"(Esc)",
                           R"(Enter "x" Enter Enter "Y" Esc)"}) {
    SCOPED_TRACE(keys);
    PricelistCompany d("N", "3");
    SearchItems(d);
    EXPECT_EQ(d.Run(keys, SearchPricelist), TestSession::Ended::kReturned);
    EXPECT_EQ(d.t.State().StepCode, 0);
    EXPECT_TRUE(d.ShownItems().empty());
  }
}

TEST(PricelistSearch, OnHandOptionAppliesToTheHits) {
  PricelistCompany c("Y", "3");
  c.Put(20, "WIDGET NONE", {1});
  c.Put(21, "WIDGET SOME", {1}, 3);
  c.Run(R"("N" "2" Enter "widget" Enter Enter "N")", SearchPricelist);
  // Both items hold the phrase, but 20 has no units on hand.
  EXPECT_EQ(c.ShownItems(), std::vector<int64_t>{21});
}

TEST(PricelistSearch, PhraseRules) {
  struct Case {
    const char* description;
    const char* remarks;
    std::vector<std::string> phrases;
    bool any;
    bool all;
  } cases[] = {
      {"Blue Widget", "", {"WIDGET", "GADGET"}, true, false},
      {"widget gadget", "", {"WIDGET", "GADGET"}, true, true},
      {"Gadget", "a widget", {"WIDGET", "GADGET"}, true, true},
      {"Widget", "a gadget", {"WIDGET", "GADGET"}, true, false},  // later phrases: description
      {"Sprocket", "", {"WIDGET"}, false, false},
      {"", "widget", {"WIDGET"}, true, false},  // a free item is never offered
      {"PIPE 1/2 IN", "", {"1/2 IN"}, true, true},
  };
  // Phrases are passed in capitals while the item text may be in any case. HoldsAllPhrases accepts
  // the first phrase in description or remarks but later ones in the description alone. For a free
  // item it is false, yet HoldsAnyPhrase is still true, so a caller of that one has to leave out
  // free items itself.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.description) + " / " + k.remarks);
    data::ItemRecord item = BlankItem();
    item.ItemDescription = k.description;
    // Padded to the full 30 columns, so that trailing blanks are shown not to disturb a match.
    item.ItemDescription.resize(30, ' ');
    EXPECT_EQ(HoldsAnyPhrase(item, k.remarks, k.phrases), k.any);
    EXPECT_EQ(HoldsAllPhrases(item, k.remarks, k.phrases), k.all);
  }
}

// The invoice lines' search with a recorder of the items it puts on the line.
struct InvoiceSearch {
  PricelistCompany c{"N", "1"};
  std::vector<int64_t> offered;
  PhraseSearchResult result;

  InvoiceSearch() {
    // Menu group 5 makes the prompts read 5.1.2. It is set after the fixture has created and
    // opened the company under group 4.
    c.t.State().MenuGroup = "5";
    SearchItems(c);
  }
  TestSession::Ended Run(const std::string& keys) {
    c.t.Keys(keys);
    return c.t.Run([this](data::Session& s) {
      // The result is assigned when the search returns; a script that runs out first leaves it as
      // it was. Items are recorded when offered, so that list is filled either way.
      result = SearchItemPhrases(s, [this](data::Session&, int64_t number, const data::ItemRecord&,
                                           const std::string&) { offered.push_back(number); });
    });
  }
};

TEST(PricelistSearch, InvoiceSearchOffersOnlyItemsHoldingBothPhrases) {
  InvoiceSearch search;
  // N refuses item 24, x beeps while 26 stays offered, and n refuses 26. Neither a starting item
  // nor a printout is asked for.
  EXPECT_EQ(search.Run(R"("widget" Enter "gadget" Enter Enter "N" "x" "n")"),
            TestSession::Ended::kScriptEnded);
  // Item 26 qualifies through widget in its remarks and gadget in its description. Items 20, 21
  // and 22 lack one phrase, and 25 is free.
  EXPECT_EQ(search.offered, (std::vector<int64_t>{24, 26}));
  // "x" is no answer; past the last item a beep, and the phrases are asked again.
  EXPECT_EQ(search.c.t.Beeps(), 2);
  EXPECT_EQ(search.c.t.RowTrimmed(25), "5.1.2  Enter phrase # 1 to search for in DESCRIPTION");
}

TEST(PricelistSearch, InvoiceSearchAnswers) {
  struct Case {
    const char* keys;
    PhraseSearchResult::End end;
    // The number is 0 unless an item was taken. F10 and Esc give the same ends at the phrase
    // prompt as at the offered item.
    int64_t number;
  } cases[] = {
      {R"("widget" Enter "gadget" Enter Enter "N" "y")", PhraseSearchResult::End::kTaken, 26},
      {R"("widget" Enter Enter "Y")", PhraseSearchResult::End::kTaken, 20},
      {R"("widget" Enter Enter F10)", PhraseSearchResult::End::kItemPrompt, 0},
      {R"("widget" Enter Enter Esc)", PhraseSearchResult::End::kEndLines, 0},
      {R"(F10)", PhraseSearchResult::End::kItemPrompt, 0},
      {R"(Esc)", PhraseSearchResult::End::kEndLines, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    InvoiceSearch search;
    EXPECT_EQ(search.Run(k.keys), TestSession::Ended::kReturned);
    EXPECT_EQ(search.result.end, k.end);
    EXPECT_EQ(search.result.number, k.number);
  }
  InvoiceSearch search;
  search.Run(R"("widget" Enter Enter)");
  EXPECT_EQ(search.c.t.RowTrimmed(25), "This ITEM?  [Y/N]");
}

TEST(PricelistSearch, InvoiceSearchStartsAtTheLastListingStartWhenHigher) {
  struct Case {
    int64_t listingStart;
    std::vector<int64_t> offered;
  } cases[] = {{0, {20, 22, 24, 26}}, {11, {20, 22, 24, 26}}, {23, {24, 26}}, {27, {}}};
  // The search starts at the higher of 20 and the stored start, so 11 changes nothing, 23 skips 20
  // and 22, and 27 lies past the last item.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.listingStart);
    InvoiceSearch search;
    search.c.t.State().PricelistStartItem = k.listingStart;
    // Four refusals cover the longest case. With fewer hits the spare N keys land in the phrase
    // prompt and offer nothing further.
    search.Run(R"("widget" Enter Enter "N" "N" "N" "N")");
    EXPECT_EQ(search.offered, k.offered);
  }

  // A listing of 4.2 leaves its start for the search.
  PricelistCompany c("N", "2");
  SearchItems(c);
  c.Run(R"("N" "23" Enter)", ShowPricelist);
  EXPECT_EQ(PhraseSearchStart(c.t.Session()), 23);
}

}  // namespace
}  // namespace kestrel::inventory

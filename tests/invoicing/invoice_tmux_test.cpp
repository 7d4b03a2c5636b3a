// Menu 5.1 in a real terminal at 80 x 25 on the demonstration company, as an operator meets it:
// an invoice of two lines, the browse moved with PgDn and PgUp, the ship-to corrected with F9
// adding a new customer, the same invoice back with its lines, printed and posted.
#include <gtest/gtest.h>

#include <string>

#include "data/text.h"
#include "e2e/demo_tmux.h"
#include "support/harness.h"
#include "support/pdf_text.h"

namespace kestrel {
namespace {

using testing::TmuxTerminal;

// The ship-to name of the heading (the frame's characters come as UTF-8).
std::string ShipToName(const std::string& row) {
  const size_t from = row.find("SHIP TO: ");
  const size_t to = row.find("BALANCE:");
  if (from == std::string::npos || to == std::string::npos) return "";
  return data::Trim(row.substr(from + 9, to - from - 9));
}

// Types the quantity at 5.1.7 and goes on to the price level, past the stock warning that
// the demo's stock may or may not bring up.
::testing::AssertionResult QuantityThenPriceLevel(TmuxTerminal& tmux, const std::string& quantity) {
  tmux.Type(quantity);
  tmux.Keys({"Enter"});
  const bool asked = tmux.WaitFor([](const std::string& s) {
    const std::string prompt = TmuxTerminal::RowOf(s, 25);
    return prompt.find("5.1.8  WARNING") != std::string::npos ||
           prompt.find("5.1.9  PRICE LEVEL") != std::string::npos;
  });
  if (!asked) return ::testing::AssertionFailure() << tmux.LastScreen();
  if (tmux.Row(25).find("5.1.8") != std::string::npos &&
      !tmux.Step({"Enter"}, "5.1.9  PRICE LEVEL")) {
    return ::testing::AssertionFailure() << tmux.LastScreen();
  }
  return ::testing::AssertionSuccess();
}

TEST(InvoiceInTheTerminal, F9AddsTheShipToAndTheSameInvoiceIsPosted) {
  if (!TmuxTerminal::Installed()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir home;
  TmuxTerminal tmux;
  ASSERT_TRUE(tmux.StartDemo(home.path()));

  ASSERT_TRUE(tmux.Step({"5", "1"}, "5.1.0  Enter INVOICE DATE"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.1  ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update"));
  tmux.Keys({"F6"});
  ASSERT_TRUE(tmux.WaitForText("LIST BOX")) << tmux.LastScreen();
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.1  ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update  C/R="));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.2  Enter EMPLOYEE NAME/NUMBER for credit"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.3  Enter ITEM NUMBER"));
  const std::string billTo = ShipToName(tmux.Row(2));
  ASSERT_FALSE(billTo.empty()) << tmux.LastScreen();

  // Line 1 by way of line 17: PgDn carries the browse down a block, PgUp brings it back.
  ASSERT_TRUE(tmux.TypeStep("25", "5.1.3"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.4  ["));
  tmux.Keys({"PageDown"});
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return TmuxTerminal::RowOf(s, 6).substr(0, 3) == " 17";
  })) << tmux.LastScreen();
  tmux.Keys({"PageUp"});
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return TmuxTerminal::RowOf(s, 6).substr(0, 3) == "  1";
  })) << tmux.LastScreen();
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.7  Enter QUANTITY"));
  ASSERT_TRUE(QuantityThenPriceLevel(tmux, "5"));
  ASSERT_TRUE(tmux.TypeStep("a", "5.1.3  Enter ITEM NUMBER"));
  const std::string line1 = tmux.Row(6);
  ASSERT_NE(line1.find("25  "), std::string::npos) << tmux.LastScreen();

  ASSERT_TRUE(tmux.TypeStep("31", "5.1.3"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.4  ["));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.7  Enter QUANTITY"));
  ASSERT_TRUE(QuantityThenPriceLevel(tmux, "2"));
  ASSERT_TRUE(tmux.TypeStep("b", "5.1.3  Enter ITEM NUMBER"));
  const std::string line2 = tmux.Row(7);

  ASSERT_TRUE(tmux.Step({"Escape"}, "5.1.16  Enter SHIPPING"));
  ASSERT_TRUE(tmux.TypeStep("7.50", "5.1.16"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.17  Enter AMOUNT RECEIVED"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.19  Enter customer's PURCHASE ORDER NUMBER"));
  ASSERT_TRUE(tmux.TypeStep("PO-9", "5.1.19"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.20  Enter COMMENT"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.21  [P]=Post & Print"));
  const std::string total = tmux.Row(22).substr(53);

  // The ship-to corrected: F9 adds the new customer, and the invoice comes back.
  ASSERT_TRUE(tmux.TypeStep("c", "5.1.22  Enter [N], [B], [S], [I] or LINE NUMBER"));
  ASSERT_TRUE(tmux.TypeStep("n", "5.1.22"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.1  ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update"));
  ASSERT_TRUE(tmux.Step({"F9"}, "[A]dd a new account or [U]pdate existing account?"));
  ASSERT_TRUE(tmux.TypeStep("a", "2.3.1  Enter ACCOUNT ID CODE"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "2.3.2  NAME"));
  ASSERT_TRUE(tmux.TypeStep("Gull Rock Marina", "2.3.2"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "2.3.3  Enter FIRST LINE OF ADDRESS"));
  ASSERT_TRUE(tmux.TypeStep("4 Pier Road", "2.3.3"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "2.3.4"));
  ASSERT_TRUE(tmux.Step({"Escape"}, "5.1.1  ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update  C/R="));
  EXPECT_EQ(tmux.Row(6), line1);
  EXPECT_EQ(tmux.Row(7), line2);
  EXPECT_EQ(tmux.Row(22).substr(53), total);
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.21  [P]=Post & Print"));
  EXPECT_EQ(ShipToName(tmux.Row(2)), "Gull Rock Marina") << tmux.LastScreen();

  ASSERT_TRUE(tmux.TypeStep("p", "Turn on printer"));
  ASSERT_TRUE(
      tmux.Step({"Enter"}, "5.1.27  Enter number of INVOICES to be printed  (0-10)  C/R =2"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.28  Enter number of PACKING SLIPS"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "5.1.0  Enter INVOICE DATE"));
  ASSERT_TRUE(tmux.Step({"Escape"}, "MAIN MENU"));

  // The forms: ship-to Gull Rock Marina on the left, the account charged on the right, both
  // lines as typed before the detour.
  const std::string printed = testing::ReadWholeFile(home.path() + "/LPT1.PRN");
  const size_t shipTo = printed.find("SHIP TO:");
  ASSERT_NE(shipTo, std::string::npos) << printed;
  const size_t name = printed.find("Gull Rock Marina", shipTo);
  ASSERT_NE(name, std::string::npos) << printed;
  EXPECT_NE(printed.find(billTo, name), std::string::npos) << printed;
  EXPECT_NE(printed.find(data::Trim(line1.substr(21, 33)), name), std::string::npos) << printed;
  EXPECT_NE(printed.find(data::Trim(line2.substr(21, 33)), name), std::string::npos) << printed;
}

}  // namespace
}  // namespace kestrel

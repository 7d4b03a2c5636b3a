/*
 * Tests mailing labels, six lines per account, which customer and vendor list dialogues either
 * print from column 30 or write to an export file. Accounts() fills a small company, scripted keys
 * choose "M" and answer the prompts, and the result is compared with kCustomerLabels. An empty
 * export name leads to the printer and its loading instructions, while a name goes straight to the
 * file. Both routes look at the keyboard as they walk through the accounts, so a key in the script
 * can pause or stop them.
 */
#include "reports/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_fixture.h"
#include "reports/account_lists.h"

namespace kestrel::reports {
namespace {

using list_test::AccountSpec;
using list_test::ListCompany;
using testing::TestSession;

// Twenty-nine blanks put the first character in column 30.
const std::string kIndent(29, ' ');
const std::string kExportPrompt =
    "9.6.3  Enter EXPORT FILE drive\\path\\name  (D:\\P\\N)  [C/R]=None";

// Smith (1, customer, full address), Acme (2, vendor), Baker (3, customer, no address),
// Carter (4, customer, two address lines).
void Accounts(ListCompany& l) {
  // Accounts are numbered in the order added. The split of 5 is the length of "Smith", from which
  // the label derives "John Smith". Smith's telephone and remarks are set although they are
  // missing from the expected labels: they must not be printed.
  l.Add({.indexName = "Smith, John",
         .split = 5,
         .id = "12",
         .address1 = "12 Main St",
         .address2 = "Springfield",
         .address3 = "IL 62701",
         .telephone = "2175551234",
         .remarks = "Pays on time"});
  l.Add({.kind = "2", .indexName = "Acme Supply", .address1 = "1 Dock Rd"});
  l.Add({.indexName = "Baker Co"});
  l.Add({.indexName = "Carter Ltd", .address1 = "4 Quay St", .address2 = "Bristol"});
}

// The label lines of the three customers, in name order, without indentation.
const std::vector<std::string> kCustomerLabels = {
    "Baker Co",   "",           "",
    "",           "",           "",  //
    "Carter Ltd", "4 Quay St",  "Bristol",
    "",           "",           "",  //
    "John Smith", "12 Main St", "Springfield",
    "IL 62701",   "",           "",
};

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its line end as well, and empty lines are written too, so a label is always
  // six line ends in the file.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(LabelsLines, NameInReadingOrderAndSixLinesAlways) {
  accounts::Account a;
  a.lookup.LkpName = "Smith, John";
  a.lookup.LkpSplit = " 5";
  a.header.HdrAddress1 = "12 Main St                    ";
  a.header.HdrAddress2 = "Springfield                   ";
  EXPECT_EQ(LabelLines(a),
            (std::vector<std::string>{"John Smith", "12 Main St", "Springfield", "", "", ""}));

  accounts::Account plain;
  plain.lookup.LkpName = "Baker Co                       ";
  plain.lookup.LkpSplit = " 0";
  plain.address3 = "Leeds";
  // A split of 0 leaves the name as stored. Leeds stays on the fourth line although the two above
  // are empty: lines are not closed up, which keeps the label height fixed.
  EXPECT_EQ(LabelLines(plain), (std::vector<std::string>{"Baker Co", "", "", "Leeds", "", ""}));
  // Empty lines get no indentation.
  EXPECT_EQ(PrintedLabelLines(plain),
            (std::vector<std::string>{kIndent + "Baker Co", "", "", kIndent + "Leeds", "", ""}));
}

TEST(LabelsPrinted, InstructionsThenLabelsFromColumn30WithoutPages) {
  ListCompany l;
  Accounts(l);
  EXPECT_EQ(l.Run(R"("M" Enter Enter Enter)", CustomerListOrLabels),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(l.t.Beeps(), 1);
  EXPECT_EQ(l.t.RowTrimmed(10), "    1.  Turn printer on.");
  EXPECT_EQ(l.t.RowTrimmed(11),
            "    2.  Load one inch mailing label forms or single envelope in printer.");
  EXPECT_EQ(l.t.RowTrimmed(12),
            "    3.  Position label forms or envelope to 30th print column on print carriage.");
  EXPECT_EQ(l.t.RowTrimmed(13), "    4.  Set label forms or envelope to first line for print.");
  EXPECT_EQ(l.t.RowTrimmed(25), " Press C/R when ready.");
  EXPECT_TRUE(l.Printed().empty());

  // The second run needs its own company, as a script starts the dialogue from the beginning.
  ListCompany m;
  Accounts(m);
  EXPECT_EQ(m.Run(R"("M" Enter Enter Enter "X" Enter)", CustomerListOrLabels),
            TestSession::Ended::kReturned);
  std::vector<std::string> expected;
  for (const std::string& line : kCustomerLabels)
    expected.push_back(line.empty() ? "" : kIndent + line);
  // Three labels of six lines make 18 printed lines. Unlike the lists, they are not padded to a
  // full page, which would push the label forms out of position.
  EXPECT_EQ(m.Printed(), expected) << "no heading, no page filled to a form";
  EXPECT_EQ(m.t.State().StepCode, 0);
}

TEST(LabelsPrinted, SpacePausesAndEscStops) {
  struct Case {
    const char* keys;
    size_t labels;
    std::string prompt;
  };
  // One key is read before each label. In the fourth case the first x is read before Baker, the
  // second before Carter and Esc before Smith, so two labels are printed, or 12 lines. A pause
  // therefore falls between labels and does not split one.
  const std::vector<Case> cases = {
      {"Space", 0, " Printing labels interrupted.  Press SPACE BAR to continue."},
      {"Space Space", 3, ""},
      {"Space Esc", 0, ""},
      {R"("x" "x" Esc)", 2, ""},  // other keys are passed over, one per label
      {"Esc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ListCompany l;
    Accounts(l);
    l.Run(std::string(R"("M" Enter Enter Enter Enter )") + c.keys, CustomerListOrLabels);
    EXPECT_EQ(l.Printed().size(), c.labels * kLabelLines);
    EXPECT_EQ(l.t.RowTrimmed(25), c.prompt);
  }
}

TEST(LabelsExport, SixLinesPerAccountInTheFileAndNothingPrinted) {
  ListCompany l;
  Accounts(l);
  // The old file is longer than the new text, so writing over it without cutting it off would
  // leave some of the x bytes at the end.
  l.t.WriteFileBytes("LABELS", std::vector<uint8_t>(500, 'x'));
  EXPECT_EQ(l.Run(R"("M" Enter Enter "LABELS" Enter)", CustomerListOrLabels),
            TestSession::Ended::kReturned);
  EXPECT_EQ(l.FileText("LABELS"), CrLf(kCustomerLabels)) << "the old file is replaced";
  EXPECT_TRUE(l.Printed().empty());
  EXPECT_EQ(l.t.Beeps(), 0) << "no label forms to load";
  EXPECT_EQ(l.t.State().StepCode, 0);
}

TEST(LabelsExport, VendorsOnDriveAndPath) {
  ListCompany l("7");
  Accounts(l);
  l.Run(R"("M" Enter Enter "A:\VEND" Enter)", VendorListOrLabels);
  // Drive A: is the folder A in the test's files. Of the four accounts, Acme is the one vendor.
  EXPECT_EQ(l.FileText("A/VEND"), CrLf({"Acme Supply", "1 Dock Rd", "", "", "", ""}));
}

TEST(LabelsExport, ListBoxChoiceGivesTheSingleAccount) {
  ListCompany l;
  Accounts(l);
  // The list box opens on the first customer (Baker); Down takes Carter (4), whose number is
  // also the default end: one account.
  l.Run(R"("M" F6 Down Enter Enter "ONE" Enter)", CustomerListOrLabels);
  EXPECT_EQ(l.FileText("ONE"), CrLf({"Carter Ltd", "4 Quay St", "Bristol", "", "", ""}));
}

TEST(LabelsExport, NameWithAnExtensionOrOneThatCannotBeCreatedIsAskedAgain) {
  for (const char* name : {"LABELS.TXT", R"(NOFOLDER\LABELS)", R"(..\..\LABELS)"}) {
    SCOPED_TRACE(name);
    ListCompany l;
    Accounts(l);
    l.Run(std::string(R"("M" Enter Enter ")") + name + R"(" Enter)", CustomerListOrLabels);
    EXPECT_EQ(l.t.Beeps(), 1);
    EXPECT_EQ(l.t.RowTrimmed(25), kExportPrompt);
    // A refused name must not leave a file behind.
    EXPECT_FALSE(l.t.Platform().files.Exists(name));
    EXPECT_TRUE(l.Printed().empty());
  }
  // Asked again, an empty answer prints the labels instead.
  ListCompany l;
  Accounts(l);
  // The Enter after the refused name is the empty answer, and the last one confirms that the label
  // forms are loaded.
  l.Run(R"("M" Enter Enter "LABELS.TXT" Enter Enter Enter)", CustomerListOrLabels);
  EXPECT_EQ(l.Printed().size(), 3u * kLabelLines);
}

TEST(LabelsExport, EscStopsTheWalkAndKeepsTheFileCreated) {
  ListCompany l;
  Accounts(l);
  // The file is created before the first account is visited, so Esc at that point leaves it
  // present but empty.
  l.Run(R"("M" Enter Enter "LABELS" Enter Esc)", CustomerListOrLabels);
  EXPECT_TRUE(l.t.Platform().files.Exists("LABELS"));
  EXPECT_EQ(l.FileText("LABELS"), "");
}

}  // namespace
}  // namespace kestrel::reports

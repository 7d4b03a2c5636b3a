/*
 * Drives the set-up dialogue from a chosen question with scripted keys and checks what the answers
 * do to the profile, the item file, the saved profile file and the screen. PrepareCompany fills
 * the state, SetupDialogFrom runs until the keys run out or the dialogue returns, and the results
 * are read back from the session or from disk. A test that needs the saved file has to let the
 * dialogue return, since saving belongs to its end. Rates and descriptions also need an item file
 * made beforehand.
 */
#include "setup/setup_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/profile.h"
#include "data/record_codec.h"
#include "inventory/item_file_create.h"
#include "setup/setup_operations.h"
#include "support/harness.h"

namespace kestrel::setup {
namespace {

using testing::TestSession;
using Elements = std::vector<std::pair<int, std::string>>;

// A company whose set-up has been completed once (element 62 set, so Esc ends the dialogue),
// with the new-company defaults and the dates of the harness clock (06-15-1995).
void PrepareCompany(TestSession& t, const Elements& elements) {
  // The order matters: the defaults come first, then the values of a completed company, and the
  // caller's elements last, so that they win. A case gets a company that has not finished its
  // set-up by passing {62, ""}.
  data::Profile& p = t.State().profile;
  data::SetNewCompanyDefaults(p);
  p[16] = "Y";
  p[27] = p[0] = "Acme Tools";
  p[62] = "S";
  p[75] = "A";
  p[76] = "06-15-1995";
  for (const auto& [element, value] : elements) p[element] = value;
}

// Reads the saved profile back from disk. Element n is line n of the file and so index n - 1 here.
// If the file does not exist the result is empty, which the callers notice by the size or by at().
std::vector<std::string> ProfileLines(const TestSession& t) {
  std::ifstream in(t.HostPath("BILLH.001"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The file's lines may end in CR LF, and getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// One question or a short run of them. `before` is laid over the prepared company, `after` names
// just the elements to compare, and the number of beeps must match exactly. The name becomes part
// of the test's name, so it has to be unique and made of letters and digits.
struct QuestionCase {
  const char* name;
  int first;        // the question the dialogue starts at
  Elements before;  // profile elements set first
  const char* keys;
  Elements after;  // elements expected afterwards
  int beeps;
  // Where the script runs out: the prompt row then shown (its beginning). Null when the keys
  // end the dialogue.
  const char* next = nullptr;
  // The message question S.0.15 has its prompt on row 24; the other prompts in the table are on
  // row 25.
  int nextRow = 25;
};

// Test names in listings carry the case's name rather than its bytes.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class SetupQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SetupQuestion, AnswersChangeTheProfileAsTheRulesSay) {
  const QuestionCase& c = GetParam();
  TestSession t;
  PrepareCompany(t, c.before);
  t.Keys(c.keys);
  const auto ended = t.Run([&](data::Session& s) { SetupDialogFrom(s, c.first); });
  // `next` decides which end is expected: with a prompt the keys must run out at that question,
  // without one the dialogue must return by itself.
  if (c.next != nullptr) {
    ASSERT_EQ(ended, TestSession::Ended::kScriptEnded);
    // Searching backwards from position 0 can match only at the start of the row, so this compares
    // the beginning of the prompt and ignores what follows it.
    EXPECT_EQ(t.Row(c.nextRow).rfind(c.next, 0), 0u) << t.RowTrimmed(c.nextRow);
  } else {
    ASSERT_EQ(ended, TestSession::Ended::kReturned);
    EXPECT_EQ(t.State().StepCode, 0);
  }
  EXPECT_EQ(t.Beeps(), c.beeps);
  for (const auto& [element, value] : c.after) {
    EXPECT_EQ(t.State().profile[element], value) << "element " << element;
  }
}

// Amounts typed without a point are cents: "1250" is stored as 12.5, while the paper length "14"
// stays 14. Element 12 holds the answers of questions 13 and 14 as two letters, so "y" and "n"
// give YN. In ColourRanges 16 and "ab" are refused as foreground and 7 is taken; then 8 is out of
// range and 7 equals the foreground, four beeps in all. The inventory answer is verified by one
// key without Enter, and "n" there asks again. F10 among the taxes goes back to question 28, among
// the colours by one step.
INSTANTIATE_TEST_SUITE_P(
    SetupQuestions, SetupQuestion,
    ::testing::Values(
        // Business address and the shared rules.
        QuestionCase{"AddressZeroClears",
                     2,
                     {{1, "Main St"}},
                     R"("0" Enter)",
                     {{1, ""}},
                     0,
                     "S.0.3  2nd line of YOUR ADDRESS"},
        QuestionCase{"EnterKeeps", 2, {{1, "Main St"}}, "Enter", {{1, "Main St"}}, 0, "S.0.3"},
        QuestionCase{"EscBeforeCompletionCountsAsEnter",
                     2,
                     {{62, ""}, {1, "Main St"}},
                     R"(Esc "Elm" Esc)",
                     {{1, "Main St"}, {2, "Elm"}},
                     0,
                     "S.0.4"},
        QuestionCase{
            "EscOnceCompletedEndsAndSaves", 9, {{9, "11"}}, R"("14" Enter Esc)", {{9, "14"}}, 0},
        QuestionCase{"F10GoesBackToTheQuestionAsked",
                     6,
                     {{5, ""}},
                     R"("y" Enter F10)",
                     {{5, "Y"}},
                     0,
                     "S.0.6  Does the paper"},
        // Paper and forms.
        QuestionCase{"HeadingsYesSkipsWindowEnvelopes",
                     6,
                     {{5, "N"}},
                     R"("y" Enter)",
                     {{5, "Y"}},
                     0,
                     "S.0.8  [C]ontinuous form"},
        QuestionCase{"HeadingsOtherAnswerIsNo",
                     6,
                     {{5, "Y"}},
                     R"("x" Enter)",
                     {{5, "N"}},
                     0,
                     "S.0.7  Print bill/invoice heading"},
        QuestionCase{"WindowEnvelopesRefuseOtherLetters",
                     7,
                     {{65, ""}},
                     R"("x" Enter "n" Enter)",
                     {{65, "N"}},
                     1,
                     "S.0.8"},
        QuestionCase{"FormNeedsAValue",
                     8,
                     {{6, ""}},
                     R"(Enter "q" Enter)",
                     {{6, "C"}},
                     1,
                     "S.0.9  Length of paper form"},
        QuestionCase{"FormSingleSheet", 8, {{6, "C"}}, R"("s" Enter)", {{6, "S"}}, 0, "S.0.9"},
        QuestionCase{"PaperLengthRange",
                     9,
                     {{9, "11"}},
                     R"("23" Enter "0" Enter "abc" Enter "22" Enter)",
                     {{9, "22"}},
                     3,
                     "S.0.10  Minimum amount bill"},
        QuestionCase{"PaperLengthNeedsAValue",
                     9,
                     {{9, ""}},
                     R"(Enter "8.5" Enter)",
                     {{9, "8.5"}},
                     1,
                     "S.0.10"},
        QuestionCase{"MinimumBillIsAnAmount",
                     10,
                     {{7, "10"}},
                     R"("1250" Enter)",
                     {{7, "12.5"}},
                     0,
                     "S.0.11  Print customer/client"},
        // Interest and billed time.
        QuestionCase{"InterestAtTheLimit",
                     12,
                     {{8, ".18"}},
                     R"(".26" Enter ".25" Enter)",
                     {{8, ".25"}},
                     1,
                     "S.0.13  Print employee initials"},
        QuestionCase{"InterestTextCountsAsZero",
                     12,
                     {{8, ".18"}},
                     R"("abc" Enter)",
                     {{8, "0"}},
                     0,
                     "S.0.13"},
        QuestionCase{"BlankBilledTimeOptionsMustBeAnswered",
                     12,
                     {{8, ".18"}, {12, ""}},
                     R"(Enter Enter "y" Enter Enter "n" Enter)",
                     {{8, ".18"}, {12, "YN"}},
                     2,
                     "S.0.15  Enter MESSAGE",
                     24},
        QuestionCase{"BilledTimeOptionsKept",
                     13,
                     {{12, "NY"}},
                     "Enter Enter",
                     {{12, "NY"}},
                     0,
                     "S.0.15",
                     24},
        QuestionCase{"BillMessageZeroClears",
                     15,
                     {{13, "Pay within 30 days"}},
                     R"("0" Enter)",
                     {{13, ""}},
                     0,
                     "S.0.16  Print item REMARKS"},
        QuestionCase{"RemarksOtherAnswerLeavesTheValue",
                     16,
                     {{67, "Y"}},
                     R"("x" Enter)",
                     {{67, "Y"}},
                     0,
                     "S.0.17  Invoice contract"},
        QuestionCase{"InvoiceMessageEmptiesTheLinesAfterIt",
                     17,
                     {{17, "N"}, {30, "a"}, {31, "b"}, {39, "j"}},
                     R"("Thank you" Enter)",
                     {{30, "Thank you"}, {31, ""}, {39, ""}},
                     0,
                     "S.0.20  Enter level A"},
        QuestionCase{"InvoiceMessageZeroClearsAllTen",
                     17,
                     {{17, "N"}, {30, "a"}, {35, "f"}},
                     R"("0" Enter)",
                     {{30, ""}, {35, ""}},
                     0,
                     "S.0.20"},
        // Inventory control.
        QuestionCase{"InventoryAskedAgainUntilVerified",
                     18,
                     {{17, ""}},
                     R"("y" Enter "n" "Y" Enter "y")",
                     {{17, "Y"}},
                     0,
                     "S.0.19  Select accounting method"},
        QuestionCase{"InventoryNeedsYesOrNo",
                     18,
                     {{17, ""}},
                     R"(Enter "x" Enter "n" Enter "y")",
                     {{17, "N"}},
                     2,
                     "S.0.20"},
        QuestionCase{"InventoryDecidedIsNotAskedAgain",
                     18,
                     {{17, "Y"}, {18, "F"}},
                     R"("l" Enter)",
                     {{17, "Y"}, {18, "L"}},
                     0,
                     "S.0.20"},
        QuestionCase{"CostMethodRefusesOtherLetters",
                     19,
                     {{17, "Y"}, {18, "F"}},
                     R"("x" Enter "f" Enter)",
                     {{18, "F"}},
                     1,
                     "S.0.20"},
        // Ledger codes of the automatic postings.
        QuestionCase{"LedgerCodeRefusesFileNameCharacters",
                     26,
                     {{14, ""}},
                     R"("A.B" Enter "A\B" Enter "A/B" Enter "A,B" Enter "CHK1" Enter)",
                     {{14, "CHK1"}},
                     4,
                     "S.0.27  LEDGER ACCOUNT CODE"},
        QuestionCase{"LedgerCodeZeroClears",
                     27,
                     {{15, "CHK1"}},
                     R"("0" Enter)",
                     {{15, ""}},
                     0,
                     "S.0.28  Do you require"},
        // Sales tax.
        QuestionCase{"NoSalesTaxClearsTheRatesAndSkipsTheTaxes",
                     28,
                     {{20, "Y"}, {21, ".05"}, {24, ".01"}, {28, "L"}},
                     R"("n" Enter)",
                     {{20, "N"}, {21, ""}, {24, ""}},
                     0,
                     "S.0.37  Is your system installed"},
        QuestionCase{"SalesTaxFirstAskedIsNo", 28, {{20, ""}}, "Enter", {{20, "N"}}, 0, "S.0.37"},
        QuestionCase{"TaxRateEnterKeeps",
                     28,
                     {{20, "Y"}, {71, "STATE"}, {21, ".06"}},
                     "Enter Enter Enter",
                     {{20, "Y"}, {71, "STATE"}, {21, ".06"}},
                     0,
                     "S.0.31  Enter NAME OF TAX ie: name of state, city, etc."},
        QuestionCase{"TaxRateRange",
                     30,
                     {{71, "STATE"}, {21, ".06"}},
                     R"("1" Enter "-.1" Enter ".075" Enter)",
                     {{21, ".075"}},
                     2,
                     "S.0.31"},
        QuestionCase{"TaxRatePromptNamesTheTax",
                     30,
                     {{71, "OHIO"}},
                     "",
                     {},
                     0,
                     "S.0.30  Enter OHIO SALES TAX RATE  [.01-.999]    "},
        QuestionCase{"F10AmongTheTaxesReturnsToSalesTax",
                     28,
                     {{20, "Y"}},
                     R"(Enter "Ohio" Enter Enter Enter F10)",
                     {{71, "Ohio"}},
                     0,
                     "S.0.28  Do you require computation of SALES TAX?"},
        // Data location and printer.
        QuestionCase{"HardDiskLetters",
                     37,
                     {{16, "Y"}, {28, "L"}},
                     R"("n" Enter)",
                     {{16, "N"}},
                     0,
                     "S.0.39 Does your system use a COLOR MONITOR"},
        QuestionCase{"UnwritablePrefixIsRefused",
                     37,
                     {{16, "Y"}},
                     R"("Q:\NOWHERE\" Enter)",
                     {{16, "Y"}},
                     1,
                     "S.0.37"},
        QuestionCase{
            "PrinterOtherThanDotMatrixIsNotAsked", 38, {{28, "X"}}, "", {{28, "L"}}, 0, "S.0.39"},
        QuestionCase{"PrinterDotMatrixMayBecomeOther",
                     38,
                     {{28, "D"}},
                     R"("l" Enter)",
                     {{28, "L"}},
                     0,
                     "S.0.39"},
        QuestionCase{"PrinterOtherAnswerStoredAsTyped",
                     38,
                     {{28, "D"}},
                     R"("q" Enter)",
                     {{28, "q"}},
                     0,
                     "S.0.39"},
        // Colours.
        QuestionCase{"NoColourMonitorSkipsTheColours",
                     39,
                     {{41, "Y"}},
                     R"("n" Enter)",
                     {{41, "N"}},
                     0,
                     "S.0.52  Are F1-F10 keys"},
        QuestionCase{"ColourRanges",
                     40,
                     {{42, "9"}, {43, "0"}},
                     R"("16" Enter "ab" Enter "7" Enter "8" Enter "7" Enter "1" Enter)",
                     {{42, "7"}, {43, "1"}},
                     4,
                     "S.0.42  Select Accounts Receivable FOREGROUND (TEXT) COLOR [0-15]"},
        QuestionCase{"KeptBackgroundEqualToForegroundIsRefused",
                     41,
                     {{42, "3"}, {43, "3"}},
                     R"(Enter "0" Enter)",
                     {{43, "0"}},
                     1,
                     "S.0.42"},
        QuestionCase{"ColourF10GoesBackOneStep",
                     40,
                     {},
                     "Enter Enter F10",
                     {},
                     0,
                     "S.0.41  Select General Ledger BACKGROUND (SCREEN) COLOR [0-7]"},
        // The last questions.
        QuestionCase{"KeyRowsNeedAValue",
                     52,
                     {{62, ""}},
                     R"(Enter "x" Enter "d" Enter)",
                     {{62, "D"}},
                     2,
                     "S.0.53  Will KESTREL LEDGER"},
        QuestionCase{"EscAtKeyRowsEndsBeforeCompletion", 52, {{62, ""}}, "Esc", {{62, ""}}, 0},
        QuestionCase{"NetworkFirstAskedIsNo",
                     53,
                     {{68, ""}},
                     "Enter",
                     {{68, "N"}},
                     0,
                     "S.0.54 Select American"},
        QuestionCase{"InternationalDatesRebuildToday",
                     54,
                     {{75, ""}},
                     R"("i" Enter)",
                     {{75, "I"}, {76, "15-06-1995"}},
                     0,
                     "S.0.55 Do you desire"},
        QuestionCase{"DateFormatRefusesOtherLetters",
                     54,
                     {{75, "I"}, {76, "15-06-1995"}},
                     R"("x" Enter "a" Enter)",
                     {{75, "A"}, {76, "06-15-1995"}},
                     1,
                     "S.0.55"},
        QuestionCase{
            "WholeDollarsEndTheDialogue", 55, {{77, ""}}, R"("x" Enter "y" Enter)", {{77, "Y"}}, 1},
        QuestionCase{"WholeDollarsEnterEnds", 55, {{77, ""}}, "Enter", {{77, "N"}}, 0}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST(SetupSave, DateFormatForgetsTheRememberedPostingDate) {
  TestSession t;
  PrepareCompany(t, {{75, "A"}});
  // The remembered date is text in the old order. Once days come first, 06-01-95 would be read as
  // 6 January instead of June 1, so it has to be dropped with the change of format.
  t.State().LastPostingDate = "06-01-95";
  t.Keys(R"("i" Enter Esc)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 54); }), TestSession::Ended::kReturned);
  EXPECT_EQ(t.State().LastPostingDate, "");
  // Element 76, today's date, must be saved in the new order as well. at() throws if the file is
  // missing or too short, which fails the test.
  EXPECT_EQ(ProfileLines(t).at(76 - 1), "15-06-1995");
}

TEST(SetupSave, EndWritesTheProfileFile) {
  TestSession t;
  PrepareCompany(t, {{9, "11"}});
  // The first answer alone would leave the dialogue at the next question; Esc ends it, and that is
  // what writes the file.
  t.Keys(R"("14" Enter Esc)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 9); }), TestSession::Ended::kReturned);
  const std::vector<std::string> lines = ProfileLines(t);
  // The size is asserted first because the lines below are indexed without a check.
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[9 - 1], "14");
  EXPECT_EQ(lines[27 - 1], "Acme Tools");
  EXPECT_EQ(lines[62 - 1], "S");
}

// Nothing is typed but Esc, so the plain password is replaced by the saving itself and not by an
// answer. The 5 in the expected beginning is the length of "tiger".
TEST(SetupSave, PlainPasswordIsWrittenAsItsVerifier) {
  TestSession t;
  PrepareCompany(t, {{25, "tiger"}});
  t.Keys("Esc");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 2); }), TestSession::Ended::kReturned);
  const std::vector<std::string> lines = ProfileLines(t);
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[25 - 1].find("tiger"), std::string::npos);
  EXPECT_EQ(lines[25 - 1].find("TIGER"), std::string::npos);
  EXPECT_TRUE(lines[25 - 1].starts_with("$kl1$5$$argon2id$")) << lines[25 - 1];
}

TEST(SetupSave, TwoDisketteSystemWaitsForTheProgramDiskette) {
  TestSession t;
  // "N" in element 16 makes this a two-diskette system. The profile file does not exist yet, which
  // stands for the wrong diskette being in the drive.
  PrepareCompany(t, {{16, "N"}});
  // Esc ends the questions and brings up the request for the diskette. Enter does not get past it
  // while the file is missing, so the script runs out there with nothing written.
  t.Keys("Esc Enter");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 2); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25),
            "61 Place KESTREL LEDGER Program Drive A diskette in Drive A: Press C/R");
  EXPECT_FALSE(std::filesystem::exists(t.HostPath("BILLH.001")));

  // With the profile file back in place the set-up saves.
  TestSession u;
  // The file only has to exist for the save to go on; its single empty line is replaced by the
  // full profile. The braces around the stream close it before the dialogue starts.
  PrepareCompany(u, {{16, "N"}, {2, "Old"}});
  { std::ofstream(u.HostPath("BILLH.001")) << "\n"; }
  u.Keys(R"("New" Enter Esc)");
  ASSERT_EQ(u.Run([](data::Session& s) { SetupDialogFrom(s, 3); }), TestSession::Ended::kReturned);
  EXPECT_EQ(ProfileLines(u).at(2 - 1), "New");
}

}  // namespace
}  // namespace kestrel::setup

namespace kestrel::setup {
namespace {

// Reads item record n through the channel the session has open. A failure is reported but does not
// stop the test: the caller then gets an item with its initial values.
data::ItemRecord ReadItem(TestSession& t, int n) {
  data::ItemRecord item;
  EXPECT_NE(t.Session().File(data::kItemChannel), nullptr);
  // EXPECT goes on after a failure, and ASSERT cannot be used in a function that returns a value,
  // so the pointer is tested again before it is used.
  if (t.Session().File(data::kItemChannel) != nullptr) {
    EXPECT_TRUE(data::ReadRecord(*t.Session().File(data::kItemChannel), n, &item).ok());
  }
  return item;
}

// Questions 20 to 23 give the four hourly rates, which become prices A to D of item record 7.
// Questions 24 and 25 give the descriptions, which go both to profile elements 10 and 11 and to
// the names of records 7 and 9.
TEST(SetupItems, RatesAndDescriptionsGoToItemRecords7And9) {
  TestSession t;
  PrepareCompany(t, {{17, "N"}, {10, "Old time"}, {11, "Old fee"}});
  ASSERT_TRUE(inventory::CreateItemFile(t.Session()).ok());
  // "1500" and "20" have no point and count as cents, 15.00 and 0.20. The bare Enter leaves the
  // third rate at zero, and "3.5" is taken as typed.
  t.Keys(R"("1500" Enter "20" Enter Enter "3.5" Enter "Consulting" Enter "Monthly fee" Enter)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 20); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Row(25).rfind("S.0.26  LEDGER ACCOUNT CODE", 0), 0u) << t.RowTrimmed(25);

  const data::ItemRecord time = ReadItem(t, 7);
  EXPECT_EQ(time.ItemDescription, "Consulting");
  EXPECT_DOUBLE_EQ(time.ItemPriceA, 15.0);
  // 0.2 has no exact binary form, so it is compared in single precision. The other rates, 15, 0
  // and 3.5, are exact and can be compared as doubles.
  EXPECT_FLOAT_EQ(static_cast<float>(time.ItemPriceB), 0.2f);
  EXPECT_DOUBLE_EQ(time.ItemPriceC, 0.0);
  EXPECT_DOUBLE_EQ(time.ItemPriceD, 3.5);
  EXPECT_EQ(ReadItem(t, 9).ItemDescription, "Monthly fee");
  // Record 8 lies between the two that are written and must keep the name it got when the file was
  // created.
  EXPECT_EQ(ReadItem(t, 8).ItemDescription, "Interest charge");
  EXPECT_EQ(t.State().profile[10], "Consulting");
  EXPECT_EQ(t.State().profile[11], "Monthly fee");
}

TEST(SetupItems, RatesScreenAndARateKeptWhenEscEndsEarly) {
  TestSession t;
  PrepareCompany(t, {{17, "Y"}});
  ASSERT_TRUE(inventory::CreateItemFile(t.Session()).ok());
  // After one rate the script stops at question 21, so the table can be read with level A already
  // filled in and level D still at zero.
  t.Keys(R"("1250" Enter)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 20); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(10), std::string(26, ' ') + "HOURLY RATES FOR TIME BILLING");
  EXPECT_EQ(t.RowTrimmed(11),
            std::string(15, ' ') + "(used in INVOICING and TIME CLOCK functions only)");
  EXPECT_EQ(t.RowTrimmed(13), std::string(29, ' ') + " Level A:    $12.50");
  EXPECT_EQ(t.RowTrimmed(16), std::string(29, ' ') + " Level D:     $0.00");
  EXPECT_EQ(t.RowTrimmed(25), "S.0.21  Enter Level B HOURLY RATE      $");

  // Esc before the last rate still writes the rates typed so far.
  TestSession u;
  PrepareCompany(u, {{17, "N"}});
  ASSERT_TRUE(inventory::CreateItemFile(u.Session()).ok());
  // The rates share one record. Leaving at level B must not lose the 12.50 typed for level A.
  u.Keys(R"("1250" Enter Esc)");
  ASSERT_EQ(u.Run([](data::Session& s) { SetupDialogFrom(s, 20); }), TestSession::Ended::kReturned);
  EXPECT_DOUBLE_EQ(ReadItem(u, 7).ItemPriceA, 12.5);
}

TEST(SetupItems, ZeroClearsTheDescriptionAndTheItemName) {
  TestSession t;
  PrepareCompany(t, {{17, "N"}, {10, "Consulting"}});
  ASSERT_TRUE(inventory::CreateItemFile(t.Session()).ok());
  // Record 7 is given the same name as element 10 first. Otherwise an empty name at the end would
  // not prove that the zero cleared it.
  ASSERT_TRUE(WriteReservedItemName(t.Session(), 7, "Consulting").ok());
  // The 0 answers question 24, and the Esc at question 25 ends the dialogue, so record 9 is left
  // out of this test.
  t.Keys(R"("0" Enter Esc)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 24); }), TestSession::Ended::kReturned);
  EXPECT_EQ(t.State().profile[10], "");
  EXPECT_EQ(ReadItem(t, 7).ItemDescription, "");
}

TEST(SetupItems, VerifiedInventoryAnswerCreatesThatItemFile) {
  // Both answers are tried, each with its own company, because an answer once verified is not
  // asked again.
  for (const char* answer : {"Y", "N"}) {
    TestSession t;
    PrepareCompany(t, {{17, ""}});
    // The last key is Y in both rounds: it confirms the answer just given, whether that was yes or
    // no. It needs no Enter.
    t.Keys(std::string("\"") + answer + "\" Enter \"Y\"");
    ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 18); }),
              TestSession::Ended::kScriptEnded);
    const bool withInventory = std::string(answer) == "Y";
    // Either file starts with 20 records, of 104 bytes with inventory and of 50 bytes without, so
    // the sizes are 2080 and 1000 bytes.
    EXPECT_EQ(t.FileBytes(withInventory ? "PR1.001" : "PR2.001").size(),
              withInventory ? 20u * 104u : 20u * 50u);
    // Only the file that fits the answer may be there; the two have different record lengths and
    // cannot stand in for each other.
    EXPECT_FALSE(std::filesystem::exists(t.HostPath(withInventory ? "PR2.001" : "PR1.001")));
    EXPECT_EQ(t.State().counts.ItemCount, 20);
  }
}

TEST(SetupPrefix, WritablePrefixIsTakenAndLeavesNoTestFile) {
  TestSession t;
  PrepareCompany(t, {{16, "Y"}, {28, "L"}});
  std::filesystem::create_directories(t.HostPath("C/BOOKS"));
  t.Keys(R"("C:\BOOKS\" Enter)");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 37); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 0);
  // The prefix is stored with its closing backslash, just as it was typed.
  EXPECT_EQ(t.State().profile[16], "C:\\BOOKS\\");
  EXPECT_EQ(t.Row(25).rfind("S.0.39", 0), 0u);
  // Whether a prefix can be written to is found out with a test file, which must be gone
  // afterwards.
  EXPECT_TRUE(std::filesystem::is_empty(t.HostPath("C/BOOKS")));
}

TEST(SetupPrefix, AFileOfTheTestNameThatWasThereStays) {
  TestSession t;
  // The function is called directly here, without the dialogue. A file with the name of the test
  // file is put in place first, and its stream is closed by the braces so that the text is on disk
  // before the check.
  std::filesystem::create_directories(t.HostPath("C"));
  { std::ofstream(t.HostPath("C/TEST.PRO")) << "keep me\n"; }
  EXPECT_TRUE(DataPrefixIsWritable(t.Session(), "C:"));
  std::ifstream in(t.HostPath("C/TEST.PRO"));
  std::string line;
  std::getline(in, line);
  // The check must neither empty nor delete a file it did not create, so the old text has to be
  // intact.
  EXPECT_EQ(line, "keep me");
  // A folder that does not exist is refused; the check does not create it.
  EXPECT_FALSE(DataPrefixIsWritable(t.Session(), "C:\\MISSING\\"));
}

TEST(SetupScreen, FrameAndBusinessBlock) {
  TestSession t;
  PrepareCompany(t, {{1, "12 Main St"}, {2, "Springfield"}});
  // With no keys the dialogue draws its screen and stops at the first question, which leaves
  // everything in place to be read.
  t.Keys("");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 2); }),
            TestSession::Ended::kScriptEnded);
  // The bytes are the double-line characters of code page 437: C9 and BB are the upper corners, C8
  // and BC the lower ones, CD the horizontal and BA the vertical line. One corner, 78 lines and
  // one corner fill the 80 columns.
  EXPECT_EQ(t.Row(2), "\xC9" + std::string(78, '\xCD') + "\xBB");
  const std::string lines[] = {
      "1.  ENTER DATA only if a change is required; otherwise press C/R",
      "2.  Enter 0 (zero) to delete;",
      "Esc=Exit Setup function   F1=On Line Help Box  F10=Repeat prior step",
  };
  // The three lines of help stand on rows 3 to 5. Index 2 is column 3, which leaves one blank
  // after the frame. Whole rows are taken here rather than trimmed ones, because the frame's right
  // side has to be in the last column.
  for (int k = 0; k < 3; ++k) {
    const std::string row = t.Row(3 + k);
    EXPECT_EQ(row.substr(2, lines[k].size()), lines[k]);
    EXPECT_EQ(row.front(), '\xBA');
    EXPECT_EQ(row.back(), '\xBA');
  }
  EXPECT_EQ(t.Row(6), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(t.RowTrimmed(8), std::string(26, ' ') + "Presently set up as follows:");
  // Name and address follow each other from row 10, each starting in column 20 behind 19 blanks.
  EXPECT_EQ(t.RowTrimmed(10), std::string(19, ' ') + "Acme Tools");
  EXPECT_EQ(t.RowTrimmed(11), std::string(19, ' ') + "12 Main St");
  EXPECT_EQ(t.RowTrimmed(12), std::string(19, ' ') + "Springfield");
  EXPECT_EQ(t.RowTrimmed(25), "S.0.2  1st line of YOUR ADDRESS");
  // The prompt is in reverse video, attribute 112.
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
}

TEST(SetupScreen, ColourStepShowsTableNoteAndSample) {
  TestSession t;
  // Question 43 asks for the background in element 45, and element 44 holds the foreground that
  // goes with it. Both are set so that the sample has a known colour.
  PrepareCompany(t, {{41, "Y"}, {44, "14"}, {45, "1"}});
  t.Keys("");
  ASSERT_EQ(t.Run([](data::Session& s) { SetupDialogFrom(s, 43); }),
            TestSession::Ended::kScriptEnded);
  // The present value of the element asked for, the background 1, is shown in column 41 above the
  // colour table.
  EXPECT_EQ(t.RowTrimmed(10), std::string(40, ' ') + "1");
  EXPECT_EQ(t.RowTrimmed(12), std::string(25, ' ') + "0 - Black        8 - Gray");
  EXPECT_EQ(t.RowTrimmed(19), std::string(25, ' ') + "7 - White       15 - High-intensity White");
  EXPECT_EQ(
      t.RowTrimmed(21),
      std::string(8, ' ') + "Note:  Background color may not be the same as foreground color.");
  EXPECT_NE(t.Row(23).find("Display Screen Color Selection Sample"), std::string::npos);
  // find counts from 0 and screen columns count from 1, hence the + 1. The assertion above has
  // made sure that the text is there.
  const size_t sampleCol = t.Row(23).find("Display") + 1;
  // An attribute is the foreground plus 16 times the background: 14 + 16 * 1 = 30.
  EXPECT_EQ(t.AttributeAt(23, static_cast<int>(sampleCol)), 14 + 16 * 1);
  // Points on the rows above and below the text carry the same colour, so the sample is a filled
  // block and not just a coloured line.
  EXPECT_EQ(t.AttributeAt(22, 20), 14 + 16 * 1);
  EXPECT_EQ(t.AttributeAt(24, 79), 14 + 16 * 1);
  EXPECT_EQ(t.RowTrimmed(25), "S.0.43  Select Accounts Receivable BACKGROUND (SCREEN) COLOR [0-7]");
}

}  // namespace
}  // namespace kestrel::setup

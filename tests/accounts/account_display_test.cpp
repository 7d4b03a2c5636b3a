/*
 * Runs the account display with scripted keys and compares the screen rows it leaves with rows
 * built here. Account writes one account and its entries, and Show queues the keys and runs
 * ShowAccount in the session. In the scripts "1" and Enter find the account, a letter picks open,
 * all or last entries and starts the display without an Enter, and the closing Enter leaves it.
 * Line, At, Prior and Due put the expected rows together with PrintRow at fixed columns.
 */
#include "accounts/account_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "ui/report_writer.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using account_test::EntrySpec;
using testing::TestSession;
using ui::PrintRow;

// An entry line as the display lays it out: date, description, a charge at 42 or a credit at
// 53 followed by "cr".
std::string Line(const std::string& date, const std::string& text, const std::string& charge,
                 const std::string& credit = "") {
  PrintRow row;
  if (!date.empty()) row.At(1, date);
  row.At(11, text);
  if (!charge.empty()) row.At(42, charge);
  if (!credit.empty()) row.At(53, credit + "cr");
  std::string out = row.Text();
  // TestSession::Row gives all 80 columns, so the expected line is padded to match it; At is
  // compared with trimmed rows instead.
  out.resize(80, ' ');
  return out;
}

// Texts at columns, trailing blanks removed (as RowTrimmed gives a screen row).
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  PrintRow row;
  for (const auto& [col, text] : parts) row.At(col, text);
  std::string out = row.Text();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}
// The column alone tells a credit here, 53 instead of 42, with no "cr" added. Amounts are passed
// as 13 characters, right-aligned, so the column is the start of the field and not of the dollar
// sign.
std::string Prior(const std::string& amount, bool credit = false) {
  return At({{11, "Prior balance"}, {credit ? 53 : 42, amount}});
}
std::string Due(const std::string& amount) { return At({{11, "Balance due"}, {65, amount}}); }

class AccountDisplay : public ::testing::Test {
 protected:
  // Menu group "2" shows accounts of look-up kind "1", the kind that Account adds below.
  AccountDisplay() : c(t, "2", "4") {}

  int64_t Account(int64_t carried, const std::vector<EntrySpec>& entries) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrCarriedBalance = carried;
    const int64_t record = c.AddAccount("1", "Adams", h);
    ids = c.AddEntries(record, entries);
    return record;
  }
  TestSession::Ended Show(const std::string& keys) {
    t.Keys(keys);
    return t.Run([](data::Session& s) { ShowAccount(s); });
  }
  std::string Row(int r) { return t.Row(r); }

  TestSession t;
  AccountCompany c;
  std::vector<int64_t> ids;
};

TEST_F(AccountDisplay, OpenShowsTheEntriesSinceTheBalanceWasZero) {
  Account(0, {{100, 60195}, {-100, 60295}, {30, 60395}});
  ASSERT_EQ(Show(R"("1" Enter "O" Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(
      t.RowTrimmed(13),
      At({{3, "Date"}, {11, "Description"}, {48, "Charges"}, {59, "Credits"}, {71, "Balance"}}));
  // No prior balance line: the balance was zero before the +30.
  EXPECT_EQ(Row(14), Line("06-03-95", "Regular payment", "       $30.00"));
  EXPECT_EQ(t.RowTrimmed(15), "");
  EXPECT_EQ(t.RowTrimmed(16), Due("       $30.00"));
  EXPECT_EQ(t.RowTrimmed(17), "");
}

TEST_F(AccountDisplay, AllShowsEveryEntryAfterTheCarriedBalance) {
  Account(-1250, {{100, 60195}, {-25, 60295}, {30, 60395}});
  ASSERT_EQ(Show(R"("1" Enter "a" Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(t.RowTrimmed(14), Prior("       $12.50", true));
  EXPECT_EQ(Row(15), Line("06-01-95", "Regular payment", "      $100.00"));
  // A credit of 25.00 in the credits column, followed by cr.
  EXPECT_EQ(Row(16), Line("06-02-95", "Regular payment", "", "       $25.00"));
  EXPECT_EQ(Row(17), Line("06-03-95", "Regular payment", "       $30.00"));
  EXPECT_EQ(t.RowTrimmed(19), Due("       $92.50"));
}

TEST_F(AccountDisplay, OpenWithoutZeroPointStartsAfterTheBilledEntries) {
  // Two entries billed on 06-05-95, one not yet: the open display adds up to the balance.
  Account(0, {{100, 60195, 60595}, {20, 60295, 60595}, {5, 60395}});
  ASSERT_EQ(Show(R"("1" Enter "O" Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(t.RowTrimmed(14), Prior("      $120.00"));
  EXPECT_EQ(Row(15), Line("06-03-95", "Regular payment", "        $5.00"));
  EXPECT_EQ(t.RowTrimmed(17), Due("      $125.00"));
}

TEST_F(AccountDisplay, FreeTextOfThreeLinesAndNumberedEntries) {
  const int64_t text =
      c.AddDescription({"Repairs to the boiler", "and the pipes of the", "east wing"});
  c.AddDescription({"Not part of it"});
  // 999999 has to be spelled out to reach the item field. For item 0 the last field is the first
  // description record, whose text runs on until a record that is not continued; the amount stands
  // on the last of its lines.
  Account(0, {{75.5, 60195, 999999, 0, text},
              {-40, 60295, 999999, 1, 345},
              {200, 60395, 999999, 10, 1001}});
  ASSERT_EQ(Show(R"("1" Enter "A" Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(t.RowTrimmed(14), "06-01-95  Repairs to the boiler");
  EXPECT_EQ(t.RowTrimmed(15), "          and the pipes of the");
  EXPECT_EQ(Row(16), Line("", "east wing", "       $75.50"));
  EXPECT_EQ(Row(17), Line("06-02-95", "Received on account-check 345", "", "       $40.00"));
  EXPECT_EQ(Row(18), Line("06-03-95", "Invoice number 1001", "      $200.00"));
  EXPECT_EQ(t.RowTrimmed(20), Due("      $235.50"));
}

TEST_F(AccountDisplay, LastShowsTheLastEntryAndRepairsTheHeadersLastEntry) {
  const int64_t record = Account(1000, {{1, 60195}, {2, 60295}, {3, 60395}});
  data::HeaderRecord h = c.Header(record);
  h.HdrLastEntry = ids[0];  // wrong
  c.WriteHeader(record, h);
  ASSERT_EQ(Show(R"("1" Enter "L" Enter)"), TestSession::Ended::kReturned);
  // The prior line holds the carried 10.00, while the balance due also counts the two entries not
  // shown: 10 + 1 + 2 + 3 = 16.
  EXPECT_EQ(t.RowTrimmed(14), Prior("       $10.00"));
  EXPECT_EQ(Row(15), Line("06-03-95", "Regular payment", "        $3.00"));
  EXPECT_EQ(t.RowTrimmed(17), Due("       $16.00"));
  EXPECT_EQ(c.Header(record).HdrLastEntry, ids[2]);
  EXPECT_EQ(c.Header(record).HdrBalance, 1600);
}

TEST_F(AccountDisplay, TenLinesAScreen) {
  std::vector<EntrySpec> entries;
  // The date is MMDDYY as a number: i = 1 gives 60295, 06-02-95, and i = 12 gives 61395, 06-13-95.
  for (int i = 1; i <= 12; ++i) entries.push_back({static_cast<double>(i), 60100 + i * 100 + 95});
  Account(0, entries);
  t.Keys(R"("1" Enter "A")");
  // Without a further key the run stops at the page prompt with the first ten entries in rows 14
  // to 23, so that screen can be examined.
  ASSERT_EQ(t.Run([](data::Session& s) { ShowAccount(s); }), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "Press SPACE BAR for next screen...");
  EXPECT_EQ(Row(23), Line("06-11-95", "Regular payment", "       $10.00"));

  // The space bar shows the next screen from row 14, the rows below cleared.
  ASSERT_EQ(Show(R"("1" Enter "A" Space Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(Row(14), Line("06-12-95", "Regular payment", "       $11.00"));
  EXPECT_EQ(Row(15), Line("06-13-95", "Regular payment", "       $12.00"));
  EXPECT_EQ(t.RowTrimmed(16), "");
  EXPECT_EQ(t.RowTrimmed(17), Due("       $78.00"));
  for (int r = 18; r <= 24; ++r) EXPECT_EQ(t.RowTrimmed(r), "") << r;
}

TEST_F(AccountDisplay, AnAccountWithoutEntries) {
  Account(-500, {});
  ASSERT_EQ(Show(R"("1" Enter "A" Enter)"), TestSession::Ended::kReturned);
  EXPECT_EQ(t.RowTrimmed(14), Prior("        $5.00", true));
  // This credit balance is labelled "Balance" and carries "cr" after its absolute amount.
  EXPECT_EQ(t.RowTrimmed(16), At({{11, "Balance"}, {65, "        $5.00cr"}}));
}

// Item 1 is one item record that the postings of both kinds rename; an account's entries name
// it by the account's kind, whatever the other kind's posting left in the item file.
TEST(AccountDisplayItemOne, NamedByTheKindOfTheAccountShown) {
  struct Case {
    const char* group;
    const char* lookupKind;
    const char* leftInFile;
    const char* shown;
  };
  const Case cases[] = {
      {"2", "1", "Paid on account", "Received on account-check 7502"},
      {"3", "2", "Received on account", "Paid on account-check 7502"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.group);
    // A new session for each case, so that the account is header record 1 again and no item name
    // carries over.
    TestSession t;
    AccountCompany c(t, k.group, "4");
    c.NameItem(1, k.leftInFile);
    c.AddAccount(k.lookupKind, "Adams", AccountCompany::NewHeader());
    c.AddEntries(1, {{-50, 60195, 999999, 1, 7502}});
    t.Keys(R"("1" Enter "A" Enter)");
    ASSERT_EQ(t.Run([](data::Session& s) { ShowAccount(s); }), TestSession::Ended::kReturned);
    // Columns 11 to 40, the description without date or amounts; the longer text, "Received on
    // account-check 7502", fills all 30.
    EXPECT_EQ(t.Row(14).substr(10, 30), Line("", k.shown, "").substr(10, 30));
  }
}

}  // namespace
}  // namespace kestrel::accounts

/*
 * Tests the aging of account balances from the date arithmetic up to the printed report. The
 * cut-off dates are computed from today's date, entries fall into four buckets by date, credits
 * are taken from the oldest bucket first, and the report prints the result for each account with
 * totals and percentages. The report also stores repaired account balances and the cached total,
 * so the tests read BALSHT and the headers back afterwards. The last test cuts the power during a
 * report and expects the repairs and the total to arrive together or not at all.
 */
#include "billing/aging.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/company_files.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text_records.h"
#include "platform/pdf_printer.h"
#include "support/crash_session.h"
#include "support/pdf_text.h"
#include "support/printed_lines.h"
#include "ui/report_writer.h"

namespace kestrel::billing {
namespace {

using accounts::AccountKind;
using accounts::account_test::AccountCompany;
using accounts::account_test::EntrySpec;
using testing::At;
using testing::ExpectLines;
using testing::Printed;
using testing::TestSession;

// Stands in an entry's billed date for one that has not been billed; read as a date it would have
// month 99.
constexpr int64_t kNotBilled = 999999;
constexpr int kBalanceLength = 42;

// `label` at column 1, then each text right-aligned in a column of `width` from `first` on.
std::string Amounts(const std::string& label, const std::vector<std::string>& texts, int first = 21,
                    int width = 12) {
  ui::PrintRow row;
  row.At(1, label);
  // Text i ends at column first + (i + 1) * width - 1. With the defaults these are 32, 44 and so
  // on. The percentages start from 33, so their first text ends at 44, under the second amount and
  // not under the balance.
  for (size_t i = 0; i < texts.size(); ++i)
    row.RightAt(first + static_cast<int>(i + 1) * width - 1, texts[i]);
  // The row may end in blanks; they are cut off so that the expected line ends with its last
  // visible character.
  std::string out = row.Text();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// ---- cut-offs and buckets ------------------------------------------------------------------

TEST(AgingCutOffs, ThreeTwoAndOneMonthBackAcrossTheYear) {
  // Dates are written as one number, year, month, day, so that comparing the numbers compares the
  // dates.
  struct Case {
    int64_t today, three, two, one;
  } cases[] = {
      {19950615, 19950315, 19950415, 19950515},
      {19950531, 19950231, 19950331, 19950431},  // the day is kept
      {20000310, 19991210, 20000110, 20000210},
      {20000210, 19991110, 19991210, 20000110},
      {20000115, 19991015, 19991115, 19991215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    // Months are taken off and the day stays as it is, even where no such day exists: three months
    // before 19950531 is 19950231. That still sorts correctly between the last of February and the
    // first of March. From February or January the subtraction borrows a year, as 20000210 gives
    // 19991110.
    const AgingCutOffs cut = AgingCutOffsOf(c.today);
    EXPECT_EQ(cut.threeMonths, c.three);
    EXPECT_EQ(cut.twoMonths, c.two);
    EXPECT_EQ(cut.oneMonth, c.one);
  }
}

TEST(AgingCutOffs, BucketsOfDatesAroundEachCutOff) {
  const AgingCutOffs cut = AgingCutOffsOf(20000210);
  struct Case {
    int64_t date;
    AgingBucket bucket;
  } cases[] = {
      {20000210, kCurrentMonth},    {20000111, kCurrentMonth},     {20000110, kOneToTwoMonths},
      {19991211, kOneToTwoMonths},  {19991210, kTwoToThreeMonths}, {19991111, kTwoToThreeMonths},
      {19991110, kOverThreeMonths}, {19800101, kOverThreeMonths},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // A date equal to a cut-off belongs to the older bucket: 20000110 is exactly one month back
    // and counts as one to two months, while 20000111 is still current.
    EXPECT_EQ(BucketOfDate(cut, c.date), c.bucket);
  }
}

// Percentages are cut, not rounded: 2 of 3 is 66.66. The cut is towards zero, so -1 of 3 gives
// -33.33 and not -33.34. A whole of 0 gives 100 whatever the part, which also avoids the division.
TEST(AgingPercentage, TruncatedToHundredthsAndHundredWhenNothingIsOwed) {
  EXPECT_DOUBLE_EQ(BucketPercentage(1, 3), 33.33);
  EXPECT_DOUBLE_EQ(BucketPercentage(2, 3), 66.66);
  EXPECT_DOUBLE_EQ(BucketPercentage(-1, 3), -33.33);
  EXPECT_DOUBLE_EQ(BucketPercentage(5000, 10000), 50.0);
  EXPECT_DOUBLE_EQ(BucketPercentage(0, 0), 100.0);
  EXPECT_DOUBLE_EQ(BucketPercentage(700, 0), 100.0);
}

// ---- aging one account -----------------------------------------------------------------------

class AgingAccount : public ::testing::Test {
 protected:
  // Ages one fresh account holding the given entries. The carried balance is the part of the
  // balance that has no entries of its own behind it.
  AgedAccount Age(AccountKind kind, const std::vector<EntrySpec>& entries, int64_t carried = 0) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrCarriedBalance = carried;
    const int64_t n = c.AddAccount(kind == AccountKind::kPayable ? "2" : "1", "Smith, John", h);
    c.AddEntries(n, entries);
    AgedAccount aged;
    // The header is read back because h was filled before the entries were added. The cut-offs
    // come from the member `today`, so a test may change it before calling.
    EXPECT_TRUE(AgeAccount(c.S(), kind, c.Header(n), AgingCutOffsOf(today), &aged).ok());
    return aged;
  }
  // Buckets are given youngest first, in cents. The balance must equal their sum, whatever was
  // moved between buckets by credits.
  void Expect(const AgedAccount& aged, std::array<int64_t, kAgingBuckets> buckets) {
    EXPECT_EQ(aged.buckets, buckets);
    int64_t sum = 0;
    for (int64_t b : buckets) sum += b;
    EXPECT_EQ(aged.balance, sum);
  }

  // Must stay ahead of the company, which is initialised from it.
  TestSession t;
  AccountCompany c{t, "2", "6"};
  int64_t today = 19950615;
};

// The fields are amount, entry date and billed date. Billed 03-16 is one day inside the
// three-month limit, so 50.00 joins the 30.00 billed exactly two months back, while 03-15 falls on
// the limit and is over three months. Had the entry date of 01-01-90 counted, everything would be
// in the last bucket.
TEST_F(AgingAccount, ReceivablesByBilledDateAroundOneMonthBack) {
  // Billed 05-15 is exactly one month back: 1-2 months; 05-16 is current. The same at the two-
  // and three-month cut-offs. Entry dates are all old; only the billed date counts.
  Expect(Age(AccountKind::kReceivable, {{10.00, 10190, 51595},
                                        {20.00, 10190, 51695},
                                        {30.00, 10190, 41595},
                                        {40.00, 10190, 31595},
                                        {50.00, 10190, 31695}}),
         {2000, 1000, 3000 + 5000, 4000});
}

// The first entry was billed in 1980 but entered today and must count as current. The second and
// third fall exactly on the one-month and three-month cut-offs.
TEST_F(AgingAccount, PayablesByEntryDate) {
  Expect(Age(AccountKind::kPayable,
             {{10.00, 61595, 10180}, {20.00, 51595, kNotBilled}, {30.00, 31595, kNotBilled}}),
         {1000, 2000, 0, 3000});
}

// The two charges of 100.00 and 25.50 have old entry dates but are current because they were not
// billed. The credit of 10.00 goes against the oldest bucket, so the carried 50.00 shrinks to
// 40.00.
TEST_F(AgingAccount, UnbilledReceivablesAreCurrentAndTheCarriedBalanceIsOld) {
  Expect(Age(AccountKind::kReceivable, {{100.00, 10190}, {25.50, 10190}, {-10.00, 10190}},
             /*carried=*/5000),
         {12550, 0, 0, 4000});
}

TEST_F(AgingAccount, CreditsCarryForwardIntoYoungerBuckets) {
  // Over 3: 20.00 - 95.00 = -75.00 -> 2-3 months 30.00 - 75.00 = -45.00 -> 1-2 months
  // 10.00 - 45.00 = -35.00 -> 0-1 month 15.00 - 35.00 = -20.00, which stays negative.
  Expect(Age(AccountKind::kReceivable, {{15.00, 10190, 61095},
                                        {10.00, 10190, 51095},
                                        {30.00, 10190, 41095},
                                        {20.00, 10190, 31095},
                                        {-95.00, 61095, 61095}}),
         {-2000, 0, 0, 0});
  // Here the credit is used up on the way: 5.00 - 20.00 leaves -15.00, which brings the 30.00 in
  // the two-to-three-month bucket down to 15.00. The current 15.00 is not touched.
  Expect(Age(AccountKind::kReceivable,
             {{15.00, 10190, 61095}, {30.00, 10190, 41095}, {-20.00, 61095, 61095}},
             /*carried=*/500),
         {1500, 0, 1500, 0});
}

TEST_F(AgingAccount, YearsUpToSeventyNineAreThisCentury) {
  // Each amount is twice the one before, so a bucket's sum shows exactly which entries it
  // received: 65.00 can be just 1.00 and 64.00. The entry of year 79 is read as 2079, later than
  // today, and so counts as current.
  today = 20000210;
  Expect(Age(AccountKind::kPayable, {{1.00, 21000},     // 2000-02-10, today
                                     {2.00, 11000},     // 2000-01-10: one month back
                                     {4.00, 121199},    // 1999-12-11
                                     {8.00, 121099},    // 1999-12-10: two months back
                                     {16.00, 111199},   // 1999-11-11
                                     {32.00, 111099},   // 1999-11-10: three months back
                                     {64.00, 10179}}),  // 2079, not 1979
         {6500, 600, 2400, 3200});
}

// Multiplied by 100 in floating point, 1.15 comes out just below 115, so plain truncation would
// count 114 cents. The three amounts must add up to 345.
TEST_F(AgingAccount, CentsAreTheAmountsAsTyped) {
  // 1.15, 0.29 and 2.01 have no exact binary form; each must still count its own cents.
  Expect(Age(AccountKind::kPayable, {{1.15, 61595}, {0.29, 61595}, {2.01, 61595}}), {345, 0, 0, 0});
}

TEST_F(AgingAccount, AgingManyAccountsInOnePassGivesEachAccountsOwnAge) {
  // Three accounts whose entries interleave in the file, one of them with a loop in its links
  // and one running on into another's chain; each must come out as its own walk ages it.
  std::vector<int64_t> headers;
  // A carried balance of 7.00 each makes sure that the combined pass picks it up from every
  // header.
  for (const char* name : {"Able", "Baker", "Carter"}) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrCarriedBalance = 700;
    headers.push_back(c.AddAccount("1", name, h));
  }
  std::vector<std::vector<int64_t>> ids(headers.size());
  const std::vector<EntrySpec> rounds = {
      {40.00, 10195, 61095}, {-15.00, 10195, 51095}, {25.25, 10195, kNotBilled}, {9.99, 31095}};
  // One entry per account and round places the records as Able, Baker, Carter, Able and so on. The
  // lists in ids keep each account's record numbers in chain order.
  for (const EntrySpec& e : rounds)
    for (size_t a = 0; a < headers.size(); ++a) ids[a].push_back(c.AddEntries(headers[a], {e})[0]);
  // Changes just the link of an entry and writes the rest back as it was, so any difference in the
  // ages comes from the path of the walk.
  auto relink = [&](int64_t entry, int64_t next) {
    data::EntryRecord e = c.EntryAt(entry);
    e.EntNextEntry = next;
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kAccountChannel), entry, e).ok());
  };
  // The damage adds up: round 0 has sound chains, round 1 adds Baker's loop, and round 2 keeps
  // that loop and adds Carter's jump into Able's third entry.
  for (int damage = 0; damage < 3; ++damage) {
    if (damage == 1) relink(ids[1][2], ids[1][0]);  // Baker loops
    if (damage == 2) relink(ids[2][1], ids[0][2]);  // Carter runs on into Able's entries
    std::vector<data::HeaderRecord> read;
    for (int64_t h : headers) read.push_back(c.Header(h));
    // The same accounts are aged under both rules, by billed date and by entry date, because the
    // kind is an argument and is not read from the header.
    for (AccountKind kind : {AccountKind::kReceivable, AccountKind::kPayable}) {
      std::vector<AgedAccount> all;
      ASSERT_TRUE(AgeAccounts(c.S(), kind, read, AgingCutOffsOf(today), &all).ok());
      ASSERT_EQ(all.size(), read.size());
      for (size_t a = 0; a < read.size(); ++a) {
        // The walk of a single account serves as the reference. The combined pass has to match it
        // even on damaged links, where an entry may belong to two chains or be met twice.
        AgedAccount one;
        ASSERT_TRUE(AgeAccount(c.S(), kind, read[a], AgingCutOffsOf(today), &one).ok());
        EXPECT_EQ(all[a].buckets, one.buckets) << "damage " << damage << " account " << a;
        EXPECT_EQ(all[a].balance, one.balance);
      }
    }
  }
}

// ---- the printed report --------------------------------------------------------------------

// Reads BALSHT record n's balance field as the file holds it.
std::string BalanceField(const TestSession& t, int n) {
  const std::vector<uint8_t> bytes = t.FileBytes("BALSHT.001");
  // Records count from 1 and the balance starts at offset 30, so record 2 is read from byte 42 +
  // 30 = 72.
  const size_t from = static_cast<size_t>(n - 1) * kBalanceLength + 30;
  // A missing record yields a text that matches no amount, so the comparison fails instead of
  // reading past the end.
  if (bytes.size() < from + 12) return "<short file>";
  return std::string(bytes.begin() + from, bytes.begin() + from + 12);
}

// Runs the report step on a company with accounts, then looks at the paper, the stored balances
// and the two cached totals.
class AgingReportTest : public ::testing::Test {
 protected:
  // Both cached totals start at 7.77, an amount that no report here produces, so a record still
  // showing 777 was not written.
  AgingReportTest() {
    data::BalanceRecord r;
    EXPECT_TRUE(data::SetBalanceCents(&r, 777).ok());
    for (int n : {1, 2})
      EXPECT_TRUE(data::WriteRecord(*c.S().File(data::kBalanceChannel), n, r).ok());
  }
  // An account with a stored balance (the sum of its entries unless told otherwise).
  int64_t Account(const std::string& kind, const std::string& name, const std::string& id,
                  const std::vector<EntrySpec>& entries, int64_t carried = 0,
                  const std::string& phone = "", int64_t storedBalance = -1) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrCarriedBalance = carried;
    h.HdrTelephone = phone;
    const int64_t n = c.AddAccount(kind, name, h, id);
    c.AddEntries(n, entries);
    // Read back after the entries were added; writing the earlier copy of h would put the header
    // back to its state before them.
    h = c.Header(n);
    int64_t sum = carried;
    for (const EntrySpec& e : entries) sum += data::CentsOf(e.amount);
    // A negative argument asks for the true sum. Zero has to remain a usable value, since accounts
    // with a stored balance of 0 are a case of their own.
    h.HdrBalance = storedBalance >= 0 ? storedBalance : sum;
    c.WriteHeader(n, h);
    return n;
  }
  // Group 2 prints receivables and group 3 payables. The default key, Enter, answers the printer
  // question and lets the report run to its end.
  TestSession::Ended Report(const std::string& group, const std::string& keys = "Enter") {
    c.State().MenuGroup = group;
    t.Keys(keys);
    return t.Run([](data::Session& s) { AgingReportStep(s); });
  }

  TestSession t;
  AccountCompany c{t, "2", "6"};
};

const std::vector<std::string> kCompany = {At({{31, "KESTREL TEST COMPANY"}}),
                                           At({{34, "1 HARBOUR ROAD"}}), At({{36, "PORTSMOUTH"}}),
                                           "", ""};

// The full heading is 12 lines, 5 from the company block and 7 here. Tests use its size to find
// the first line of the body.
std::vector<std::string> NarrowHeading(const std::string& title, int titleColumn, int page) {
  std::vector<std::string> lines = kCompany;
  for (const std::string& l :
       {std::string(), At({{titleColumn, title}, {70, "PAGE " + std::to_string(page)}}),
        std::string(), At({{33, "DATE 06-15-1995"}}), std::string(),
        At({{1, "ACCOUNT"},
            {26, "BALANCE"},
            {36, "0-1 MONTH"},
            {47, "1-2 MONTHS"},
            {59, "2-3 MONTHS"},
            {72, "3+ MONTHS"}}),
        std::string()})
    lines.push_back(l);
  return lines;
}

TEST_F(AgingReportTest, ReceivablesOnEightyColumnsWithTotalsAndTheCachedTotal) {
  // The unbilled-looking second entry is a credit: 100.00 - 30.00 leaves 70.00 in the current
  // month. Smith's carried 100.00 goes to the oldest column and the 50.00 billed 04-10 to two to
  // three months.
  const int64_t jones = Account("1", "Jones, Ann", "12", {{100.00, 10195, 61095}, {-30.00, 61095}},
                                /*carried=*/0, "6175551234");
  const int64_t smith = Account("1", "Smith, John", "", {{50.00, 10195, 41095}}, 10000);
  Account("2", "Acme Supply", "", {{99.00, 61095}});  // a payable: not in this report
  data::HeaderRecord h = c.Header(smith);
  h.HdrRemarksRecord = 2;
  c.WriteHeader(smith, h);
  data::MessageRecord m;
  m.MsgText = "Slow payer";
  ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kMessageChannel), 2, m).ok());
  // The remark was written straight to its record, so the count of messages is raised by hand to
  // include record 2.
  c.State().counts.MessageCount = 2;

  ASSERT_EQ(Report("2"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  const std::vector<std::string> heading = NarrowHeading("ACCOUNTS RECEIVABLE AGING REPORT", 25, 1);
  ExpectLines(printed, 0, heading);
  // Lines appear just where there is something to show: Jones has a telephone and no remark, Smith
  // a remark and no telephone. Of 220.00, the 100.00 is 45.45 percent, printed with one decimal as
  // 45.5%.
  ExpectLines(printed, heading.size(),
              {
                  "Jones, Ann",
                  Amounts("NUMBER:     12-" + std::to_string(jones),
                          {"$70.00", "$70.00", "$0.00", "$0.00", "$0.00"}),
                  "PHONE: 617-555-1234",
                  "",
                  "Smith, John",
                  Amounts("NUMBER:       -" + std::to_string(smith),
                          {"$150.00", "$0.00", "$0.00", "$50.00", "$100.00"}),
                  "Slow payer",
                  "",
                  "",
                  Amounts("TOTALS", {"$220.00", "$70.00", "$0.00", "$50.00", "$100.00"}),
                  "",
                  "PERCENTAGES OF TOTAL",
                  Amounts("", {"31.8%", "0.0%", "22.7%", "45.5%"}, 33),
              });
  EXPECT_EQ(printed.size() % 66, 0u) << "the report ends on a whole form";
  // 70.00 + 150.00; the payable of 99.00 is left out, and the payables total in record 2 keeps its
  // starting value.
  EXPECT_EQ(BalanceField(t, 1), "       22000");
  EXPECT_EQ(BalanceField(t, 2).find("777") != std::string::npos, true);
  EXPECT_EQ(t.State().StepCode, 0);
}

// The stored balance decides whether an account takes part, and its entries decide what is printed
// and stored. The new total is therefore 45.00, without the 80.00 of the account stored as 0.
TEST_F(AgingReportTest, StoredBalancesRepairedZeroBalancesLeftOutAndTheTotalRewritten) {
  // Stored 10.00 but its entries come to 45.00: repaired to the entries.
  const int64_t drifted = Account("1", "Brown, Tom", "", {{45.00, 10195, 61095}}, 0, "", 1000);
  // Stored 0: left out although its entries come to 80.00, and not repaired.
  const int64_t zero = Account("1", "Zero, Zed", "", {{80.00, 10195, 61095}}, 0, "", 0);
  ASSERT_EQ(Report("2"), TestSession::Ended::kReturned);
  EXPECT_EQ(c.Header(drifted).HdrBalance, 4500);
  EXPECT_EQ(c.Header(zero).HdrBalance, 0);
  EXPECT_EQ(BalanceField(t, 1), "        4500");
  EXPECT_EQ(BalanceField(t, 2), "         777");
  const std::vector<std::string> printed = Printed(t);
  for (const std::string& line : printed) EXPECT_EQ(line.find("Zero"), std::string::npos);
}

TEST_F(AgingReportTest, AllBalancesZeroPrintsNoAccountsAndHundredPercentEverywhere) {
  Account("2", "Acme Supply", "", {{12.00, 61095}}, 0, "", 0);
  ASSERT_EQ(Report("3"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  // With nothing owed, each bucket's share is 100 percent by the rule for a zero whole, so the
  // percentages do not add up to 100.
  const std::vector<std::string> heading = NarrowHeading("ACCOUNTS PAYABLE AGING REPORT", 27, 1);
  ExpectLines(printed, 0, heading);
  ExpectLines(
      printed, heading.size(),
      {"", Amounts("TOTALS", {"$0.00", "$0.00", "$0.00", "$0.00", "$0.00"}), "",
       "PERCENTAGES OF TOTAL", Amounts("", {"100.0%", "100.0%", "100.0%", "100.0%"}, 33), ""});
  EXPECT_EQ(printed.size(), 66u);
  // The cached total is put right even when it is the only thing that changes.
  EXPECT_EQ(BalanceField(t, 2), "           0");
  EXPECT_EQ(BalanceField(t, 1), "         777");
}

TEST_F(AgingReportTest, PayablesStoredInRecordTwo) {
  const int64_t acme = Account("2", "Acme Supply", "77", {{10.00, 61095}, {5.25, 31095}});
  Account("1", "Jones, Ann", "", {{100.00, 10195, 61095}});
  ASSERT_EQ(Report("3"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  // Just the number of heading lines is wanted here, so the title can stay blank.
  const size_t body = NarrowHeading("", 27, 1).size();
  ExpectLines(printed, body,
              {"Acme Supply",
               Amounts("NUMBER:     77-" + std::to_string(acme),
                       {"$15.25", "$10.00", "$0.00", "$0.00", "$5.25"}),
               ""});
  // 10.00 + 5.25 goes to record 2, the payables total. Jones is a receivable and leaves record 1
  // as it was.
  EXPECT_EQ(BalanceField(t, 2), "        1525");
  EXPECT_EQ(BalanceField(t, 1), "         777");
}

TEST_F(AgingReportTest, EscLeavesTheCachedTotalAndEndsThePage) {
  const int64_t drifted = Account("1", "Brown, Tom", "", {{45.00, 10195, 61095}}, 0, "", 1000);
  ASSERT_EQ(Report("2", "Enter Esc"), TestSession::Ended::kReturned);
  // The total is stored at the end of a complete run, so a stopped report must not replace it with
  // a partial sum.
  EXPECT_EQ(BalanceField(t, 1), "         777");
  EXPECT_EQ(c.Header(drifted).HdrBalance, 1000) << "stopped before the account was reached";
  // Stopped before its first line: not even a heading goes to the paper.
  for (const std::string& line : Printed(t)) EXPECT_EQ(line, "");
}

TEST_F(AgingReportTest, EscAtThePrinterQuestionPrintsAndStoresNothing) {
  Account("1", "Brown, Tom", "", {{45.00, 10195, 61095}});
  ASSERT_EQ(Report("2", "Esc"), TestSession::Ended::kReturned);
  // Leaving at the question produces no paper at all, unlike the stopped report above, whose
  // printed lines may exist but are blank.
  EXPECT_TRUE(Printed(t).empty());
  EXPECT_EQ(BalanceField(t, 1), "         777");
}

TEST_F(AgingReportTest, LongReportOnWholeFormsWithTheHeadingOnEveryPage) {
  int64_t expected = 0;
  for (int i = 0; i < 40; ++i) {
    // Two letters count the accounts from AA to DJ, so the names sort in the order they were
    // created.
    std::string name = "Customer ";
    name += static_cast<char>('A' + i / 10);
    name += static_cast<char>('A' + i % 10);
    Account("1", name, "", {{1.00 + i, 10195, 61095}});
    // The amounts run from 1.00 to 40.00, which adds up to 82000 cents.
    expected += 100 + 100 * i;
  }
  ASSERT_EQ(Report("2"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  ASSERT_EQ(printed.size() % 66, 0u);
  const size_t pages = printed.size() / 66;
  ASSERT_GE(pages, 3u);
  int accountLines = 0;
  for (size_t page = 0; page < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    ExpectLines(printed, page * 66,
                NarrowHeading("ACCOUNTS RECEIVABLE AGING REPORT", 25, static_cast<int>(page + 1)));
    // Nothing is printed in the last six lines of a form.
    for (size_t line = 60; line < 66; ++line) EXPECT_EQ(printed[page * 66 + line], "");
    for (size_t line = 0; line < 66; ++line)
      if (printed[page * 66 + line].rfind("Customer ", 0) == 0) {
        ++accountLines;
        // An account's number line is on the same page as its name.
        EXPECT_LT(line + 1, 60u);
        EXPECT_EQ(printed[page * 66 + line + 1].rfind("NUMBER: ", 0), 0u);
      }
  }
  // Counted over all pages, so an account dropped or printed twice at a page break shows up here.
  EXPECT_EQ(accountLines, 40);
  EXPECT_EQ(BalanceField(t, 1),
            std::string(12 - std::to_string(expected).size(), ' ') + std::to_string(expected));
}

// The wide layout's lines as printed on the 80-column printer: each line that fills the
// printer's width continues on the next printed line.
TEST_F(AgingReportTest, WideLayoutOneLinePerAccount) {
  // This profile setting selects the wide layout with one line per account.
  c.State().profile[28] = "D";
  const int64_t acme =
      Account("2", "Acme Supply", "77", {{10.00, 61095}, {5.25, 31095}}, 0, "5551234");
  ASSERT_EQ(Report("3"), TestSession::Ended::kReturned);
  // Condensed print from the first line to the last, and each line of up to 132 columns is
  // one printed line.
  const std::string& output = t.Platform().printer.Output();
  EXPECT_EQ(output.substr(0, 2), "\x12\x0f");
  // The search starts at 2 because the output begins with the same code, which would otherwise
  // satisfy the check by itself.
  EXPECT_NE(output.find("\x12", 2), std::string::npos);
  const std::vector<std::string> lines = Printed(t);
  // In this layout the first amount ends at column 58 + 14 - 1 = 71, and each further one 14
  // columns later.
  auto wide = [](const std::string& label, const std::vector<std::string>& texts) {
    return Amounts(label, texts, 58, 14);
  };
  // Name, telephone, number and amounts share one line here, where the narrow layout uses several.
  // Of 15.25, the 10.00 is 65.6 percent and the 5.25 is 34.4 percent.
  ExpectLines(
      lines, 0,
      {At({{57, "KESTREL TEST COMPANY"}}), At({{60, "1 HARBOUR ROAD"}}), At({{62, "PORTSMOUTH"}}),
       "", "", "", At({{51, "ACCOUNTS PAYABLE AGING REPORT"}, {122, "PAGE 1"}}), "",
       At({{60, "DATE 06-15-95"}}), "",
       At({{1, "NAME"},
           {35, "TELEPHONE"},
           {48, "ACCOUNT NO"},
           {65, "BALANCE"},
           {77, "0-1 MONTH"},
           {90, "1-2 MONTHS"},
           {104, "2-3 MONTHS"},
           {115, "OVER 3 MONTHS"}}),
       "",
       wide(At({{1, "Acme Supply"}, {33, "    555-1234"}, {48, "    77-" + std::to_string(acme)}}),
            {"$15.25", "$10.00", "$0.00", "$0.00", "$5.25"}),
       "", "", wide("TOTALS", {"$15.25", "$10.00", "$0.00", "$0.00", "$5.25"}), "",
       "PERCENTAGES OF TOTAL",
       At({{72, "       65.6%"},
           {86, "        0.0%"},
           {100, "        0.0%"},
           {114, "       34.4%"}})});
  EXPECT_EQ(BalanceField(t, 2), "        1525");
}

TEST_F(AgingReportTest, WideLayoutAsAPdfReadsAsItsPrintedForms) {
  // Missing tools fail the test outright, so a machine without them cannot pass it by accident.
  if (!testing::PdfToolsInstalled()) FAIL() << "pdftotext and pdfinfo (poppler-utils) are needed";
  c.State().profile[28] = "D";
  for (int i = 0; i < 30; ++i)
    Account("1", "Customer " + std::to_string(100 + i), "", {{12.5 + i, 61095}, {7.25, 11095}}, 0,
            "5551234");
  ASSERT_EQ(Report("2"), TestSession::Ended::kReturned);
  const std::string printed = t.Platform().printer.Output();
  platform::PdfPrinter pdf(t.Home() + "/PRINTS", t.Home() + "/LPT1.PRN", t.Platform().clock);
  ASSERT_TRUE(pdf.Write(printed).ok());
  ASSERT_TRUE(pdf.EndJob().ok());
  // The raw printer output is cut into forms of 66 lines and serves as the expected text; the PDF
  // must give the same pages with the same lines.
  const testing::TextPages forms = testing::SpoolPages(printed, 66);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(testing::PdfPageCount(pdf.LastFile()), 2);
  EXPECT_EQ(testing::PdfTextPages(pdf.LastFile(), /*condensed=*/true), forms);
}

TEST_F(AgingReportTest, EscPartWayKeepsTheRepairsMadeAndEndsThePage) {
  std::vector<int64_t> headers;
  for (int i = 0; i < 30; ++i) {
    std::string name = "Customer ";
    name += static_cast<char>('A' + i / 10);
    name += static_cast<char>('A' + i % 10);
    // Every stored balance is one cent off its entries.
    headers.push_back(Account("1", name, "", {{2.00, 10195, 61095}}, 0, "", 201));
  }
  // Keys other than Esc are passed over between the lines; Esc lands part way.
  std::string keys = "Enter";
  // Each key takes up one of the report's checks for Esc, which moves the stop into the middle of
  // the 30 accounts.
  for (int i = 0; i < 20; ++i) keys += R"( "x")";
  ASSERT_EQ(Report("2", keys + " Esc"), TestSession::Ended::kReturned);

  const std::vector<std::string> printed = Printed(t);
  int printedAccounts = 0;
  for (const std::string& line : printed) {
    if (line.rfind("Customer ", 0) == 0) ++printedAccounts;
    EXPECT_NE(line, "PERCENTAGES OF TOTAL");
  }
  // Both bounds are needed: stopping before the first account or after the last would not test a
  // partial report.
  ASSERT_GT(printedAccounts, 0);
  ASSERT_LT(printedAccounts, 30);
  EXPECT_EQ(printed.size() % 66, 0u) << "the stopped report still ends on a whole form";
  int repaired = 0;
  for (int64_t n : headers) repaired += c.Header(n).HdrBalance == 200 ? 1 : 0;
  // Exactly the accounts that reached the paper are repaired from 201 to 200. The rest keep their
  // old balance, and so does the cached total.
  EXPECT_EQ(repaired, printedAccounts);
  EXPECT_EQ(BalanceField(t, 1), "         777");
}

// The report cut off at every write, with the power lost there: after the restart either every
// repaired balance and the stored total are there, or none of them.
TEST(AgingReportCutOff, RepairsAndTheTotalAllOrNothing) {
  // Counts the rounds in which a fault really struck, for the check after the loop.
  int cutOff = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    AccountCompany c{t, "2", "6"};
    std::vector<int64_t> accounts;
    for (const char* name : {"Adams, Al", "Brown, Bo", "Clark, Cy"}) {
      data::HeaderRecord h = AccountCompany::NewHeader();
      const int64_t a = c.AddAccount("1", name, h);
      c.AddEntries(a, {{2.00, 10195, 61095}});
      h = c.Header(a);
      h.HdrBalance = 201;  // one cent off its entries
      c.WriteHeader(a, h);
      accounts.push_back(a);
    }
    data::BalanceRecord total;
    // 603 is three times 201, so the total agrees with the wrong balances and both have to change
    // together.
    ASSERT_TRUE(data::SetBalanceCents(&total, 603).ok());
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kBalanceChannel), 1, total).ok());
    // The prepared files are closed because the session that will lose power opens the same ones
    // for itself.
    c.S().CloseAll();

    bool injected = false;
    {
      testing::CrashSession dying(t);
      dying.session.state.MenuGroup = "2";
      // Opening and counting come before FailFrom, so that the cut-off falls in the report and not
      // in the preparation.
      ASSERT_TRUE(data::OpenCompanyFiles(dying.session).ok());
      ASSERT_TRUE(data::ComputeFileCounts(dying.session).ok());
      dying.FailFrom(n);
      t.Keys("Enter");
      // The harness supplies the scripted key and catches the end of the run, but the step works
      // on the dying session, so the session passed in is ignored.
      t.Run([&](data::Session&) { AgingReportStep(dying.session); });
      injected = dying.Injected();
      dying.Crash();
    }
    // The inner block has ended by now, so the dying session is gone before the company is opened
    // again.
    c.Open();  // finishes or drops what the journal holds
    int repaired = 0;
    for (int64_t a : accounts) repaired += c.Header(a).HdrBalance == 200 ? 1 : 0;
    // One or two repaired accounts would mean that the balances were stored separately. With
    // three, the total has to be 3 * 200 = 600.
    EXPECT_TRUE(repaired == 0 || repaired == 3) << repaired;
    EXPECT_EQ(BalanceField(t, 1), repaired == 3 ? "         600" : "         603");
    if (!injected) {
      EXPECT_EQ(repaired, 3);
      break;
    }
    ++cutOff;
    ASSERT_LT(n, 60);
  }
  // At least three rounds must have been cut off; otherwise the loop could pass without having
  // tested an interruption.
  EXPECT_GT(cutOff, 2);
}

}  // namespace
}  // namespace kestrel::billing

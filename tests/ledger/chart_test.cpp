// The chart of income and expense accounts as operations: growth to a new code, defined codes,
// and the conversion of the older chart forms at the start of a run.
#include "ledger/chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records.h"
#include "data/standard_chart.h"
#include "ledger/ledger_records.h"
#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;

// Fatal assertions need a void function, and a failure here leaves only this helper, not the test
// that called it. OpenChart comes last, when the records are in the file, so that ChartSize agrees
// with it.
void WriteChart(LedgerCompany& c, int records) {
  for (int n = 1; n <= records; ++n) {
    data::LedgerAccountRecord r;
    r.LedDescription = std::string(data::StandardChartDescription(n));
    ASSERT_TRUE(data::WriteRecord(*c.t.Session().File(data::kLedgerChartChannel), n, r).ok());
  }
  ASSERT_TRUE(OpenChart(c.t.Session()).ok());
}

TEST(ChartGrowth, EditingCode120OfA104RecordChart) {
  LedgerCompany c;
  WriteChart(c, 104);
  ASSERT_EQ(ChartSize(c.t.Session()), 104);
  data::LedgerAccountRecord r;
  r.LedDescription = "Equipment rental";
  r.LedBudget = 1200;
  // This one write extends the chart from 104 to 120 records. The size is then checked both in the
  // session and in the file.
  ASSERT_TRUE(WriteChartAccount(c.t.Session(), 120, r).ok());

  EXPECT_EQ(ChartSize(c.t.Session()), 120);
  EXPECT_EQ(c.Records("EXPACC2.001", 38), 120);
  // Records 105 to 119 exist now, but a code with a blank description still counts as undefined.
  for (int code = 105; code <= 119; ++code)
    EXPECT_FALSE(IsDefinedCode(c.t.Session(), code)) << code;
  EXPECT_TRUE(IsDefinedCode(c.t.Session(), 120));
  EXPECT_EQ(c.Field("EXPACC2.001", 110, 0, 30, 38), std::string(30, ' '));
}

TEST(ChartGrowth, DefinedCodes) {
  LedgerCompany c;
  WriteChart(c, 104);
  // 0 lies below the first code, 3 and 50 have blank records within the file, 105 is the first
  // code past the end and 999 is far past it.
  struct Case {
    int64_t code;
    bool defined;
  } const kCases[] = {{0, false},  {1, true},   {3, false},   {50, false},
                      {101, true}, {104, true}, {105, false}, {999, false}};
  for (const Case& k : kCases) EXPECT_EQ(IsDefinedCode(c.t.Session(), k.code), k.defined) << k.code;
}

TEST(ChartPrepare, CurrentChartIsLeftAlone) {
  LedgerCompany c;
  WriteChart(c, 3);
  // A text chart lying beside a current one must not be converted: the chart keeps its bytes, and
  // PL.001 is not deleted either.
  c.t.WriteFileBytes("PL.001", {'X', '\n', 'Y', '\n'});
  const std::vector<uint8_t> before = c.t.FileBytes("EXPACC2.001");
  ChartPreparation result;
  ASSERT_TRUE(PrepareChart(c.t.Session(), &result).ok());
  EXPECT_EQ(result, ChartPreparation::kReady);
  EXPECT_EQ(c.t.FileBytes("EXPACC2.001"), before);
  EXPECT_TRUE(c.OnDisk("PL.001"));
}

TEST(ChartPrepare, OldChartIsCopiedAndDeleted) {
  LedgerCompany c;
  std::vector<uint8_t> old;
  // The old form holds only the 30 characters of description. The empty third one must still
  // become a record, as the size of 3 shows, or codes after a gap would shift.
  for (const char* d : {"Returns", "Inventory", ""}) {
    std::string rec(d);
    rec.resize(30, ' ');
    old.insert(old.end(), rec.begin(), rec.end());
  }
  c.t.WriteFileBytes("EXPACC.001", old);
  ChartPreparation result;
  ASSERT_TRUE(PrepareChart(c.t.Session(), &result).ok());
  EXPECT_EQ(result, ChartPreparation::kReady);
  EXPECT_EQ(ChartSize(c.t.Session()), 3);
  EXPECT_EQ(c.Field("EXPACC2.001", 1, 0, 30, 38), "Returns" + std::string(23, ' '));
  EXPECT_EQ(c.Field("EXPACC2.001", 2, 0, 30, 38), "Inventory" + std::string(21, ' '));
  // Budget and reserved amount are the number 0.
  EXPECT_EQ(c.Field("EXPACC2.001", 2, 30, 8, 38), std::string(8, '\0'));
  EXPECT_FALSE(c.OnDisk("EXPACC.001"));
  EXPECT_FALSE(c.OnDisk("NEXPACC2.001"));
}

TEST(ChartPrepare, TextChartBecomesTheChart) {
  LedgerCompany c;
  // Each line becomes the code of its line number. The blank third line keeps its place, so
  // Advertising is code 4 and code 3 is undefined.
  std::string text = "Returns and allowances\r\nInventory purchases\r\n\r\nAdvertising\r\n";
  c.t.WriteFileBytes("PL.001", std::vector<uint8_t>(text.begin(), text.end()));
  ChartPreparation result;
  ASSERT_TRUE(PrepareChart(c.t.Session(), &result).ok());
  EXPECT_EQ(result, ChartPreparation::kReady);
  EXPECT_EQ(ChartSize(c.t.Session()), 4);
  EXPECT_TRUE(IsDefinedCode(c.t.Session(), 1));
  EXPECT_FALSE(IsDefinedCode(c.t.Session(), 3));
  EXPECT_EQ(c.Field("EXPACC2.001", 4, 0, 30, 38), "Advertising" + std::string(19, ' '));
  EXPECT_FALSE(c.OnDisk("PL.001"));
  EXPECT_FALSE(c.OnDisk("EXPACC.001"));
  EXPECT_FALSE(c.OnDisk("NEXPACC.001"));
}

TEST(ChartPrepare, NoChartAtAllAsksForTheNewCompany) {
  struct Case {
    const char* name;
    std::vector<uint8_t> pl;  // empty: no PL file
    // The bytes are empty both for a missing file and for an empty one; this flag tells the two
    // apart.
    bool writePl;
  } const kCases[] = {{"no PL", {}, false}, {"one byte", {'X'}, true}, {"empty", {}, true}};
  for (const Case& k : kCases) {
    LedgerCompany c;
    if (k.writePl) c.t.WriteFileBytes("PL.001", k.pl);
    ChartPreparation result;
    ASSERT_TRUE(PrepareChart(c.t.Session(), &result).ok()) << k.name;
    // One byte is too little for a chart, so the result is the same as with no file, and PL.001 is
    // deleted. The status is still ok: having no chart is a result, not an error.
    EXPECT_EQ(result, ChartPreparation::kNeedsNewCompany) << k.name;
    EXPECT_FALSE(c.OnDisk("PL.001")) << k.name;
    EXPECT_FALSE(c.OnDisk("EXPACC.001")) << k.name;
  }
}

TEST(ChartPrepare, InterruptedConversionStartsAgainWithNothingLost) {
  LedgerCompany c;
  std::string rec = "Advertising";
  rec.resize(30, ' ');
  c.t.WriteFileBytes("EXPACC.001", std::vector<uint8_t>(rec.begin(), rec.end()));
  // A half-written new chart of an earlier, interrupted run.
  c.t.WriteFileBytes("NEXPACC2.001", std::vector<uint8_t>(17, 'z'));
  ChartPreparation result;
  ASSERT_TRUE(PrepareChart(c.t.Session(), &result).ok());
  EXPECT_EQ(ChartSize(c.t.Session()), 1);
  // This is one 38-byte record. Had the 17 leftover bytes been kept and added to, the file would
  // be 55 bytes long.
  EXPECT_EQ(c.t.FileBytes("EXPACC2.001").size(), 38u);
  EXPECT_EQ(c.Field("EXPACC2.001", 1, 0, 30, 38), rec);
  EXPECT_FALSE(c.OnDisk("NEXPACC2.001"));
}

}  // namespace
}  // namespace kestrel::ledger

/*
 * These tests drive the change from one company to another through scripted keys and check the
 * state and files it leaves. An answer becomes a file suffix, and ChangeCompany then sets
 * StepCode: reload the profile for a company that exists, new company for one that doesn't, or
 * main menu when the operator backs out. CopyChartToNewCompany takes up the new-company step and
 * ends at the reload step. A run that reports kReturned came back by itself, while kScriptEnded
 * means the keys ran out at a prompt.
 */
#include "start/change_company.h"

#include <gtest/gtest.h>

#include "data/ledger_account_record.h"
#include "data/record_codec.h"
#include "menu/step_codes.h"
#include "start/start_fixture.h"

namespace kestrel::start {
namespace {

using testing::TestSession;
using Ended = TestSession::Ended;

TEST(StartCompanySuffixTest, AnswersGiveSuffixKeepOrRefusal) {
  struct Case {
    const char* answer;
    SuffixAnswer::Kind kind;
    const char* suffix;
  };
  using K = SuffixAnswer;
  // Length is judged before characters: "../x" has four characters and counts as keep, while the
  // shorter "a/b" is refused for its slash. A trailing blank is dropped, so "ab " gives .AB, but a
  // blank inside the answer is refused. "pro" is refused in either letter case.
  const Case cases[] = {
      {"ab", K::kSuffix, ".AB"},  {"2", K::kSuffix, ".2"},     {"x1z", K::kSuffix, ".X1Z"},
      {"ab ", K::kSuffix, ".AB"}, {"pro", K::kRefused, ""},    {"000", K::kRefused, ""},
      {"PRO", K::kRefused, ""},   {"a/b", K::kRefused, ""},    {"..", K::kRefused, ""},
      {"a:", K::kRefused, ""},    {"a b", K::kRefused, ""},    {"abcd", K::kKeep, ""},
      {"../x", K::kKeep, ""},     {"001", K::kSuffix, ".001"},
  };
  for (const Case& c : cases) {
    SuffixAnswer got = SuffixOfAnswer(c.answer);
    EXPECT_EQ(got.kind, c.kind) << c.answer;
    EXPECT_EQ(got.suffix, c.suffix) << c.answer;
  }
}

class StartChangeCompanyTest : public ::testing::Test {
 protected:
  // Company .001 is put both on disk and in memory with the same values, as if it were already
  // running. The elements set here are non-blank, so a later blank in a new profile shows that the
  // element was cleared.
  void SetUp() override {
    std::map<int, std::string> elements = SetUpCompany("ACME SUPPLY");
    elements[1] = "12 MAIN STREET";
    elements[14] = "BANK";
    elements[15] = "CHECK";
    elements[18] = "F";
    elements[25] = "SECRET";
    elements[42] = "9";
    WriteProfileFile(t, ".001", elements);
    for (auto& [e, v] : elements) t.State().profile[e] = v;
    t.State().profile[0] = "ACME SUPPLY";
    t.State().SystemStarted = true;
  }
  // The session state carries over between calls, so a second Change in one test starts from
  // whatever the first one left.
  Ended Change(std::string_view keys) {
    t.Keys(keys);
    return t.Run([](data::Session& s) { ChangeCompany(s); });
  }
  TestSession t;
};

TEST_F(StartChangeCompanyTest, ExistingCompanyIsReloaded) {
  // One blank 50-byte item record is enough to make .002 count as an existing company; it has no
  // profile file here.
  t.WriteFileBytes("PR2.002", std::vector<uint8_t>(50, ' '));
  // An account file of the old company is held open so that the null check below proves the change
  // closes it. Otherwise account reads could still go to .001.
  ASSERT_TRUE(
      t.Platform()
          .files.OpenRecordFile("ACCOUNT.001", 58, &t.Session().channels[data::kAccountChannel])
          .ok());
  t.State().SelectedAccount = 5;
  EXPECT_EQ(Change(R"("002" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.State().CompanySuffix, ".002");
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
  EXPECT_FALSE(t.State().SystemStarted);
  EXPECT_EQ(t.State().SelectedAccount, 0);
  EXPECT_EQ(t.Session().File(data::kAccountChannel), nullptr);
  EXPECT_TRUE(t.FileBytes("BILLH.002").empty());  // its profile is read, not written
}

TEST_F(StartChangeCompanyTest, NewCompanyGetsTheProfileWithoutCompanyElements) {
  EXPECT_EQ(Change(R"("ab" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.State().CompanySuffix, ".AB");
  EXPECT_EQ(t.State().StepCode, menu::kNewCompanyStep);
  std::vector<std::string> lines = ProfileLines(t, ".AB");
  ASSERT_EQ(lines.size(), 80u);
  // Element e is line e-1 of the file. The elements listed here must be blank in the new company,
  // among them the password (25) and the business name (27), while the address, element 16 and
  // element 42 carry over.
  for (int e : {14, 15, 17, 18, 25, 27, 62}) EXPECT_EQ(lines[e - 1], "") << "element " << e;
  EXPECT_EQ(lines[0], "12 MAIN STREET");
  EXPECT_EQ(lines[15], "Y");
  EXPECT_EQ(lines[41], "9");
  // No item file is left behind for the new company.
  EXPECT_FALSE(t.Platform().files.Exists("PR1.AB"));
  EXPECT_FALSE(t.Platform().files.Exists("PR2.AB"));
}

TEST_F(StartChangeCompanyTest, CompanyWithANamedProfileButNoItemsIsNotOverwritten) {
  // Its set-up stopped before the item file was written: it is still a company of its own.
  std::map<int, std::string> other = SetUpCompany("SECOND DIVISION");
  other[62] = "";
  WriteProfileFile(t, ".002", other);
  std::vector<uint8_t> before = t.FileBytes("BILLH.002");
  EXPECT_EQ(Change(R"("002" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
  EXPECT_EQ(t.FileBytes("BILLH.002"), before);

  // A profile file without a business name is no company yet.
  WriteProfileFile(t, ".003", {{16, "Y"}});
  // Only element 16 is filled, so element 27, the name, is blank and the answer leads to the
  // new-company step despite the file.
  EXPECT_EQ(Change(R"("003" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, menu::kNewCompanyStep);
}

TEST_F(StartChangeCompanyTest, RefusedAnswersAskAgain) {
  t.WriteFileBytes("PR1.002", std::vector<uint8_t>(104, ' '));
  // Each of the three refused answers beeps once and asks again, and the fourth is accepted, which
  // gives exactly 3 beeps.
  EXPECT_EQ(Change(R"("pro" Enter "000" Enter "a." Enter "002" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 3);
  EXPECT_EQ(t.State().CompanySuffix, ".002");
}

TEST_F(StartChangeCompanyTest, EscOrEmptyAnswerKeepsTheCompany) {
  for (const char* keys : {"Esc", "Enter", "F10"}) {
    // A value no outcome uses is set before each run, so the main-menu step can only come from the
    // call itself.
    t.State().StepCode = 77;
    EXPECT_EQ(Change(keys), Ended::kReturned) << keys;
    EXPECT_EQ(t.State().CompanySuffix, ".001") << keys;
    EXPECT_EQ(t.State().StepCode, menu::kMainMenuStep) << keys;
    EXPECT_TRUE(t.State().SystemStarted);
  }
}

// Unlike Esc or an empty answer, a four-character answer keeps the suffix but still goes through
// the profile reload.
TEST_F(StartChangeCompanyTest, LongAnswerReloadsTheCurrentCompany) {
  t.WriteFileBytes("PR1.001", std::vector<uint8_t>(104, ' '));
  EXPECT_EQ(Change(R"("abcd" Enter)"), Ended::kReturned);
  EXPECT_EQ(t.State().CompanySuffix, ".001");
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
}

TEST(StartTwoDisketteTest, NewCompanyAsksForDataProgramAndManualDiskettes) {
  // Each run stops at the prompt that waits for the next Enter.
  const std::pair<const char*, const char*> steps[] = {
      {R"("ab" Enter)", "Insert Co./Div. .AB Data files diskette in Drive B:  Press C/R"},
      {R"("ab" Enter Enter)",
       "Insert KESTREL LEDGER Program Drive A diskette in Drive A:  Press C/R"},
      {R"("ab" Enter Enter Enter)",
       "Insert KESTREL LEDGER ON SCREEN USER MANUAL diskette in Drive A:  Press C/R"},
  };
  // The first Enter ends the suffix answer and each further one confirms a diskette, so every
  // script stops one prompt later than the one before. Element 16 as "N" brings up these prompts.
  for (auto& [keys, prompt] : steps) {
    TestSession t;
    t.State().profile[16] = "N";
    t.State().DataPrefix = "B:";
    t.Keys(keys);
    EXPECT_EQ(t.Run([](data::Session& s) { ChangeCompany(s); }), Ended::kScriptEnded) << keys;
    EXPECT_EQ(t.RowTrimmed(25), prompt) << keys;
  }
  TestSession t;
  t.State().profile[16] = "N";
  t.State().DataPrefix = "B:";
  t.Keys(R"("ab" Enter Enter Enter Enter)");
  EXPECT_EQ(t.Run([](data::Session& s) { ChangeCompany(s); }), Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, menu::kNewCompanyStep);
  EXPECT_EQ(ProfileLines(t, ".AB").size(), 80u);
}

TEST(StartTwoDisketteTest, ExistingCompanyAsksForItsDataDisketteOnly) {
  TestSession t;
  t.State().profile[16] = "N";
  t.State().DataPrefix = "B:";
  t.WriteFileBytes("B/PR2.002", std::vector<uint8_t>(50, ' '));
  // One Enter ends the answer and one confirms the data diskette. Another prompt would run out of
  // keys and give kScriptEnded instead of kReturned.
  t.Keys(R"("002" Enter Enter)");
  EXPECT_EQ(t.Run([](data::Session& s) { ChangeCompany(s); }), Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
}

// Records are numbered from 1 in the order of the rows. The file is closed when the helper
// returns, before the code under test opens it.
void WriteChart(TestSession& t, const std::string& dosName,
                const std::vector<std::pair<std::string, double>>& rows) {
  std::unique_ptr<platform::RecordFile> file;
  ASSERT_TRUE(t.Platform().files.OpenRecordFile(dosName, 38, &file).ok());
  int64_t n = 0;
  for (auto& [description, budget] : rows) {
    data::LedgerAccountRecord r;
    r.LedDescription = description;
    r.LedBudget = budget;
    ASSERT_TRUE(data::WriteRecord(*file, ++n, r).ok());
  }
}

// A file that can't be opened gives an empty list. Reads use EXPECT because the ASSERT macros
// can't be used in a function that returns a value.
std::vector<data::LedgerAccountRecord> ReadChart(TestSession& t, const std::string& dosName) {
  std::unique_ptr<platform::RecordFile> file;
  std::vector<data::LedgerAccountRecord> rows;
  if (!t.Platform().files.OpenRecordFile(dosName, 38, &file).ok()) return rows;
  for (int64_t n = 1; n <= file->RecordCount(); ++n) {
    data::LedgerAccountRecord r;
    EXPECT_TRUE(data::ReadRecord(*file, n, &r).ok());
    rows.push_back(r);
  }
  return rows;
}

TEST(StartNewCompanyChartTest, ChartOf001IsCopiedWithBudgetsZero) {
  TestSession t;
  // The blank middle row must keep its place: three records come back and Rent is still the third,
  // so account numbers match the source chart.
  WriteChart(t, "EXPACC2.001", {{"Advertising", 1200}, {"", 0}, {"Rent", 500.5}});
  t.State().CompanySuffix = ".AB";
  t.State().StepCode = menu::kNewCompanyStep;
  ASSERT_EQ(t.Run([](data::Session& s) { CopyChartToNewCompany(s); }), Ended::kReturned);
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
  std::vector<data::LedgerAccountRecord> copied = ReadChart(t, "EXPACC2.AB");
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied[0].LedDescription, "Advertising");
  EXPECT_EQ(copied[2].LedDescription, "Rent");
  for (auto& r : copied) EXPECT_EQ(r.LedBudget, 0);
  // The source keeps its budgets.
  EXPECT_EQ(ReadChart(t, "EXPACC2.001")[0].LedBudget, 1200);
}

// For .001 the source and target would be the same file, and a copy would wipe its budgets. The
// 1200 must survive, yet the step still moves on to the reload.
TEST(StartNewCompanyChartTest, Company001NeverCopiesOntoItself) {
  TestSession t;
  WriteChart(t, "EXPACC2.001", {{"Advertising", 1200}});
  t.State().CompanySuffix = ".001";
  ASSERT_EQ(t.Run([](data::Session& s) { CopyChartToNewCompany(s); }), Ended::kReturned);
  EXPECT_EQ(ReadChart(t, "EXPACC2.001")[0].LedBudget, 1200);
  EXPECT_EQ(t.State().StepCode, menu::kReloadProfileStep);
}

}  // namespace
}  // namespace kestrel::start

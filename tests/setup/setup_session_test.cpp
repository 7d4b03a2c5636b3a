// A new company from its first start to the main menu through the whole set-up, and the
// start-up password check of the company afterwards — the real program loop on the headless
// platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/new_company.h"
#include "data/record_codec.h"
#include "platform/platform.h"
#include "setup/security_password.h"
#include "start/run_program.h"
#include "support/harness.h"

namespace kestrel::setup {
namespace {

using testing::TestSession;
using Ended = TestSession::Ended;

bool OnMainMenu(const TestSession& t) { return t.Row(25).find("MAIN MENU") != std::string::npos; }

std::vector<std::string> ProfileLines(const TestSession& t) {
  const std::vector<uint8_t> bytes = t.FileBytes("BILLH.001");
  std::vector<std::string> lines;
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (b != '\r') {
      line += static_cast<char>(b);
    }
  }
  return lines;
}

// A new process on the same company folder: fresh run state, no open files.
Ended StartProgram(TestSession& t, std::string_view keys) {
  t.Session().CloseAll();
  t.State() = data::RunState{};
  t.Platform().screen.ResetBeeps();
  t.Keys(keys);
  return t.Run([](data::Session& s) { (void)start::RunProgram(s, ""); });
}

// Every question of a new company's set-up, from the security password to whole dollars.
constexpr const char* kNewCompanyAnswers = R"(
    "Secret7" Enter Enter
    "  Acme Tools  " Enter "Y"
    "12 Main St" Enter "Springfield" Enter Enter Enter
    "n" Enter "y" Enter
    Enter Enter Enter "y" Enter Enter "y" Enter "y" Enter
    "Thank you for your business" Enter "n" Enter Enter
    "y" Enter "Y" Enter
    "6500" Enter "5000" Enter Enter Enter
    "Consulting time" Enter "Monthly retainer" Enter
    "CHK1" Enter Enter
    "y" Enter "OHIO" Enter ".055" Enter Enter Enter Enter Enter Enter Enter
    Enter
    "y" Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter
    "d" Enter Enter Enter Enter
)";

TEST(SetupNewCompany, FirstStartRunsTheWholeSetUpToTheMainMenu) {
  TestSession t;
  std::filesystem::create_directories(t.HostPath("C"));
  // The installation answered the hard-disk question; the new company's profile and chart are
  // created and the program asks to be started again.
  t.State().profile[16] = "Y";
  ASSERT_EQ(t.Run([](data::Session& s) { (void)data::InitializeCompany(s); }), Ended::kProgramExit);

  ASSERT_EQ(StartProgram(t, ""), Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "S.0.0  Enter NEW SECURITY PASSWORD");

  ASSERT_EQ(StartProgram(t, kNewCompanyAnswers), Ended::kScriptEnded);
  EXPECT_TRUE(OnMainMenu(t)) << t.RowTrimmed(25);
  EXPECT_EQ(t.Beeps(), 0);
  EXPECT_TRUE(t.State().SystemStarted);

  const std::vector<std::string> p = ProfileLines(t);
  ASSERT_EQ(p.size(), 80u);
  auto element = [&p](int k) { return p[static_cast<size_t>(k - 1)]; };
  EXPECT_EQ(element(27), "Acme Tools");
  EXPECT_EQ(element(1), "12 Main St");
  EXPECT_EQ(element(2), "Springfield");
  EXPECT_EQ(element(5), "N");
  EXPECT_EQ(element(65), "Y");
  EXPECT_EQ(element(6), "C");
  EXPECT_EQ(element(9), "11");
  EXPECT_EQ(element(7), "10");
  EXPECT_EQ(element(64), "Y");
  EXPECT_EQ(element(8), ".18");
  EXPECT_EQ(element(12), "YY");
  EXPECT_EQ(element(13), "Thank you for your business");
  EXPECT_EQ(element(67), "N");
  EXPECT_EQ(element(17), "Y");
  EXPECT_EQ(element(18), "F");
  EXPECT_EQ(element(10), "Consulting time");
  EXPECT_EQ(element(11), "Monthly retainer");
  EXPECT_EQ(element(14), "CHK1");
  EXPECT_EQ(element(15), "");
  EXPECT_EQ(element(20), "Y");
  EXPECT_EQ(element(71), "OHIO");
  EXPECT_EQ(element(21), ".055");
  EXPECT_EQ(element(16), "Y");
  EXPECT_EQ(element(28), "L");
  EXPECT_EQ(element(41), "Y");
  EXPECT_EQ(element(42), "9");
  EXPECT_EQ(element(53), "0");
  EXPECT_EQ(element(62), "D");
  EXPECT_EQ(element(68), "N");
  EXPECT_EQ(element(75), "A");
  EXPECT_EQ(element(77), "N");
  // Element 25 holds a salted hash of the password, never the password.
  EXPECT_TRUE(IsPasswordVerifier(element(25))) << element(25);
  EXPECT_EQ(element(25).find("Secret7"), std::string::npos);
  EXPECT_EQ(element(25).find("SECRET7"), std::string::npos);
  for (const std::string& line : p) EXPECT_EQ(line.find("ecret7"), std::string::npos);

  // PR1 (inventory control) with the 20 reserved records and the set-up's items 7 and 9.
  const std::vector<uint8_t> items = t.FileBytes("PR1.001");
  ASSERT_EQ(items.size(), 20u * 104u);
  EXPECT_FALSE(std::filesystem::exists(t.HostPath("PR2.001")));
  std::unique_ptr<platform::RecordFile> file;
  ASSERT_TRUE(t.Platform().files.OpenRecordFile("PR1.001", 104, &file).ok());
  const std::vector<std::string> descriptions = {"Received on account",
                                                 "Disbursement",
                                                 "Check returned - NSF",
                                                 "Check returned - CANCELLED",
                                                 "Check returned - STOP PAYMENT",
                                                 "Check redeposited",
                                                 "Consulting time",
                                                 "Interest charge",
                                                 "Monthly retainer",
                                                 "Invoice",
                                                 "Regular payment",
                                                 "Prior balance"};
  for (int n = 1; n <= 20; ++n) {
    data::ItemRecord item;
    ASSERT_TRUE(data::ReadRecord(*file, n, &item).ok());
    const std::string want = n <= 12 ? descriptions[static_cast<size_t>(n - 1)] : "";
    EXPECT_EQ(item.ItemDescription, want) << "item " << n;
    EXPECT_TRUE(item.ItemReorderLevel.Is("FFFF")) << "item " << n;
    if (n == 7) {
      EXPECT_DOUBLE_EQ(item.ItemPriceA, 65.0);
      EXPECT_DOUBLE_EQ(item.ItemPriceB, 50.0);
      EXPECT_DOUBLE_EQ(item.ItemPriceC, 0.0);
    }
  }
  file.reset();

  // The next start asks for the password; three wrong keys and the password in another
  // letter case open the main menu.
  ASSERT_EQ(StartProgram(t, ""), Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "0.0.0  Type your SECURITY PASSWORD");
  ASSERT_EQ(StartProgram(t, R"("xyz" "sEcReT7")"), Ended::kScriptEnded);
  EXPECT_TRUE(OnMainMenu(t)) << t.RowTrimmed(25);
  EXPECT_NE(t.Row(1).find("Co/div 001-Acme Tools"), std::string::npos) << t.RowTrimmed(1);
}

TEST(SetupNewCompany, MenuSReachesTheSetUpOfACompletedCompany) {
  TestSession t;
  std::filesystem::create_directories(t.HostPath("C"));
  t.State().profile[16] = "Y";
  ASSERT_EQ(t.Run([](data::Session& s) { (void)data::InitializeCompany(s); }), Ended::kProgramExit);
  ASSERT_EQ(StartProgram(t, kNewCompanyAnswers), Ended::kScriptEnded);
  ASSERT_TRUE(OnMainMenu(t));

  // Next start: the password, S on the main menu, the password kept (Enter), the first
  // address line changed, then Esc: the set-up has been completed, so Esc ends it and saves.
  ASSERT_EQ(StartProgram(t, R"("Secret7" "S" Enter "99 Oak Ave" Enter Esc)"), Ended::kScriptEnded);
  EXPECT_TRUE(OnMainMenu(t)) << t.RowTrimmed(25);
  EXPECT_EQ(ProfileLines(t).at(0), "99 Oak Ave");
  EXPECT_TRUE(VerifySecurityPassword(t.State().profile, "SECRET7"));
}

}  // namespace
}  // namespace kestrel::setup

#include "ui/account_prompt.h"

#include <gtest/gtest.h>

#include "lookup_fixture.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

constexpr char kAccountPrompt[] = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";

class LookupAccountPromptTest : public LookupFixture {
 protected:
  // ADAMS (header 1, ID 12), BAKER (2), BROWN (3): receivables; records 2, 4 and 6.
  void SetUp() override {
    LookupFixture::SetUp();
    WriteSpreadIndex({{"ADAMS", "1", "12"}, {"BAKER"}, {"BROWN"}});
  }

  // Runs AskAccount on the keys; `ended` tells whether the question had to end.
  AccountAnswer Ask(const AccountRequest& request, std::string_view keys,
                    TestSession::Ended ended = TestSession::Ended::kReturned) {
    t.Keys(keys);
    AccountAnswer answer;
    EXPECT_EQ(t.Run([&](data::Session& s) { answer = AskAccount(s, request); }), ended) << keys;
    return answer;
  }

  static AccountRequest Request(int64_t defaultRecord = 0) {
    AccountRequest r;
    r.prompt = kAccountPrompt;
    r.defaultRecord = defaultRecord;
    return r;
  }
};

TEST_F(LookupAccountPromptTest, AUniqueBeginningChoosesTheAccountWithoutEnter) {
  EXPECT_EQ(Ask(Request(), R"("BR")").record, 3);
  EXPECT_EQ(Ask(Request(), R"("br")").record, 3);  // lower case finds upper-case names
  EXPECT_EQ(Ask(Request(), R"("a")").record, 1);
  EXPECT_EQ(t.Beeps(), 0);
  // The question is over: the prompt line is blank again.
  EXPECT_EQ(t.RowTrimmed(25), "");
}

TEST_F(LookupAccountPromptTest, SeveralMatchesWaitAndNoMatchBeeps) {
  Ask(Request(), R"("B")", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 0);
  const std::string shown = std::string("2.1.") + kAccountPrompt + " B";
  EXPECT_EQ(t.Row(25).substr(0, shown.size()), shown);
  Ask(Request(), R"("BX")", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 1);

  // Enter while several names still match: a beep and the question again.
  t.Platform().screen.ResetBeeps();
  EXPECT_EQ(Ask(Request(), R"("B" Enter "BA")").record, 2);
  EXPECT_EQ(t.Beeps(), 1);
  // Keys typed ahead of the search: the name is settled at Enter.
  EXPECT_EQ(Ask(Request(), R"("BRO" Enter)").record, 3);
  EXPECT_EQ(Ask(Request(), R"("Adams" Enter)").record, 1);
}

TEST_F(LookupAccountPromptTest, NumbersIdFormsDefaultsAndZero) {
  // Account 47 with the ID code 12, beside ADAMS whose ID code is also 12.
  for (int h = 4; h < 47; ++h) WriteHeader(h, 0);
  std::vector<data::LookupRecord> records = IndexRecords();
  records.erase(records.begin());
  records.pop_back();
  records.push_back(EntryOf({"ZIMMER", "1", "12", 47}));
  WriteIndex(records);  // ZIMMER at record 8
  WriteHeader(47, 8);

  struct Case {
    const char* group;
    const char* keys;
    int64_t defaultRecord;
    bool employee;
    int64_t record;
    int beeps;
  };
  const Case cases[] = {
      {"2", R"("2" Enter)", 0, false, 2, 0},
      {"2", R"(" 47" Enter)", 0, false, 47, 0},    // leading blanks go
      {"2", R"("12-47" Enter)", 0, false, 47, 0},  // ID code "    12"
      {"2", R"("12-1" Enter)", 0, false, 1, 0},
      {"2", R"("13-47" Enter "47" Enter)", 0, false, 47, 1},
      {"2", R"("012-47" Enter "12-47" Enter)", 0, false, 47, 1},
      {"2", R"("1234567-47" Enter "3" Enter)", 0, false, 3, 1},
      {"2", R"("48" Enter "1" Enter)", 0, false, 1, 1},  // past the last header
      {"2", R"(Enter)", 3, false, 3, 0},                 // the default
      {"2", R"("0" Enter)", 3, false, 3, 0},
      {"2", R"(Enter "2" Enter)", 0, false, 2, 1},  // no default: asked again
      {"1", R"("0" Enter)", 3, false, 0, 0},        // menu 1: no account
      {"1", R"(Enter)", 3, false, 3, 0},
      {"4", R"(Enter)", 0, false, 0, 0},  // menu 4: none without a default
      {"4", R"("0" Enter)", 2, false, 2, 0},
      {"2", R"("0" Enter)", 3, true, 0, 0},  // employee prompts: none
      {"2", R"(Enter)", 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("menu ") + c.group + " keys " + c.keys);
    State().MenuGroup = c.group;
    t.Platform().screen.ResetBeeps();
    AccountRequest r = Request(c.defaultRecord);
    r.employee = c.employee;
    if (c.employee) {
      // The employee of the test is BAKER.
      data::LookupRecord baker = ReadLookup(S(), 4);
      baker.LkpKind = "5";
      ASSERT_TRUE(data::WriteRecord(*S().File(data::kLookupChannel), 4, baker).ok());
    }
    AccountAnswer a = Ask(r, c.keys);
    EXPECT_TRUE(a.Answered());
    EXPECT_EQ(a.record, c.record);
    EXPECT_EQ(t.Beeps(), c.beeps);
    if (c.employee) {
      data::LookupRecord baker = ReadLookup(S(), 4);
      baker.LkpKind = "1";
      ASSERT_TRUE(data::WriteRecord(*S().File(data::kLookupChannel), 4, baker).ok());
    }
  }
}

TEST_F(LookupAccountPromptTest, DefaultIsShownAndKeptOrClearedOnRefusal) {
  Ask(Request(3), "", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), std::string("2.1.") + kAccountPrompt + "  C/R=3");
  // Out of range: the default stays.
  Ask(Request(3), R"("99" Enter)", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), std::string("2.1.") + kAccountPrompt + "  C/R=3");
  // Wrong ID code: the default goes.
  Ask(Request(3), R"("99-2" Enter)", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), std::string("2.1.") + kAccountPrompt);
}

TEST_F(LookupAccountPromptTest, KindsOfTheMenuAndOfEmployeePrompts) {
  // BAKER becomes a payable, BROWN an employee; ADAMS stays a receivable.
  auto setKind = [&](int64_t record, const char* kind) {
    data::LookupRecord r = ReadLookup(S(), record);
    r.LkpKind = kind;
    ASSERT_TRUE(data::WriteRecord(*S().File(data::kLookupChannel), record, r).ok());
  };
  setKind(4, "2");
  setKind(6, "5");
  struct Case {
    const char* group;
    bool employee;
    bool update;
    const char* keys;  // asks for account 1, 2 or 3 first, then for the one accepted
    int64_t record;
    int beeps;
  };
  const Case cases[] = {
      {"2", false, false, R"("1" Enter)", 1, 0},
      {"2", false, false, R"("2" Enter "1" Enter)", 1, 1},
      {"3", false, false, R"("1" Enter "BA")", 2, 1},  // by name, kind checked the same
      {"6", false, false, R"("2" Enter "3" Enter)", 3, 1},
      {"1", false, false, R"("3" Enter)", 3, 0},  // other menus take any kind
      {"5", false, false, R"("2" Enter)", 2, 0},
      {"5", true, false, R"("2" Enter "3" Enter)", 3, 1},
      {"2", true, false, R"("1" Enter "BR")", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("menu ") + c.group + " keys " + c.keys);
    State().MenuGroup = c.group;
    t.Platform().screen.ResetBeeps();
    AccountRequest r = Request();
    r.employee = c.employee;
    AccountAnswer a = Ask(r, c.keys);
    EXPECT_EQ(a.record, c.record);
    EXPECT_EQ(t.Beeps(), c.beeps);
  }

  // A blank look-up kind is taken only by an update.
  setKind(2, " ");
  setKind(4, "1");
  State().MenuGroup = "2";
  t.Platform().screen.ResetBeeps();
  EXPECT_EQ(Ask(Request(), R"("1" Enter "2" Enter)").record, 2);
  EXPECT_EQ(t.Beeps(), 1);
  AccountRequest update = Request();
  update.update = true;
  EXPECT_EQ(Ask(update, R"("1" Enter)").record, 1);
}

TEST_F(LookupAccountPromptTest, EscF10AndF9LeaveAtOnce) {
  AccountAnswer esc = Ask(Request(3), R"("BA" Backspace Esc)");
  EXPECT_TRUE(esc.EscPressed);
  EXPECT_EQ(esc.record, 0);
  EXPECT_TRUE(Ask(Request(), "F10").PreviousStepRequested);
  AccountAnswer add = Ask(Request(), R"("NEW" F9)");
  EXPECT_TRUE(add.AddUpdateRequested);
  EXPECT_EQ(add.text, "NEW");
  EXPECT_FALSE(add.Answered());
  // Without "F9=Add/Update" in the prompt F9 means nothing.
  AccountRequest plain;
  plain.prompt = "12  Enter responsible EMPLOYEE NAME/NUMBER  F6=LB";
  Ask(plain, "F9", TestSession::Ended::kScriptEnded);
}

TEST_F(LookupAccountPromptTest, PayeesMayBeAnyTextAndF8SwitchesTheSearchOff) {
  State().MenuGroup = "1";
  State().MenuItem = "1";
  AccountRequest payee;
  payee.prompt = "3 Enter PAYEE NAME/NUMBER  F6=LB";
  payee.acceptsText = true;
  payee.offersAddUpdate = true;
  payee.offersNoLookup = true;
  AccountAnswer a = Ask(payee, R"("Joe's Diner" Enter)");
  EXPECT_EQ(a.record, 0);
  EXPECT_EQ(a.text, "Joe's Diner");
  // Typed slowly (the search runs after every key) there is no beep either.
  Ask(payee, R"("J")", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 0);
  EXPECT_EQ(Ask(payee, R"("BR")").record, 3);
  a = Ask(payee, R"(F8 "BROWN" Enter)");
  EXPECT_EQ(a.record, 0);
  EXPECT_EQ(a.text, "BROWN");
  a = Ask(payee, "Enter");
  EXPECT_TRUE(a.Answered());
  EXPECT_EQ(a.record, 0);
  EXPECT_EQ(a.text, "");
  EXPECT_EQ(Ask(payee, R"("2" Enter)").record, 2);

  // Elsewhere a name that is not in the index beeps (and a reference prompt of menu 4 takes
  // it as text).
  State().MenuItem = "2";
  Ask(payee, R"("J")", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.Beeps(), 1);
}

}  // namespace
}  // namespace kestrel::ui

// The opening dialogue of a ledger account for each kind of caller: what a new code does, the
// description of an account missing from BALSHT, and the refusal of bad codes.
#include "ledger/ledger_open.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;
using Ended = kestrel::testing::TestSession::Ended;

// The result starts at kEnded, so a dialogue still waiting when its keys run out reads the same as
// one the user abandoned. The ended field tells the two apart: kScriptEnded for the first,
// kReturned for the second.
struct Opened {
  Ended ended;
  LedgerOpen result = LedgerOpen::kEnded;
};

// Plays the keys against one opening of the code. Run reports only how the session ended, so the
// lambda stores the dialogue's own answer in out.result by reference. Calling this again with the
// same company continues from the files and beep count the earlier run left.
Opened OpenWith(LedgerCompany& c, const std::string& code, LedgerCaller caller,
                const std::string& keys, LedgerAccount* account) {
  c.t.Keys(keys);
  Opened out;
  out.ended =
      c.t.Run([&](data::Session& s) { out.result = OpenLedgerAccount(s, code, caller, account); });
  return out;
}

// The script starts with the description itself, because autoposting is not asked to verify a new
// code.
TEST(LedgerOpenDialogue, AutopostingCreatesANewCodeAtOnceAndAsksItsDescription) {
  LedgerCompany c;
  LedgerAccount account;
  Opened o = OpenWith(c, "cash", LedgerCaller::kAutoposting, R"("Cash drawer" Enter)", &account);
  ASSERT_EQ(o.ended, Ended::kReturned);
  EXPECT_EQ(o.result, LedgerOpen::kOpened);
  EXPECT_TRUE(account.IsOpen());
  EXPECT_EQ(account.code, "CASH");
  // Record 1 is the account record, so the first entry of a new account will go into record 2.
  EXPECT_EQ(c.NextFree("!CASH.001"), 2);
  // The company starts with two BALSHT records, so the new account takes record 3. Its 42 bytes
  // are the description padded to 30 (11 + 19) and the code right-aligned in 12.
  EXPECT_EQ(c.Field("BALSHT.001", 3, 0, 42, 42),
            "Cash drawer" + std::string(19, ' ') + "        CASH");
  EXPECT_EQ(c.t.Beeps(), 0);
}

TEST(LedgerOpenDialogue, PromptsOfANewCode) {
  LedgerCompany c;
  LedgerAccount account;
  ASSERT_EQ(OpenWith(c, "CHK", LedgerCaller::kPosting, "", &account).ended, Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25),
            "No account CHK records on file. Verify LEDGER ACCOUNT CODE. Correct? [Y/N]");
  // This run starts the dialogue afresh, so "Y" answers the verification and the script ends at
  // the next question, the description.
  ASSERT_EQ(OpenWith(c, "CHK", LedgerCaller::kPosting, R"("Y")", &account).ended,
            Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25), "1.1.0  Enter DESCRIPTION for account CHK");
}

TEST(LedgerOpenDialogue, AbandonedNewCodesLeaveNoFiles) {
  struct Case {
    const char* name;
    LedgerCaller caller;
    const char* keys;
  } const kCases[] = {
      {"autoposting, Esc at the description", LedgerCaller::kAutoposting, "Esc"},
      {"posting, F10 at the description", LedgerCaller::kPosting, R"("y" F10)"},
      {"posting, Esc at the verification", LedgerCaller::kPosting, "Esc"},
      {"posting, any other key", LedgerCaller::kPosting, R"("x")"},
      {"listing, not on this disk", LedgerCaller::kOther, "Enter"},
  };
  // A new company for each case keeps files left by one case from hiding or causing a failure in
  // the next. LastLedgerCode is set beforehand so that an unwanted change to NEW would show.
  for (const Case& k : kCases) {
    LedgerCompany c;
    c.t.State().LastLedgerCode = "CHK";
    LedgerAccount account;
    Opened o = OpenWith(c, "NEW", k.caller, k.keys, &account);
    ASSERT_EQ(o.ended, Ended::kReturned) << k.name;
    EXPECT_EQ(o.result, LedgerOpen::kEnded) << k.name;
    EXPECT_FALSE(account.IsOpen()) << k.name;
    EXPECT_FALSE(c.OnDisk("!NEW.001")) << k.name;
    EXPECT_FALSE(c.OnDisk("%#NEW.001")) << k.name;
    // Still the two records the company starts with: no registration was added.
    EXPECT_EQ(c.Records("BALSHT.001", 42), 2) << k.name;
    // A code that names no account never becomes the ledger code prompt's C/R default.
    EXPECT_EQ(c.t.State().LastLedgerCode, "CHK") << k.name;
  }
}

TEST(LedgerOpenDialogue, OutsideThePostingsANewCodeIsNotOnThisDisk) {
  LedgerCompany c;
  c.t.State().MenuItem = "5";
  LedgerAccount account;
  ASSERT_EQ(OpenWith(c, "XYZ", LedgerCaller::kOther, "", &account).ended, Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25), "XYZ account not on this disk.");
  EXPECT_EQ(c.t.Beeps(), 1);
}

// Esc at the description removes the files of a new code, but here they already hold an entry and
// must survive byte for byte.
TEST(LedgerOpenDialogue, AccountWithEntriesButNoRegistrationKeepsItsFiles) {
  LedgerCompany c;
  {
    LedgerAccount account;
    c.Open("OLD", &account);
    c.Post(account, 10, "06-01-95", "", "KEEP");
  }
  const std::vector<uint8_t> before = c.t.FileBytes("!OLD.001");
  LedgerAccount account;
  Opened o = OpenWith(c, "OLD", LedgerCaller::kOther, "Esc", &account);
  EXPECT_EQ(o.result, LedgerOpen::kEnded);
  EXPECT_EQ(c.t.FileBytes("!OLD.001"), before);

  // Given its description it is registered once; the next opening asks nothing.
  o = OpenWith(c, "OLD", LedgerCaller::kOther, R"("Old account" Enter)", &account);
  EXPECT_EQ(o.result, LedgerOpen::kOpened);
  // Registered after the two existing records, hence record 3.
  EXPECT_EQ(account.balanceRecord, 3);
  // With no keys to play, a question would end this run as kScriptEnded; kReturned shows that none
  // was asked. The record count staying at 3 shows that the account was not registered a second
  // time.
  o = OpenWith(c, "OLD", LedgerCaller::kOther, "", &account);
  EXPECT_EQ(o.ended, Ended::kReturned);
  EXPECT_EQ(o.result, LedgerOpen::kOpened);
  EXPECT_EQ(c.Records("BALSHT.001", 42), 3);
}

// Autoposting is the caller that creates a new code without verification, so the refusal has to
// come before any creation. A code of blanks is refused like one with punctuation. The first run
// stops at the message and the second answers it, giving kRefused rather than kEnded.
TEST(LedgerOpenDialogue, BadCodesAreRefusedWithTheMessage) {
  for (const char* code : {"1.5", "A/B", "A\\B", "A,B", "   "}) {
    LedgerCompany c;
    LedgerAccount account;
    ASSERT_EQ(OpenWith(c, code, LedgerCaller::kAutoposting, "", &account).ended,
              Ended::kScriptEnded)
        << code;
    EXPECT_EQ(c.t.RowTrimmed(25), "0 INVALID ACCOUNT CODE OR PUNCTUATION (\\./,). RE-DO. Press C/R")
        << code;
    EXPECT_EQ(c.t.Beeps(), 1) << code;
    // Only Enter answers it.
    Opened o = OpenWith(c, code, LedgerCaller::kAutoposting, R"("x" Esc Enter)", &account);
    EXPECT_EQ(o.ended, Ended::kReturned) << code;
    EXPECT_EQ(o.result, LedgerOpen::kRefused) << code;
    EXPECT_EQ(c.Records("BALSHT.001", 42), 2) << code;
  }
}

// The entry is written first and the format mark cleared afterwards, which makes the file look
// like an older one. Registering it lets the later opening run without keys. That opening puts the
// mark "#" back into record 1 and turns the entry's code "X12" into " 12", its first character
// blanked and the digits left in place.
TEST(LedgerOpenDialogue, OlderEntryFileIsConvertedOnOpening) {
  LedgerCompany c;
  {
    LedgerAccount account;
    c.Open("OLD", &account);
    LedgerEntry e;
    e.amount = 1;
    e.date = "06-01-95";
    e.code = "X12";
    ASSERT_TRUE(WriteLedgerEntry(account, e).ok());
    account.control.GlFormatMark = "";
    ASSERT_TRUE(WriteLedgerControl(account).ok());
    ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, "Old").ok());
  }
  LedgerAccount account;
  EXPECT_EQ(OpenWith(c, "OLD", LedgerCaller::kOther, "", &account).result, LedgerOpen::kOpened);
  EXPECT_EQ(c.Field("!OLD.001", 1, 54, 3), "#  ");
  EXPECT_EQ(c.Field("!OLD.001", 2, 54, 3), " 12");
}

}  // namespace
}  // namespace kestrel::ledger

// Session tests of check printing (1.9) and the check layout screen: the questions in their
// order with F10 and Esc, the checks printed line by line, the last check printed recorded
// even when Esc ends the run, the layout screen and the bytes it leaves in the layout file,
// and both writes under a crash at every step.
#include "ledger/check_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/company_files.h"
#include "ledger/check_layout.h"
#include "ledger/check_printing.h"
#include "ledger_listing_fixture.h"
#include "support/crash_session.h"
#include "ui/colours.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerListCompany;

constexpr char kLayoutFile[] = "&@CHK.001";

// The account holds checks 1001, 1003 and 1004 and one deposit without a number. The gap at 1002
// gives the tests a check that cannot be found, and 1000 as the last check printed makes 1001 the
// starting check offered.
class CheckDialogSession : public LedgerListCompany {
 protected:
  void SetUp() override {
    MakeAccount("CHK");
    Post("CHK", 100, "06-01-95", "1001", "Harbor Paper Supply", "May invoice");
    Post("CHK", -250, "06-02-95", "", "Deposit");
    Post("CHK", 1234.50, "06-03-95", "1003", "Coastal Power");
    Post("CHK", 75, "06-04-95", "1004", "Bay Courier");
    SetLastPrinted(1000);
  }

  // A three-line form: the number and date, the payee and amount, the amount in words.
  void WriteLayout(int64_t linesPerForm = 3) {
    std::unique_ptr<platform::RecordFile> file;
    ASSERT_TRUE(OpenCheckLayout(c.t.Session(), "CHK", &file).ok());
    const CheckLayoutRecord fields[] = {{1, 30, "#"}, {1, 1, "D"}, {2, 1, "P"},
                                        {2, 40, "$"}, {3, 5, "*"}, {0, 1, "M"}};
    int n = 1;
    for (const CheckLayoutRecord& f : fields) ASSERT_TRUE(WriteCheckField(*file, n++, f).ok());
    // The unused fields get empty records, so that the file is whole up to the lines per form,
    // which come after them.
    for (; n <= kCheckFields; ++n) ASSERT_TRUE(WriteCheckField(*file, n, {}).ok());
    ASSERT_TRUE(WriteLinesPerForm(*file, linesPerForm).ok());
  }

  void SetLastPrinted(int64_t number) {
    LedgerAccount account;
    c.Open("CHK", &account);
    account.control.GlLastCheckPrinted = number;
    ASSERT_TRUE(WriteLedgerControl(account).ok());
  }
  // The account is opened again on each call, so the number is what the file holds and not what a
  // dialog kept in memory.
  int64_t LastPrinted() {
    LedgerAccount account;
    c.Open("CHK", &account);
    return account.control.GlLastCheckPrinted;
  }

  // What a run that died left of its script.
  void DropUnreadKeys() {
    platform::ScriptKeyboard& keys = c.t.Platform().keyboard;
    while (keys.Remaining() > 0) keys.Read();
  }

  // Keys from the ledger code on.
  Ended Checks(const std::string& keys) { return Run(&PrintChecks, R"("CHK" Enter )" + keys); }

  // The columns follow WriteLayout: 8 characters of date and 21 blanks put the number in column
  // 30, a payee filled to 39 puts the amount in column 40, and 4 blanks put the words in column 5.
  // The payee must not exceed 39 characters, as the subtraction is unsigned.
  static std::vector<std::string> Form(const std::string& number, const std::string& date,
                                       const std::string& payee, const std::string& amount,
                                       const std::string& words) {
    return {date + std::string(21, ' ') + number,
            payee + std::string(39 - payee.size(), ' ') + amount, "    " + words};
  }
};

TEST_F(CheckDialogSession, TheQuestionsInTheirOrderWithF10AndEsc) {
  WriteLayout();
  struct Case {
    const char* keys;
    const char* prompt;  // row 25 when the keys have run out ("" once the function ended)
  } cases[] = {
      {"", "1.9.1  Enter starting CHECK NUMBER  C/R=1001  F=Format checks"},
      {"Enter", "1.9.2  Set up check forms in printer.  Press C/R when ready"},
      {"Enter F10", "1.9.1  Enter starting CHECK NUMBER  C/R=1001  F=Format checks"},
      {"F10", "1.9.0  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=CHK"},
      {R"("abc" Enter)", "1.9.1  Enter starting CHECK NUMBER  C/R=1001  F=Format checks"},
      {"Enter Enter", "1.9.3  Verify check forms alignment. Press [C] when correct."},
      {R"(Enter Enter Enter "x")", "1.9.3  Verify check forms alignment. Press [C] when correct."},
      {R"(Enter Enter "c")", "1.9.4  Enter LAST CHECK NUMBER to be printed.  C/R=1004"},
      {"Enter Enter F10", "1.9.4  Enter LAST CHECK NUMBER to be printed.  C/R=1004"},
      {R"(Enter Enter "C" F10)", "1.9.3  Verify check forms alignment. Press [C] when correct."},
      {"Esc", ""},
      {"Enter Esc", ""},
      {"Enter Enter Esc", ""},
      {R"(Enter Enter "C" Esc)", ""},
  };
  // F10 does not do the same everywhere: at the alignment question it goes on to the last check
  // number without a C, while at the other questions it goes back one.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    const Ended ended = Checks(k.keys);
    EXPECT_EQ(ended, *k.prompt ? Ended::kScriptEnded : Ended::kReturned);
    if (*k.prompt) {
      EXPECT_EQ(Prompt(), k.prompt);
    }
    // Printing starts only once the last check number is answered, so none of these runs may reach
    // the printer or move the recorded 1000.
    EXPECT_TRUE(c.t.Printed().empty());
  }
  EXPECT_EQ(LastPrinted(), 1000);
}

TEST_F(CheckDialogSession, TheHeadingShowsTheAccountAndTheLastCheckPrinted) {
  WriteLayout();
  SetLastPrinted(1003);
  ASSERT_EQ(Checks(""), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), kPrintChecksTitle);
  EXPECT_EQ(c.t.RowTrimmed(4), "Account:             CHK");
  EXPECT_EQ(c.t.RowTrimmed(6), "Last check printed:      1003");
  EXPECT_EQ(Prompt(), "1.9.1  Enter starting CHECK NUMBER  C/R=1004  F=Format checks");
}

TEST_F(CheckDialogSession, ChecksPrintFromTheStartToTheLastNumberPassingOverDeposits) {
  WriteLayout();
  struct Case {
    const char* keys;  // from the starting check to the last check number
    // The amount is filled with asterisks to 12 characters: five stand before $100.00, three
    // before $1,234.50 and six before $75.00.
    std::vector<std::vector<std::string>> forms;
    int64_t recorded;
  } cases[] = {
      {R"(Enter Enter "C" Enter)",
       {Form("1001", "06-01-95", "Harbor Paper Supply", "*****$100.00",
             "EXACTLY ********$100.00********"),
        Form("1003", "06-03-95", "Coastal Power", "***$1,234.50", "EXACTLY ******$1,234.50******"),
        Form("1004", "06-04-95", "Bay Courier", "******$75.00", "EXACTLY *********$75.00********")},
       1004},
      // 1002 does not exist: 1001 and 1003 print, in file order
      {R"("1001" Enter Enter "C" "1003" Enter)",
       {Form("1001", "06-01-95", "Harbor Paper Supply", "*****$100.00",
             "EXACTLY ********$100.00********"),
        Form("1003", "06-03-95", "Coastal Power", "***$1,234.50", "EXACTLY ******$1,234.50******")},
       1003},
      // Esc typed while the first check prints: the run ends after it, and it is recorded
      {R"(Enter Enter "C" Enter Esc)",
       {Form("1001", "06-01-95", "Harbor Paper Supply", "*****$100.00",
             "EXACTLY ********$100.00********")},
       1001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    // The starting check offered depends on this number. Without the reset, a case that recorded
    // 1004 would make the next one offer 1005.
    SetLastPrinted(1000);
    c.t.Platform().printer.Clear();
    ASSERT_EQ(Checks(k.keys), Ended::kReturned);
    std::vector<std::string> expected;
    for (const std::vector<std::string>& form : k.forms)
      expected.insert(expected.end(), form.begin(), form.end());
    EXPECT_EQ(c.t.Printed(), expected);
    EXPECT_EQ(LastPrinted(), k.recorded);
  }
}

// A printer that takes `lines` lines and refuses the rest, as a spooler that went away.
class FailingPrinter : public platform::Printer {
 public:
  explicit FailingPrinter(int lines) : left_(lines) {}
  platform::Status BeginJob() override { return platform::Status::Ok(); }
  platform::Status Write(std::string_view bytes) override {
    // Only a write with a line end uses up a line; others pass. With 2 lines the counter is 2,
    // then 1, then 0 at the third line, which fails, and so does every later line.
    if (bytes.find('\n') != std::string_view::npos && left_-- <= 0)
      return platform::Status::IoError("spooler gone");
    return platform::Status::Ok();
  }
  platform::Status EndJob() override { return platform::Status::Ok(); }

 private:
  int left_;
};

TEST_F(CheckDialogSession, ACheckThatDidNotReachThePrinterIsNotRecorded) {
  WriteLayout();
  struct Case {
    int lines;  // lines the printer takes
    int64_t recorded;
  } cases[] = {{0, 1000}, {2, 1000}, {4, 1001}, {9, 1004}};
  // A check takes three lines here. Two lines leave the first check unfinished, so 1000 stays;
  // four finish the first and break off the second, so 1001 is recorded; nine hold all three
  // checks.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines);
    SetLastPrinted(1000);
    FailingPrinter printer(k.lines);
    // Only the printer is replaced. Sharing the screen, keyboard and files lets the fixture's
    // helpers type the keys and read the prompt and the result.
    platform::Platform failing{
        c.t.Platform().screen, c.t.Platform().keyboard, printer,
        c.t.Platform().clock,  c.t.Platform().files,    c.t.Platform().shell};
    data::Session session(failing);
    session.state = c.t.State();
    c.t.Keys(R"("CHK" Enter Enter Enter "C" Enter)");
    // The session that Run hands over is ignored in favour of the one with the failing printer.
    // Run is still needed to tell how the script ended.
    const Ended ended = c.t.Run([&](data::Session&) { PrintChecks(session); });
    session.CloseAll();
    EXPECT_EQ(LastPrinted(), k.recorded);
    if (k.recorded == 1004) {
      EXPECT_EQ(ended, Ended::kReturned);
    } else {
      // Said on the prompt line until the operator has seen it.
      EXPECT_EQ(ended, Ended::kScriptEnded);
      EXPECT_EQ(Prompt().rfind("NOT PRINTED: ", 0), 0u) << Prompt();
    }
  }
}

TEST_F(CheckDialogSession, AStartingCheckNotInTheFileEndsTheFunction) {
  WriteLayout();
  // 1002 falls in the gap between two checks, 999 lies below the first one and 1005 above the
  // last.
  for (const char* number : {"1002", "999", "1005"}) {
    SCOPED_TRACE(number);
    const int beeps = c.t.Beeps();
    ASSERT_EQ(Checks(std::string("\"") + number + "\" Enter"), Ended::kScriptEnded);
    EXPECT_EQ(Prompt(), std::string(" Check ") + number + " not in file.");
    EXPECT_EQ(c.t.Beeps(), beeps + 1);
    // Only C/R goes on, back to the menu.
    ASSERT_EQ(Checks(std::string("\"") + number + "\" Enter \"x\" Enter"), Ended::kReturned);
  }
  EXPECT_TRUE(c.t.Printed().empty());
  EXPECT_EQ(LastPrinted(), 1000);

  MakeAccount("NONE");
  c.t.Keys(R"("NONE" Enter Enter)");
  std::unique_ptr<platform::RecordFile> file;
  ASSERT_TRUE(OpenCheckLayout(c.t.Session(), "NONE", &file).ok());
  // NONE has no entries. Without its lines per form the layout screen would open instead, and the
  // message would not be reached.
  ASSERT_TRUE(WriteLinesPerForm(*file, 3).ok());
  file.reset();
  ASSERT_EQ(c.t.Run(&PrintChecks), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "Account NONE not on this disk file.");
}

TEST_F(CheckDialogSession, WithoutALayoutTheLayoutScreenOpensInstead) {
  struct Case {
    const char* name;
    bool layout;
    int64_t linesPerForm;
    const char* keys;
  } cases[] = {
      {"no layout file", false, 0, ""},
      {"a layout left without its lines per form", true, 0, ""},
      {"F at the starting check", true, 3, R"("f" Enter)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove(c.t.HostPath(kLayoutFile));
    if (k.layout) WriteLayout(k.linesPerForm);
    ASSERT_EQ(Checks(k.keys), Ended::kScriptEnded);
    EXPECT_EQ(c.t.RowTrimmed(1), std::string(18, ' ') + kFormatLayoutTitle);
    EXPECT_EQ(Prompt(), "1.9.4  Enter LINE NUMBER for printing data field");
  }
}

TEST(CheckLayoutAnswers, NumbersAndSymbols) {
  struct Number {
    const char* typed;
    std::optional<int64_t> value;
  } numbers[] = {{"0", 0},
                 {"7", 7},
                 {"99", 99},
                 {"100", std::nullopt},
                 {"-1", std::nullopt},
                 {"1a", std::nullopt},
                 {"", std::nullopt}};
  // The range 0 to 99 is what fits the two characters a number has in the layout file. An empty
  // answer is no number here; on the layout screen a bare Enter keeps the value shown.
  for (const Number& n : numbers) EXPECT_EQ(LayoutNumberOf(n.typed), n.value) << n.typed;
  for (const char* symbol : {"#", "D", "P", "A", "$", "*", "M"})
    EXPECT_EQ(CheckSymbolOf(symbol), symbol);
  EXPECT_EQ(CheckSymbolOf("d"), "D");
  EXPECT_EQ(CheckSymbolOf("m"), "M");
  for (const char* refused : {"x", "", "DD", "1"}) EXPECT_EQ(CheckSymbolOf(refused), std::nullopt);
}

class LayoutScreenSession : public CheckDialogSession {
 protected:
  // The layout screen of a fresh layout file, keys typed from its first question.
  Ended Format(const std::string& keys) {
    // With no layout file, PrintChecks opens the layout screen right after the account code, so
    // the keys begin at the line number of field 1.
    std::filesystem::remove(c.t.HostPath(kLayoutFile));
    return Checks(keys);
  }
  std::string LayoutBytes() {
    std::vector<uint8_t> bytes = c.t.FileBytes(kLayoutFile);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(LayoutScreenSession, TheScreenShowsTheLayoutInItsFrame) {
  WriteLayout();
  ASSERT_EQ(Checks(R"("F" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(3),
            "     See User Manual Section 1.9 Print/format checks for detailed instructions.");
  EXPECT_EQ(c.t.Row(9), "\xC9" + std::string(78, '\xCD') + "\xBB");
  // The literal is split after the frame character because F is a hex digit: joined, the escape
  // would run on and take it in.
  EXPECT_EQ(c.t.Row(10),
            "\xBA"
            "FIELD  LINE #   POSITION   CONTENTS     FIELD  LINE #   POSITION   CONTENTS   \xBA");
  EXPECT_EQ(c.t.Row(11), "\xBA" + std::string(78, '\xC4') + "\xBA");
  // Fields 1 to 7 stand on the left and 8 to 14 on the right of rows 12 to 18, so a row shows
  // field n beside field n + 7.
  EXPECT_EQ(
      c.t.Row(12),
      "\xBA  1        1        30        #           8        0         0                \xBA");
  EXPECT_EQ(
      c.t.Row(17),
      "\xBA  6        0         1        M          13        0         0                \xBA");
  EXPECT_EQ(
      c.t.Row(20),
      "\xBATOTAL LINES PER CHECK FORM (Six lines per inch - Include voucher):     3      \xBA");
  EXPECT_EQ(c.t.Row(22), "\xBA" + std::string(78, '\xC4') + "\xBA");
  EXPECT_EQ(
      c.t.Row(23),
      "\xBA[#]=Check no. [D]=Date [P]=Payee [A]=Address [$]=Amount [*]=*EXACTLY* [M]=Memo\xBA");
  EXPECT_EQ(c.t.Row(24), "\xC8" + std::string(78, '\xCD') + "\xBC");
  // The value asked for is highlighted.
  EXPECT_EQ(c.t.AttributeAt(12, 13), ui::kReverseVideo);
  EXPECT_NE(c.t.AttributeAt(12, 23), ui::kReverseVideo);
}

TEST_F(LayoutScreenSession, AnswersAreWrittenIntoTheLayoutFile) {
  struct Case {
    const char* name;
    const char* keys;
    const char* fields;  // the first records of the file
    // The lines per form are stored in the shape of a field, with two characters of line, two of
    // position and one of symbol: 21, position 0 and no symbol.
    const char* lines;   // record 15
    // The four beeps of the second case are 100 as a line, x9 as a position, x as a symbol and 100
    // as the lines per form.
    int beeps;
  } cases[] = {
      {"two fields, Esc to the lines per form",
       R"("3" Enter "62" Enter "#" Enter "12" Enter "5" Enter "a" Enter Esc "21" Enter)",
       " 362#12 5A", "21 0 ", 0},
      {"refused answers are asked again",
       R"("100" Enter "3" Enter "x9" Enter "62" Enter "x" Enter "d" Enter Esc "100" Enter "9" Enter)",
       " 362D", " 9 0 ", 4},
      {"F10 goes back a question and a field",
       R"("3" Enter "62" F10 "4" Enter Enter "P" Enter F10 "M" Enter Esc "9" Enter)", " 4 0M",
       " 9 0 ", 0},
  };
  // In the last case F10 drops the half-typed 62 and asks for the line again; 4 replaces 3 and
  // Enter keeps position 0. P moves on to field 2, F10 returns to the symbol of field 1, and M
  // replaces P, so the record holds 4, 0 and M.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int beeps = c.t.Beeps();
    ASSERT_EQ(Format(k.keys), Ended::kReturned);
    EXPECT_EQ(c.t.Beeps() - beeps, k.beeps);
    const std::string bytes = LayoutBytes();
    // The 14 fields and the lines per form make 15 records of 5 bytes, so record 15 starts at byte
    // 70.
    ASSERT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes.substr(0, std::string(k.fields).size()), k.fields);
    EXPECT_EQ(bytes.substr(70), k.lines);
  }
}

TEST_F(LayoutScreenSession, LeavingAtTheFirstQuestionAndAtTheLastOne) {
  // F10 at field 1's line leaves the screen for the menu, the file as it was.
  ASSERT_EQ(Format("F10"), Ended::kReturned);
  EXPECT_EQ(LayoutBytes(), "");
  EXPECT_EQ(c.t.State().StepCode, 0);
  // F10 at the lines per form goes back to field 14's symbol.
  ASSERT_EQ(Format(R"(Esc F10)"), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "1.9.6  Enter SYMBOL FOR DATA FIELD to be printed  [#/D/P/A/$/*/M]");
  // Field 14 is the last of the right half: row 12 + 6 = 18, and column 32 + 40 = 72 for the
  // symbol.
  EXPECT_EQ(c.t.AttributeAt(18, 72), ui::kReverseVideo);
}

// A crash at every write of the layout edit: the file holds the layout before or the whole
// new one, never a part of it.
TEST_F(LayoutScreenSession, ACrashLeavesTheOldLayoutOrTheWholeNewOne) {
  WriteLayout();
  const std::string before = LayoutBytes();
  const std::string keys =
      R"("F" Enter "4" Enter "61" Enter "$" Enter "9" Enter Enter Enter Esc "22" Enter)";
  // An undisturbed run gives the new layout to compare with. If it equalled the old one, the loop
  // below would prove nothing.
  ASSERT_EQ(Checks(keys), Ended::kReturned);
  const std::string after = LayoutBytes();
  ASSERT_NE(after, before);
  // Run n fails from the nth write on, so n walks through each point of the edit until a run
  // finishes without meeting the failure.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    std::filesystem::remove(c.t.HostPath(kLayoutFile));
    WriteLayout();
    bool injected = false;
    {
      kestrel::testing::CrashSession dying(c.t);
      dying.FailFrom(n);
      DropUnreadKeys();
      c.t.Keys(R"("CHK" Enter )" + keys);
      c.t.Run([&](data::Session&) { PrintChecks(dying.session); });
      injected = dying.Injected();
      dying.Crash();
    }
    c.Reopen();  // finishes or drops what the crash interrupted
    c.t.Session().CloseAll();
    const std::string bytes = LayoutBytes();
    EXPECT_TRUE(bytes == before || bytes == after) << bytes;
    // No failure was met, so the edit was completed: now only the new layout will do, and the walk
    // is over.
    if (!injected) {
      EXPECT_EQ(bytes, after);
      break;
    }
    ASSERT_LT(n, 60);
  }
}

// A crash at every write of the last check printed: record 1 has the old number or the new
// one, and the entries are untouched.
TEST_F(CheckDialogSession, ACrashLeavesTheLastCheckPrintedOldOrNew) {
  WriteLayout();
  const std::vector<uint8_t> before = c.t.FileBytes("!CHK.001");
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    c.t.WriteFileBytes("!CHK.001", before);
    bool injected = false;
    {
      kestrel::testing::CrashSession dying(c.t);
      dying.FailFrom(n);
      DropUnreadKeys();
      c.t.Keys(R"("CHK" Enter Enter Enter "C" Enter)");
      c.t.Run([&](data::Session&) { PrintChecks(dying.session); });
      injected = dying.Injected();
      dying.Crash();
    }
    c.Reopen();
    const int64_t recorded = LastPrinted();
    c.t.Session().CloseAll();
    // All three checks print here, so the number must go from 1000 straight to 1004; 1001 or 1003
    // would mean it was written check by check.
    EXPECT_TRUE(recorded == 1000 || recorded == 1004) << recorded;
    std::vector<uint8_t> after = c.t.FileBytes("!CHK.001");
    // The sizes must agree before std::equal runs, since it reads as many bytes from the second
    // range as the first one has.
    ASSERT_EQ(after.size(), before.size());
    // Record 1 is the first 76 bytes and the entries follow it. With the next comparison,
    // everything is checked except bytes 72 to 75, where the last check printed is stored.
    EXPECT_TRUE(std::equal(after.begin() + 76, after.end(), before.begin() + 76));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 72, before.begin()));
    if (!injected) {
      EXPECT_EQ(recorded, 1004);
      break;
    }
    ASSERT_LT(n, 60);
  }
}

}  // namespace
}  // namespace kestrel::ledger

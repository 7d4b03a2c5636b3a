/*
 * Drives the printer helpers through a scripted session: a test queues keys, calls the helpers
 * inside Run, then reads back the screen rows, the printed text and the caller's line counter.
 * That counter ties the calls together: PrintHeading and PrintLine raise it, EndPage uses it to
 * see how much of the form is left, and ending a page or changing paper sets it back to 0. Form
 * length and heading come from numbered profile elements, so these are filled in before a call.
 * When the keys run out, the run ends at the prompt, which stays on the screen to be compared.
 */
#include "ui/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/harness.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// A company on 11-inch continuous paper with a plain-paper heading.
void PlainCompany(data::RunState& st) {
  st.profile[0] = "ACME WIDGET SUPPLIES";  // 20 characters
  st.profile[1] = "100 MAIN STREET";
  st.profile[2] = "SPRINGFIELD";
  // The heading keeps its five lines when these two are empty; they print as blank lines.
  st.profile[3] = "";
  st.profile[4] = "";
  // N here means the paper has no heading of its own; in the next element C is continuous paper
  // and S single sheets. The paper length is text in inches.
  st.profile[5] = "N";
  st.profile[6] = "C";
  st.profile[9] = "11";
}

TEST(PrintForm, LengthIsSixLinesPerInch) {
  struct Case {
    const char* paper;
    int form;
  } cases[] = {{"11", 66},
               {"14", 84},
               {"8.5", 51},
               {"1", 6},
               {"22", 132},
               // Not set up yet: the paper every new company starts with.
               {"", 66},
               {"0", 66},
               {"abc", 66},
               {"-3", 66}};
  // Length is inches times 6, so "8.5" gives 51. Text that is empty, not a number, zero or
  // negative falls back to 11 inches, 66 lines.
  for (const auto& c : cases) {
    data::Profile p{};
    p[9] = c.paper;
    EXPECT_EQ(FormLength(p), c.form) << '"' << c.paper << '"';
    // A page counts as full 12 lines short of the form: 54 on 11-inch paper. There is no floor at
    // zero, so 1-inch paper gives -6.
    EXPECT_EQ(DefaultPageFull(p), c.form - 12) << '"' << c.paper << '"';
  }
}

TEST(PrintPrepare, AsksOnceAndSendsTheCancelOfCondensedPrint) {
  TestSession t;
  PlainCompany(t.State());
  // One Enter for two calls: a second question would find no key and end the run as kScriptEnded.
  t.Keys("Enter");
  // Starts away from 0 so that the reset by PreparePrinter shows.
  int pageLines = 7;
  PrintAnswer first, second;
  auto ended = t.Run([&](data::Session& s) {
    first = PreparePrinter(s, pageLines);
    second = PreparePrinter(s, pageLines);  // nothing scripted: it must not ask
  });
  EXPECT_EQ(ended, TestSession::Ended::kReturned);
  EXPECT_TRUE(first.Go());
  EXPECT_TRUE(second.Go());
  EXPECT_TRUE(t.State().PrinterReady);
  EXPECT_EQ(pageLines, 0);
  // A single byte proves that the second call sent nothing to the printer either.
  EXPECT_EQ(t.Platform().printer.Output(), std::string(1, '\x12'));
}

TEST(PrintPrepare, ShowsThePromptWithoutAStepNumber) {
  TestSession t;
  // With a menu position set, a step number could be built; the prompt must still begin in the
  // first column.
  t.State().MenuGroup = "9";
  t.State().MenuItem = "4";
  int pageLines = 0;
  EXPECT_EQ(t.Run([&](data::Session& s) { PreparePrinter(s, pageLines); }),
            TestSession::Ended::kScriptEnded);
  const std::string prompt = "Turn on printer; set paper to first line for print; press C/R";
  EXPECT_EQ(t.Row(25).substr(0, prompt.size()), prompt);
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
}

TEST(PrintPrepare, EscOrF10DeclinesWithoutPrinting) {
  // Both keys refuse, but each sets its own flag, so a caller can tell leaving from going back a
  // step. Go is false for either.
  struct Case {
    const char* keys;
    bool esc;
    bool previous;
  } cases[] = {{"Esc", true, false}, {"F10", false, true}};
  for (const auto& c : cases) {
    TestSession t;
    t.Keys(c.keys);
    int pageLines = 3;
    PrintAnswer answer;
    t.Run([&](data::Session& s) { answer = PreparePrinter(s, pageLines); });
    EXPECT_EQ(answer.EscPressed, c.esc) << c.keys;
    EXPECT_EQ(answer.PreviousStepRequested, c.previous) << c.keys;
    EXPECT_FALSE(answer.Go());
    EXPECT_FALSE(t.State().PrinterReady);
    EXPECT_EQ(t.Platform().printer.Output(), "");
  }
}

TEST(PrintHeadingTest, CompanyHeadingByPaperAndEnvelope) {
  const std::string name = "ACME WIDGET SUPPLIES";  // 20: from column 31
  // Paper with a printed heading gets five blank lines to pass over it when continuous, and
  // nothing at all on single sheets. The envelope setting moves the lines to column 5, but only
  // where a heading is printed.
  struct Case {
    const char* label;
    const char* preprinted;  // element 5
    const char* formType;    // element 6
    const char* envelope;    // element 65
    std::vector<std::string> lines;
  } cases[] = {
      {"plain paper",
       "N",
       "C",
       "N",
       {std::string(30, ' ') + name, std::string(33, ' ') + "100 MAIN STREET",
        std::string(35, ' ') + "SPRINGFIELD", "", ""}},
      {"plain single sheets",
       "N",
       "S",
       "",
       {std::string(30, ' ') + name, std::string(33, ' ') + "100 MAIN STREET",
        std::string(35, ' ') + "SPRINGFIELD", "", ""}},
      {"window envelope",
       "N",
       "C",
       "Y",
       {"    " + name, "    100 MAIN STREET", "    SPRINGFIELD", "", ""}},
      {"printed heading, continuous", "Y", "C", "N", {"", "", "", "", ""}},
      {"printed heading wins over the envelope", "Y", "C", "Y", {"", "", "", "", ""}},
      {"printed heading, single sheets", "Y", "S", "N", {}},
  };
  for (const auto& c : cases) {
    TestSession t;
    PlainCompany(t.State());
    t.State().profile[5] = c.preprinted;
    t.State().profile[6] = c.formType;
    t.State().profile[65] = c.envelope;
    int pageLines = 0;
    t.Run([&](data::Session& s) { PrintHeading(s, pageLines).IgnoreError(); });
    EXPECT_EQ(t.Printed(), c.lines) << c.label;
    // Blank heading lines count too, so the body starts from 5, or from 0 where nothing was
    // printed.
    EXPECT_EQ(pageLines, static_cast<int>(c.lines.size())) << c.label;
  }
}

TEST(PrintHeadingTest, CentresOnColumn41) {
  // The start is 41 less half the length, the half rounded down: 21 characters give 41 - 10 = 31.
  // Text over 80 characters would start left of the paper, so the column stops at 1.
  struct Case {
    int length;
    int column;
  } cases[] = {{20, 31}, {21, 31}, {19, 32}, {1, 41}, {0, 41}, {80, 1}, {81, 1}, {100, 1}};
  for (const auto& c : cases) EXPECT_EQ(CentredColumn(c.length), c.column) << c.length;
}

TEST(PrintLineTest, TrimsAndContinuesPastColumn80) {
  TestSession t;
  int pageLines = 0;
  // 83 characters take two lines, while exactly 80 take one with no empty line after it.
  std::string wide = std::string(80, 'a') + "bcd";
  t.Run([&](data::Session& s) {
    PrintLine(s, pageLines, "TOTAL    ").IgnoreError();
    PrintLine(s, pageLines, "   ").IgnoreError();
    PrintLine(s, pageLines, wide).IgnoreError();
    PrintLine(s, pageLines, std::string(80, 'x')).IgnoreError();
  });
  EXPECT_EQ(t.Platform().printer.Output(),
            "TOTAL\n\n" + std::string(80, 'a') + "\nbcd\n" + std::string(80, 'x') + "\n");
  // One for TOTAL, one for the line of spaces, two for the wide line and one for the last: the
  // counter follows lines on paper, not calls.
  EXPECT_EQ(pageLines, 5);
}

TEST(PrintEndPage, FillsEveryPageToOneForm) {
  // The foot of a form is 6 lines above its end. A page at or above the foot is filled to that
  // form's end, one below it to the end of the next: 60 gives 66, but 61 gives 132. An empty page
  // prints nothing, so ending a page twice wastes no paper.
  struct Case {
    const char* paper;
    int printed;
    int total;  // lines on paper after EndPage
  } cases[] = {
      {"11", 20, 66},  // 40 blank lines to 60, then 6 more
      {"11", 1, 66},
      {"11", 59, 66},
      {"11", 60, 66},
      {"11", 0, 0},
      // Past the foot of the form: the page ran into the next form, which is finished too.
      {"11", 61, 132},
      {"11", 66, 132},
      {"11", 127, 198},
      {"8.5", 20, 51},
      {"14", 70, 84},
  };
  for (const auto& c : cases) {
    TestSession t;
    t.State().profile[9] = c.paper;
    int pageLines = 0;
    t.Run([&](data::Session& s) {
      for (int i = 0; i < c.printed; ++i) PrintLine(s, pageLines, "LINE").IgnoreError();
      EndPage(s, pageLines).IgnoreError();
    });
    std::vector<std::string> lines = t.Printed();
    SCOPED_TRACE(std::string(c.paper) + " inches, " + std::to_string(c.printed) + " lines");
    EXPECT_EQ(static_cast<int>(lines.size()), c.total);
    // Back to 0 even after several forms, since the paper now stands at the top of one.
    EXPECT_EQ(pageLines, 0);
    for (int i = c.printed; i < static_cast<int>(lines.size()); ++i)
      ASSERT_EQ(lines[i], "") << "line " << i + 1;
  }
}

TEST(PrintChangePaper, WaitsForEnterAndPutsThePromptBack) {
  // Other keys are passed over until Enter, Esc or F10 answers the prompt.
  struct Case {
    const char* keys;
    bool numbered;
    bool esc;
    bool previous;
  } cases[] = {
      {"\"x\" F1 Space Enter", false, false, false},
      {"Esc", false, true, false},
      {"F10", true, false, true},
  };
  for (const auto& c : cases) {
    TestSession t;
    t.Keys(c.keys);
    // Any of the three answers must clear this count, a refusal included.
    int pageLines = 40;
    PrintAnswer answer;
    t.Run([&](data::Session& s) {
      // ChangePaper overwrites this text and has to restore it before it returns.
      ShowPromptLine(s, "Printing PRICE LIST... Press Esc for menu.");
      answer = ChangePaper(s, pageLines, c.numbered);
    });
    EXPECT_EQ(answer.EscPressed, c.esc) << c.keys;
    EXPECT_EQ(answer.PreviousStepRequested, c.previous) << c.keys;
    EXPECT_EQ(pageLines, 0) << c.keys;
    EXPECT_EQ(t.RowTrimmed(25), "Printing PRICE LIST... Press Esc for menu.") << c.keys;
    EXPECT_EQ(t.Platform().keyboard.Remaining(), 0u) << c.keys;
  }
}

TEST(PrintChangePaper, ShowsEitherPromptInReverseVideo) {
  for (bool numbered : {false, true}) {
    TestSession t;
    int pageLines = 0;
    // No keys are queued, so each call is left waiting with its prompt displayed.
    t.Run([&](data::Session& s) { ChangePaper(s, pageLines, numbered); });
    EXPECT_EQ(t.RowTrimmed(25), numbered ? "0  Change paper in printer.  Press C/R when ready"
                                         : " Change paper in printer.  Press C/R when ready");
    EXPECT_EQ(t.AttributeAt(25, 2), 112);
  }
}

TEST(PrintListingKeys, PauseResumeAndStop) {
  const std::string paused = kListingPausedMessage;
  // Without a key the call returns at once. Space pauses only if a message is given; during the
  // pause "x" and Enter are ignored, a second Space resumes and Esc stops. With an empty message
  // Space is read and dropped, and the Esc behind it stays for the next call.
  struct Case {
    const char* keys;
    std::string message;
    ListingAction action;
    size_t left;  // keys not read
  } cases[] = {
      {"", paused, ListingAction::kGoOn, 0},
      {"Esc", paused, ListingAction::kStop, 0},
      {"Space Space", paused, ListingAction::kGoOn, 0},
      {"Space \"x\" Enter Esc", paused, ListingAction::kStop, 0},
      {"\"x\" Esc", paused, ListingAction::kGoOn, 1},  // one key per test between lines
      {"Space Esc", "", ListingAction::kGoOn, 1},      // no pause offered
  };
  for (const auto& c : cases) {
    TestSession t;
    t.Keys(c.keys);
    ListingAction action = ListingAction::kGoOn;
    auto ended = t.Run([&](data::Session& s) {
      ShowPromptLine(s, kContinuousListingMessage);
      action = ListingPause(s, c.message);
    });
    // The action starts as kGoOn, so this check is what tells a real answer from a run that ended
    // during the pause.
    EXPECT_EQ(ended, TestSession::Ended::kReturned) << c.keys;
    EXPECT_EQ(action, c.action) << c.keys;
    EXPECT_EQ(t.Platform().keyboard.Remaining(), c.left) << c.keys;
    EXPECT_EQ(t.RowTrimmed(25), kContinuousListingMessage) << c.keys;
  }
}

TEST(PrintListingKeys, PausedListingShowsItsMessage) {
  TestSession t;
  // The Space starts the pause, and no key is left to end it.
  t.Keys("Space");
  auto ended = t.Run([&](data::Session& s) { ListingPause(s, kListingPausedMessage); });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), kListingPausedMessage);
}

TEST(PrintListingKeys, NextScreenOnAnyKeyMenuOnEsc) {
  // Enter and letters go on here, whereas a paused listing ignores them.
  struct Case {
    const char* keys;
    ListingAction action;
  } cases[] = {{"Space", ListingAction::kGoOn},
               {"\"q\"", ListingAction::kGoOn},
               {"Enter", ListingAction::kGoOn},
               {"Esc", ListingAction::kStop}};
  for (const auto& c : cases) {
    TestSession t;
    t.Keys(c.keys);
    ListingAction action = ListingAction::kGoOn;
    t.Run([&](data::Session& s) { action = NextScreen(s); });
    EXPECT_EQ(action, c.action) << c.keys;
  }
  TestSession t;
  t.Run([&](data::Session& s) { NextScreen(s, kNextScreenMessage); });
  EXPECT_EQ(t.RowTrimmed(25), "Press SPACE BAR for next screen...");
}

}  // namespace
}  // namespace kestrel::ui

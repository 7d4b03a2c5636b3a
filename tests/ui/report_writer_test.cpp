/*
 * Takes ReportWriter from Start to Finish on a scripted session and compares what was printed,
 * blank lines included, with whole forms. Start asks about the printer and comes first; Line then
 * opens a page with its heading when one is needed, looks at the keyboard, and returns false once
 * the report has stopped; Finish fills out the last page. The writer remembers why it stopped, and
 * StopAnswer gives the key that did it. The heading callback prints through the same writer, so
 * its lines use up room on the page. PrintRow and LayoutRow, which place text in print columns,
 * are checked first without a session.
 */
#include "ui/report_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/failing_printer.h"
#include "support/harness.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

using testing::TempDir;
using testing::TestSession;

// Many tests pass "3" as the paper to get short pages: 18 lines to a form, full after 18 - 12 = 6.
// Form type "S" brings in the paper pause after each sheet.
void Company(data::RunState& st, const char* paper = "11", const char* formType = "C") {
  st.profile[0] = "ACME WIDGET SUPPLIES";  // 20 characters: from column 31
  st.profile[1] = "100 MAIN STREET";
  st.profile[2] = "SPRINGFIELD";
  st.profile[5] = "N";
  st.profile[6] = formType;
  st.profile[9] = paper;
}

// A heading of two lines: the title with the page number, and a blank line.
ReportWriter::Options ShortHeading() {
  ReportWriter::Options o;
  // Runs when a page is opened, with the page number already raised. Its two lines count, which
  // leaves room for five items on 3-inch paper.
  o.heading = [](ReportWriter& w) {
    w.Line(PrintRow().At(1, "STOCK REPORT").At(20, "PAGE " + std::to_string(w.Page())));
    w.Blank();
  };
  return o;
}

// Prints lines "ITEM 1" ... "ITEM n" until the writer stops.
void PrintItems(ReportWriter& w, int n) {
  // A false from Line means that this item was not printed, so the loop ends there.
  for (int i = 1; i <= n; ++i)
    if (!w.Line("ITEM " + std::to_string(i))) return;
}

std::vector<std::string> Blanks(int n) { return std::vector<std::string>(n, ""); }

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

TEST(ReportRows, TextAtPrintColumns) {
  // Columns count from 1, so column 5 leaves four spaces before the text.
  EXPECT_EQ(PrintRow().At(5, "AB").Text(), "    AB");
  // Later text replaces only the columns it covers; the rest of the row stays.
  EXPECT_EQ(PrintRow().At(1, "ABCDEF").At(3, "xy").Text(), "ABxyEF");
  EXPECT_EQ(PrintRow().At(1, "A").At(10, "B").Text(), "A        B");
  // The column given is where the text ends: five characters ending in column 10 start in column
  // 6. If they don't fit to the left, as in the next check, the text starts in column 1 uncut.
  EXPECT_EQ(PrintRow().RightAt(10, "12.50").Text(), "     12.50");
  EXPECT_EQ(PrintRow().RightAt(3, "12.50").Text(), "12.50");
  EXPECT_EQ(PrintRow().CentredOn(41, std::string(20, 'N')).Text(),
            std::string(30, ' ') + std::string(20, 'N'));
  EXPECT_EQ(PrintRow().CentredOn(41, std::string(21, 'N')).Text().find('N'), 30u);
  // Columns below 1 are taken as 1, so B lands on top of A.
  EXPECT_EQ(PrintRow().At(0, "A").At(-3, "B").Text(), "B");

  // Each entry is a start column, a width and, if set, right alignment. The last field covers
  // columns 20 to 27, so "12.50" starts in column 23.
  const ReportLayout layout = {{1, 6}, {9, 10}, {20, 8, true}};
  EXPECT_EQ(LayoutRow(layout, {"100", "WIDGETS", "12.50"}).Text(), "100     WIDGETS       12.50");
  // Text wider than its field is cut at the right, even in a right-aligned field, so it cannot run
  // into the next column.
  EXPECT_EQ(LayoutRow(layout, {"1234567", "A NAME TOO LONG", "123456789"}).Text(),
            "123456  A NAME TOO 12345678");
  // Missing values leave no trailing spaces, and values beyond the layout are dropped.
  EXPECT_EQ(LayoutRow(layout, {"1"}).Text(), "1");
  EXPECT_EQ(LayoutRow(layout, {"1", "2", "3", "ignored"}).Text(), "1       2                 3");
}

TEST(ReportRows, NumbersInTheirColumnsPicture) {
  // The second column has width 0 because its picture sets the width: 11 characters, columns 9 to
  // 19. The last of them is kept for the minus sign, so decimal points line up whatever the sign.
  const ReportLayout layout = {{1, 6}, {9, 0, false, "$$#,###.##-"}, {22, 5, true}};
  EXPECT_EQ(LayoutRow(layout, {"100", 1234.5, 7}).Text(), "100      $1,234.50       7");
  EXPECT_EQ(LayoutRow(layout, {"100", -12.345, 2.5}).Text(), "100         $12.35-    2.5");
  EXPECT_EQ(LayoutRow(layout, {"100", 0, "TEXT"}).Text(), "100          $0.00    TEXT");
  // A number too big for its picture is shown whole, not cut.
  std::string big = LayoutRow(layout, {"1", 123456789.0}).Text();
  // A percent sign in the field's first column marks the overflow.
  EXPECT_EQ(big.substr(8, 1), "%");
  EXPECT_NE(big.find("123,456,789.00"), std::string::npos);
  // The nearest double to 1.005 is slightly below it, so rounding the binary value would give
  // 1.00. The expected 1.01 needs rounding by the decimal digits.
  EXPECT_EQ(PrintRow().Amount(3, "###.##", 1.005).Text(), "    1.01");
}

// 3-inch paper: an 18-line form, a page full after 6 lines. Every byte of two pages.
TEST(ReportPages, TwoPagesByteForByte) {
  TestSession t;
  Company(t.State(), "3");
  t.Keys("Enter");
  platform::Status finished;
  t.Run([&](data::Session& s) {
    ReportWriter w(s, ShortHeading());
    ASSERT_TRUE(w.Start().Go());
    // The limit is tested before a line is printed: a new page starts only if more than 6 lines
    // are already there. A page therefore holds 7, here two of heading and five items.
    EXPECT_EQ(w.PageFull(), 6);
    PrintItems(w, 10);
    finished = w.Finish();
  });
  EXPECT_TRUE(finished.ok());
  std::string want = "\x12";
  want += "STOCK REPORT       PAGE 1\n\nITEM 1\nITEM 2\nITEM 3\nITEM 4\nITEM 5\n";
  want += std::string(11, '\n');  // 7 lines, blank to 12, 6 more: 18
  want += "STOCK REPORT       PAGE 2\n\nITEM 6\nITEM 7\nITEM 8\nITEM 9\nITEM 10\n";
  // The tenth item fills page 2 exactly. No third heading follows, because a page is opened only
  // by a line that needs it.
  want += std::string(11, '\n');
  EXPECT_EQ(t.Platform().printer.Output(), want);
}

TEST(ReportPages, ElevenInchPaperGivesWhole66LinePages) {
  // Page full is 54, so a page takes 55 lines: 6 of heading and 49 items. Hence 49 items fit on
  // one page, 50 need two, and 200 need five, as four pages hold 196. With no items no page is
  // opened and the number stays 0.
  struct Case {
    int items;
    int pages;
  } cases[] = {{0, 0}, {1, 1}, {13, 1}, {49, 1}, {50, 2}, {98, 2}, {99, 3}, {200, 5}};
  for (const auto& c : cases) {
    TestSession t;
    Company(t.State());
    t.Keys("Enter");
    int lastPage = 0;
    t.Run([&](data::Session& s) {
      ReportWriter::Options o;
      o.heading = [](ReportWriter& w) {
        // Five lines, so the title below is the sixth line of the page.
        w.CompanyHeading();
        w.Line(PrintRow().At(31, "STOCK REPORT").At(70, "PAGE " + std::to_string(w.Page())));
      };
      ReportWriter w(s, o);
      ASSERT_TRUE(w.Start().Go());
      PrintItems(w, c.items);
      lastPage = w.Page();
      w.Finish().IgnoreError();
    });
    SCOPED_TRACE(std::to_string(c.items) + " items");
    std::vector<std::string> lines = t.Printed();
    ASSERT_FALSE(lines.empty());
    // The cancel of condensed print leads the first line; a report without lines has only it.
    ASSERT_EQ(lines[0].substr(0, 1), "\x12");
    lines[0].erase(0, 1);
    if (c.items == 0) lines.erase(lines.begin());
    EXPECT_EQ(lastPage, c.pages);
    ASSERT_EQ(lines.size(), static_cast<size_t>(66 * c.pages));
    // Counts the items found so far, so each page expects 49 or what remains: 99 items give 49, 49
    // and 1.
    int item = 0;
    for (int page = 0; page < c.pages; ++page) {
      const auto top = lines.begin() + 66 * page;
      EXPECT_EQ(top[0], std::string(30, ' ') + "ACME WIDGET SUPPLIES");
      EXPECT_EQ(top[5].substr(69), "PAGE " + std::to_string(page + 1));
      // 6 heading lines, then items while no more than 54 lines are on the page.
      int n = 0;
      while (n < 49 && top[6 + n].rfind("ITEM ", 0) == 0) ++n;
      EXPECT_EQ(n, std::min(49, c.items - item)) << "page " << page + 1;
      item += n;
      for (int i = 6 + n; i < 66; ++i) ASSERT_EQ(top[i], "") << "page " << page + 1;
    }
    EXPECT_EQ(item, c.items);
  }
}

TEST(ReportPages, TwentyLinesOnElevenInchPaper) {
  TestSession t;
  Company(t.State());
  t.Keys("Enter");
  t.Run([&](data::Session& s) {
    // No heading is set, so the page count is the item count alone.
    ReportWriter w(s, {});
    ASSERT_TRUE(w.Start().Go());
    PrintItems(w, 20);
    EXPECT_EQ(w.PageLines(), 20);
    w.Finish().IgnoreError();
  });
  // The control byte has no line end of its own and so sits in front of the first line.
  std::vector<std::string> want = {"\x12ITEM 1"};
  for (int i = 2; i <= 20; ++i) want.push_back("ITEM " + std::to_string(i));
  Append(want, Blanks(46));  // 40 to line 60, then 6
  EXPECT_EQ(t.Printed(), want);
}

TEST(ReportPages, ReportThresholdNewPageAndKeepTogether) {
  TestSession t;
  Company(t.State(), "3");
  t.Keys("Enter");
  t.Run([&](data::Session& s) {
    ReportWriter::Options o = ShortHeading();
    // Replaces the 6 taken from the paper. The form is still 18 lines, so shorter pages just get
    // more blank ones.
    o.pageFull = 4;
    ReportWriter w(s, o);
    ASSERT_TRUE(w.Start().Go());
    w.Line("A");  // 3 lines
    w.Line("B");  // 4
    w.Line("C");  // 5: full
    w.Line("D");  // page 2
    // Ends page 2 early, although it holds only 3 lines; the next line opens page 3.
    w.NewPage();
    w.Line("E");        // page 3: 3 lines
    w.KeepTogether(2);  // 3 + 2 fit under 4 + 1
    w.Line("F");        // 4
    w.KeepTogether(2);  // 4 + 2 do not: page 4
    w.Line("G");
    w.Line("H");
    EXPECT_EQ(w.Page(), 4);
    w.Finish().IgnoreError();
  });
  auto page = [](int n, std::vector<std::string> body) {
    std::vector<std::string> lines = {"STOCK REPORT       PAGE " + std::to_string(n), ""};
    Append(lines, body);
    Append(lines, Blanks(18 - static_cast<int>(lines.size())));
    return lines;
  };
  std::vector<std::string> want;
  Append(want, page(1, {"A", "B", "C"}));
  Append(want, page(2, {"D"}));
  Append(want, page(3, {"E", "F"}));
  Append(want, page(4, {"G", "H"}));
  want[0].insert(0, "\x12");
  EXPECT_EQ(t.Printed(), want);
}

TEST(ReportPages, PrinterQuestionOnceForTwoReports) {
  TestSession t;
  Company(t.State());
  t.Keys("Enter");
  PrintAnswer first, second;
  auto ended = t.Run([&](data::Session& s) {
    {
      ReportWriter w(s, {});
      first = w.Start();
      PrintItems(w, 3);
      w.Finish().IgnoreError();
    }
    ReportWriter w(s, {});
    // Only one Enter is queued. That the printer is ready is kept in the session, not in the
    // writer, so a second writer starts without asking.
    second = w.Start();
    PrintItems(w, 3);
    w.Finish().IgnoreError();
  });
  EXPECT_EQ(ended, TestSession::Ended::kReturned);
  EXPECT_TRUE(first.Go());
  EXPECT_TRUE(second.Go());
  const std::string& out = t.Platform().printer.Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\x12'), 1);
  EXPECT_EQ(t.Printed().size(), 132u);
  EXPECT_EQ(t.Platform().printer.Jobs(), 2);
}

TEST(ReportPages, DeclinedPrinterPrintsNothing) {
  TestSession t;
  Company(t.State());
  t.Keys("F10");
  // Starts as true so that the false can only have come from Line.
  bool printed = true;
  PrintAnswer answer;
  t.Run([&](data::Session& s) {
    ReportWriter w(s, ShortHeading());
    answer = w.Start();
    printed = w.Line("ITEM 1");
    // Finishing a report whose printer was refused is no error and prints no blank lines.
    EXPECT_TRUE(w.Finish().ok());
  });
  EXPECT_TRUE(answer.PreviousStepRequested);
  EXPECT_FALSE(printed);
  EXPECT_EQ(t.Platform().printer.Output(), "");
  EXPECT_EQ(t.Platform().printer.Jobs(), 0);
}

// Each body line tests the keyboard once; a key other than Esc or the space bar is passed over.
TEST(ReportKeys, EscStopsAtTheNextLineAndEndsThePage) {
  TestSession t;
  Company(t.State());
  // Enter answers the printer question, then x, y and z go to the first three items. Esc is read
  // at the fourth before it is printed. The four letters of "left" stay unread, as a stopped
  // writer reads no more keys.
  t.Keys(R"(Enter "xyz" Esc "left")");
  ReportWriter::Options o;
  PrintAnswer stop;
  t.Run([&](data::Session& s) {
    ReportWriter w(s, o);
    ASSERT_TRUE(w.Start().Go());
    PrintItems(w, 10);
    EXPECT_TRUE(w.Stopped());
    EXPECT_FALSE(w.Line("AFTER"));
    stop = w.StopAnswer();
    w.Finish().IgnoreError();
  });
  EXPECT_TRUE(stop.EscPressed);
  std::vector<std::string> want = {"\x12ITEM 1", "ITEM 2", "ITEM 3"};
  // Finish fills the form after a stop too, 3 + 63 = 66, so the next report starts at the top of a
  // form.
  Append(want, Blanks(63));
  EXPECT_EQ(t.Printed(), want);
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 4u);
}

TEST(ReportKeys, SpaceBarInterruptsWhereOffered) {
  // In the first case "x" goes to item 1, Space interrupts at item 2 and the next Space resumes,
  // so all five print. In the second "q" is ignored during the interruption and Esc ends it with
  // only item 1 printed.
  struct Case {
    const char* keys;
    const char* interrupted;  // the report's interrupted message; "" = no interruption
    int printed;
  } cases[] = {
      {R"(Enter "x" Space Space)", " Printing labels interrupted.  Press SPACE BAR to continue.",
       5},
      {R"(Enter "x" Space "q" Esc)", kPrintingInterruptedMessage, 1},
      {R"(Enter Space Esc)", "", 1},  // Space passed over, Esc at the second line
  };
  for (const auto& c : cases) {
    TestSession t;
    Company(t.State());
    t.Keys(c.keys);
    t.Run([&](data::Session& s) {
      ReportWriter::Options o;
      o.interruptedMessage = c.interrupted;
      ReportWriter w(s, o);
      ASSERT_TRUE(w.Start().Go());
      // Set after Start, whose question uses the same line. An interruption must put this text
      // back.
      ShowPromptLine(s, "Printing labels...Press SPACE BAR to interrupt, Esc for menu.");
      PrintItems(w, 5);
      w.Finish().IgnoreError();
    });
    std::vector<std::string> lines = t.Printed();
    // Looks for the text anywhere in the line because the control byte comes before the first
    // item.
    int items = static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](auto& l) { return l.find("ITEM ") != std::string::npos; }));
    EXPECT_EQ(items, c.printed) << c.keys;
    EXPECT_EQ(lines.size(), 66u) << c.keys;
    EXPECT_EQ(t.RowTrimmed(25), "Printing labels...Press SPACE BAR to interrupt, Esc for menu.")
        << c.keys;
  }
}

TEST(ReportKeys, InterruptedReportShowsTheMessage) {
  TestSession t;
  Company(t.State());
  t.Keys("Enter Space");
  auto ended = t.Run([&](data::Session& s) {
    ReportWriter::Options o;
    o.interruptedMessage = kPrintingInterruptedMessage;
    ReportWriter w(s, o);
    ASSERT_TRUE(w.Start().Go());
    PrintItems(w, 5);
  });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "Press SPACE BAR to continue, Esc for menu . . .");
  // The key is read before the line goes out, so an interruption at the first item leaves only the
  // control byte.
  EXPECT_EQ(t.Platform().printer.Output(), "\x12");
}

// 3-inch single sheets (18 lines, full after 6): ten items are two sheets.
TEST(ReportSheets, PauseAfterEverySheet) {
  TestSession t;
  Company(t.State(), "3", "S");
  // One key goes to each item and none to heading lines. Six are used up to item 6, which finds
  // the sheet full; Enter answers the paper prompt, four more go to items 7 to 10, and the last
  // Enter answers the pause in Finish.
  t.Keys(R"(Enter "xxxxxx" Enter "xxxx" Enter)");
  t.Run([&](data::Session& s) {
    ReportWriter w(s, ShortHeading());
    ASSERT_TRUE(w.Start().Go());
    PrintItems(w, 10);
    EXPECT_FALSE(w.Stopped());
    w.Finish().IgnoreError();
  });
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 0u);
  std::vector<std::string> lines = t.Printed();
  ASSERT_EQ(lines.size(), 36u);
  // Index 18 is the first line of the second sheet. Two heading lines put item 6 at index 20 and
  // item 8 at 22.
  EXPECT_EQ(lines[18], "STOCK REPORT       PAGE 2");
  EXPECT_EQ(lines[22], "ITEM 8");
}

TEST(ReportSheets, ChangePaperPromptAfterTheFirstSheet) {
  TestSession t;
  Company(t.State(), "3", "S");
  t.Keys(R"(Enter "xxxxxx")");
  auto ended = t.Run([&](data::Session& s) {
    ReportWriter w(s, ShortHeading());
    ASSERT_TRUE(w.Start().Go());
    PrintItems(w, 10);
  });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), " Change paper in printer.  Press C/R when ready");
  // The sheet is filled to its end before the prompt appears, so the paper can be changed at once.
  EXPECT_EQ(t.Printed().size(), 18u);
}

TEST(ReportSheets, EscOrF10AtThePaperPromptEndsTheReport) {
  struct Case {
    const char* keys;
    bool esc;
    bool previous;
  } cases[] = {{R"(Enter "xxxxxx" Esc)", true, false}, {R"(Enter "xxxxxx" F10)", false, true}};
  for (const auto& c : cases) {
    TestSession t;
    Company(t.State(), "3", "S");
    t.Keys(c.keys);
    PrintAnswer stop;
    auto ended = t.Run([&](data::Session& s) {
      ReportWriter::Options o = ShortHeading();
      o.numberedPaperPrompt = true;
      ReportWriter w(s, o);
      ASSERT_TRUE(w.Start().Go());
      PrintItems(w, 10);
      // The sheet was already ended before the prompt, so Finish finds an empty page and adds no
      // lines.
      w.Finish().IgnoreError();  // no second pause
      stop = w.StopAnswer();
    });
    EXPECT_EQ(ended, TestSession::Ended::kReturned) << c.keys;
    EXPECT_EQ(stop.EscPressed, c.esc) << c.keys;
    EXPECT_EQ(stop.PreviousStepRequested, c.previous) << c.keys;
    EXPECT_EQ(t.Printed().size(), 18u) << c.keys;
  }
}

using testing::FailingPrinter;

TEST(ReportPrinterFailure, StopsTheReportAndReportsTheFailure) {
  TempDir dir;
  platform::HeadlessPlatform headless(dir.path());
  FailingPrinter printer(4);  // the cancel byte and two lines go through
  // Put together by hand so that the failing printer stands in for the headless one; the other
  // devices are shared.
  platform::Platform p{headless.screen, headless.keyboard, printer,
                       headless.clock,  headless.files,    headless.shell};
  data::Session s(p);
  Company(s.state);
  headless.keyboard.Push(platform::Key::Of(platform::KeyCode::kEnter));
  ReportWriter w(s, {});
  ASSERT_TRUE(w.Start().Go());
  PrintItems(w, 100);
  EXPECT_TRUE(w.Stopped());
  // The failure waits on the prompt line for the operator (here: the end of the script).
  const int beeps = headless.screen.Beeps();
  // There is no Run around this call, so running out of keys arrives as the exception itself.
  EXPECT_THROW(w.Finish(), platform::ScriptEnded);
  EXPECT_EQ(headless.screen.Beeps(), beeps + 1);
  EXPECT_EQ(headless.screen.RowText(25).substr(0, 48),
            "NOT PRINTED: printer: out of paper  Press C/R   ");
  // The failure has been shown once, so this call returns without waiting for a key; another wait
  // would throw again.
  platform::Status status = w.Finish();
  EXPECT_EQ(printer.output_, "\x12ITEM 1\nITEM 2\n");
  // Stopped at the first failure rather than sending the rest of the report, or the blank
  // lines of the page, into it.
  EXPECT_EQ(printer.writes_, 4);
}

}  // namespace
}  // namespace kestrel::ui

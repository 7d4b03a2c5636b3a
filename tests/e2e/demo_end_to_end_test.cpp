// A new user's first session, end to end: the real kestrel binary in tmux at 80 x 25 on an
// empty program directory with --demo-if-empty, which writes the demonstration company. The
// user posts a receivable charge (2.1) and a cash receipt autoposted to checking (2.2), looks
// at the account with O and A and prints it (2.4), writes a check (1.1), prints it with the
// checks not yet printed (1.9) and quits. Then the data files are read with a small decoder of
// this test's own (not the product's codec) and the printed spool file is read as text.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/text.h"
#include "e2e/demo_tmux.h"
#include "support/harness.h"

namespace kestrel {
namespace {

using testing::TmuxTerminal;

// ---- an independent reader of the data files -----------------------------------------------

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One fixed-length record file; fields are read at their offsets as the layouts give them.
class RecordReader {
 public:
  RecordReader(const std::string& path, int length) : bytes_(FileBytes(path)), length_(length) {}
  int64_t Count() const { return static_cast<int64_t>(bytes_.size()) / length_; }

  std::string Text(int64_t n, int offset, int width) const {
    const size_t at = static_cast<size_t>((n - 1) * length_ + offset);
    if (n < 1 || n > Count()) return "";
    return std::string(bytes_.begin() + static_cast<long>(at),
                       bytes_.begin() + static_cast<long>(at) + width);
  }
  // The 4-byte floating point of the files: exponent last (bias 128; 0 means 0), then the sign
  // in the top bit of the byte before it, 23 stored mantissa bits, the leading 1 implied.
  double S4(int64_t n, int offset) const {
    const std::string b = Text(n, offset, 4);
    if (b.size() != 4) return 0;
    const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[i])); };
    if (byte(3) == 0) return 0;
    const uint32_t mantissa = ((byte(2) & 0x7F) << 16) | (byte(1) << 8) | byte(0);
    const double value =
        std::ldexp(static_cast<double>((1u << 23) + mantissa) / (1u << 24), int(byte(3)) - 128);
    return (byte(2) & 0x80) ? -value : value;
  }
  int64_t Whole(int64_t n, int offset) const { return std::llround(S4(n, offset)); }
  // Numbers written as decimal text; blanks read as 0.
  double Number(int64_t n, int offset, int width) const {
    const std::string t = data::Trim(Text(n, offset, width));
    return t.empty() ? 0 : std::stod(t);
  }

 private:
  Bytes bytes_;
  int length_;
};

// Field offsets, byte for byte.
struct Entry {  // ACCOUNT, 58 bytes
  static constexpr int kLength = 58;
  std::string id, kind, initials;
  int64_t header, billed, date, item, reference, hours, next, employee;
  double amount;
  static Entry Read(const RecordReader& r, int64_t n) {
    return {data::Trim(r.Text(n, 0, 6)),
            r.Text(n, 30, 1),
            data::Trim(r.Text(n, 39, 3)),
            r.Whole(n, 6),
            r.Whole(n, 22),
            r.Whole(n, 26),
            r.Whole(n, 31),
            r.Whole(n, 35),
            r.Whole(n, 42),
            r.Whole(n, 46),
            r.Whole(n, 50),
            r.Number(n, 10, 12)};
  }
};
struct Header {  // ACCTHDR, 174 bytes
  static constexpr int kLength = 174;
  int64_t first, last, balance, carried, lookup;
  static Header Read(const RecordReader& r, int64_t n) {
    return {r.Whole(n, 74), r.Whole(n, 78), std::llround(r.Number(n, 130, 12)),
            std::llround(r.Number(n, 142, 12)), r.Whole(n, 159)};
  }
};
constexpr int kLookupLength = 44;   // kind 0/1, name 1/31, split 32/2, ID 34/6, header S4 40
constexpr int kBalanceLength = 42;  // description 0/30, value 30/12
struct LedgerLine {                 // !code, 76 bytes
  static constexpr int kLength = 76;
  std::string date, check, payee, code, reference;
  double amount;
  int64_t memo, header;
  static LedgerLine Read(const RecordReader& r, int64_t n) {
    return {r.Text(n, 10, 8),
            data::Trim(r.Text(n, 18, 6)),
            data::Trim(r.Text(n, 24, 30)),
            data::Trim(r.Text(n, 54, 3)),
            data::Trim(r.Text(n, 57, 11)),
            r.Number(n, 0, 10),
            r.Whole(n, 68),
            r.Whole(n, 72)};
  }
};

// The header record of the account named `name` (the index form), or 0.
int64_t HeaderOfName(const RecordReader& lookup, const std::string& name) {
  for (int64_t n = 2; n <= lookup.Count(); ++n)
    if (data::Trim(lookup.Text(n, 1, 31)) == name) return lookup.Whole(n, 40);
  return 0;
}

int64_t Cents(double dollars) { return std::llround(dollars * 100); }

// YYYYMMDD of "MM-DD-YY".
int64_t DateKey(const std::string& d) {
  const int yy = std::stoi(d.substr(6, 2));
  return (yy > 79 ? 1900 + yy : 2000 + yy) * 10000 + std::stoi(d.substr(0, 2)) * 100 +
         std::stoi(d.substr(3, 2));
}

// The number MMDDYY of "MM-DD-YY", as entries hold their dates.
int64_t DateNumber(const std::string& d) {
  return std::stoll(d.substr(0, 2)) * 10000 + std::stoll(d.substr(3, 2)) * 100 +
         std::stoll(d.substr(6, 2));
}
std::string DateText(int64_t mmddyy) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", static_cast<int>(mmddyy / 10000),
                static_cast<int>(mmddyy / 100 % 100), static_cast<int>(mmddyy % 100));
  return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
// True when a line begins with `start` and holds `part` further on.
bool HasLine(const std::vector<std::string>& lines, const std::string& start,
             const std::string& part) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0 && line.find(part, start.size()) != std::string::npos)
      return true;
  return false;
}
// Lines that begin with a date "MM-DD-YY  ": one per entry of an account display.
int64_t DatedLines(const std::vector<std::string>& lines) {
  int64_t n = 0;
  for (const std::string& l : lines)
    if (l.size() > 10 && l[2] == '-' && l[5] == '-' && l.substr(8, 2) == "  " &&
        std::isdigit(static_cast<unsigned char>(l[0])))
      ++n;
  return n;
}

// "$1,234.56" as the account display shows an amount.
std::string Dollars(int64_t cents) {
  std::string whole = std::to_string(std::llabs(cents) / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
  const int64_t c = std::llabs(cents) % 100;
  return "$" + whole + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

// What the files say about the customer and the checking account at one moment.
struct Snapshot {
  int64_t inUse = 0;
  int64_t customer = 0, vendor = 0;
  Header header{};
  int64_t receivables = 0;
  int64_t checkingBalance = 0, checkingNextFree = 0, lastCheck = 0;

  static Snapshot Take(const std::string& home) {
    Snapshot s;
    RecordReader account(home + "/ACCOUNT.001", Entry::kLength);
    RecordReader headers(home + "/ACCTHDR.001", Header::kLength);
    RecordReader lookup(home + "/LOOKUP.001", kLookupLength);
    RecordReader totals(home + "/BALSHT.001", kBalanceLength);
    RecordReader checking(home + "/!CHECK.001", LedgerLine::kLength);
    s.inUse = std::llround(account.Number(1, 10, 12));
    s.customer = HeaderOfName(lookup, "Alder Creek Veterinary Clinic");
    s.vendor = HeaderOfName(lookup, "Port Alder Power & Light");
    s.header = Header::Read(headers, s.customer);
    s.receivables = std::llround(totals.Number(1, 30, 12));
    s.checkingBalance = std::llround(checking.Number(1, 0, 10));
    s.lastCheck = std::stoll("0" + data::Trim(checking.Text(1, 18, 6)));
    s.checkingNextFree = checking.Whole(1, 68);
    return s;
  }
};

// ---- the session ---------------------------------------------------------------------------

class EndToEndDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxTerminal::Installed()) GTEST_SKIP() << "tmux is not installed";
  }

  // Sends `keys`, then waits until row 25 shows `prompt`.
  void Step(const std::vector<std::string>& keys, const std::string& prompt) {
    ASSERT_TRUE(tmux.Step(keys, prompt));
  }
  void TypeStep(const std::string& text, const std::string& prompt) {
    ASSERT_TRUE(tmux.TypeStep(text, prompt));
  }

  // An entry display after O or A: rows 13-24 of every page until the display question is
  // asked again.
  std::vector<std::string> DisplayPages(const std::string& choice) {
    std::vector<std::string> pages;
    std::string previous = tmux.LastScreen();
    tmux.Keys({choice});
    for (int page = 0; page < 60; ++page) {
      const bool shown = tmux.WaitFor([&](const std::string& s) {
        const std::string row = TmuxTerminal::RowOf(s, 25);
        return s != previous && (row.find("Press SPACE BAR") != std::string::npos ||
                                 row.find(kDisplayQuestion) != std::string::npos);
      });
      if (!shown) break;
      // The page is read once it stands still.
      std::string screen = tmux.LastScreen();
      while (tmux.WaitFor([&](const std::string& s) { return s != screen; }, 0.3))
        screen = tmux.LastScreen();
      for (int row = 13; row <= 24; ++row) pages.push_back(TmuxTerminal::RowOf(screen, row));
      if (TmuxTerminal::RowOf(screen, 25).find(kDisplayQuestion) != std::string::npos) return pages;
      previous = screen;
      tmux.Keys({"Space"});
    }
    ADD_FAILURE() << "the display did not come back to its question\n" << tmux.LastScreen();
    return pages;
  }

  static constexpr const char* kMainMenu = "MAIN MENU";
  static constexpr const char* kDisplayQuestion = "2.4.1  Select ENTRY DISPLAY";

  testing::TempDir home;
  TmuxTerminal tmux;
};

TEST_F(EndToEndDemoTest, ANewUserPostsDisplaysPrintsAndWritesACheck) {
  const std::string command = testing::ShellQuote(KESTREL_BINARY) + " --home " +
                              testing::ShellQuote(home.path()) + " --demo-if-empty";
  ASSERT_TRUE(tmux.Start(command));
  ASSERT_TRUE(tmux.WaitForPrompt(kMainMenu, 60)) << tmux.LastScreen();
  EXPECT_NE(tmux.Row(1).find("Co/div 001-Harbor Point Office Supply"), std::string::npos)
      << tmux.LastScreen();
  const Snapshot before = Snapshot::Take(home.path());
  ASSERT_GT(before.customer, 0);
  ASSERT_GT(before.vendor, 0);

  // 2.1: a charge of item 23 at the customer's price level, the account found with the list box.
  Step({"2", "1"}, "2.1.0  Enter ACCOUNT NAME/NUMBER");
  tmux.Keys({"F6"});
  ASSERT_TRUE(tmux.WaitForText("LIST BOX")) << tmux.LastScreen();
  TypeStep("Alder Cr", "2.1.1  Enter TRANSACTION DATE");
  const std::string dateRow = tmux.Row(25);
  const size_t at = dateRow.find("C/R=");
  ASSERT_NE(at, std::string::npos) << dateRow;
  const std::string today = dateRow.substr(at + 4, 8);
  Step({"Enter"}, "2.1.2  Enter ITEM NUMBER/DESCRIPTION");
  TypeStep("23", "2.1.2");
  Step({"Enter"}, "2.1.3");
  Step({"Enter"}, "2.1.7  Enter [A-D] for Price Level");
  TypeStep("B", "2.1.7");
  Step({"Enter"}, "2.1.15  Enter EMPLOYEE NAME/NUMBER");
  Step({"Enter"}, "Are all entries CORRECT?");
  Step({"Y"}, kMainMenu);

  // 2.2: 250.00 received on account with check 4412, deposited into CHECK by autoposting.
  Step({"2", "2"}, "2.2.0  Enter ACCOUNT NAME/NUMBER");
  TypeStep("Alder Cr", "2.2.1  Enter TRANSACTION DATE");
  Step({"Enter"}, "2.2.2  Enter ITEM NUMBER/DESCRIPTION");
  TypeStep("1", "2.2.2");
  Step({"Enter"}, "2.2.3");
  Step({"Enter"}, "2.2.6  Enter CHECK NUMBER");
  TypeStep("4412", "2.2.6");
  Step({"Enter"}, "2.2.13  Enter TRANSACTION AMOUNT");
  TypeStep("250.00", "2.2.13");
  Step({"Enter"}, "2.2.15  Enter EMPLOYEE NAME/NUMBER");
  Step({"Enter"}, "2.2.4 Enter INCOME ACCOUNT code");
  TypeStep("101", "2.2.4");
  Step({"Enter"}, "Are all entries CORRECT?");
  Step({"Y"}, "2.2.16  Post transaction to General Ledger account?");
  Step({"Y"}, "2.2.17  Enter LEDGER ACCOUNT CODE to post to  F6=LB  C/R=CHECK");
  Step({"Enter"}, kMainMenu);

  // 2.4: the open entries, all entries, and the printout.
  const int64_t balance = before.header.balance + 8455 - 25000;
  Step({"2", "4"}, "Enter ACCOUNT NAME/NUMBER");
  TypeStep("Alder Cr", kDisplayQuestion);
  const std::vector<std::string> open = DisplayPages("O");
  const std::string openText = ::testing::PrintToString(open);
  EXPECT_TRUE(HasLine(open, today + "  Laser toner, black, std yield", "$84.55")) << openText;
  EXPECT_TRUE(HasLine(open, today + "  Received on account-check 4412", "$250.00cr")) << openText;
  EXPECT_TRUE(HasLine(open, "          Balance due", Dollars(balance)))
      << Dollars(balance) << openText;
  const std::vector<std::string> all = DisplayPages("A");
  const std::string allText = ::testing::PrintToString(all);
  EXPECT_TRUE(HasLine(all, today + "  Received on account-check 4412", "$250.00cr")) << allText;
  EXPECT_TRUE(HasLine(all, "          Balance due", Dollars(balance))) << allText;
  const int64_t shownByA = DatedLines(all);
  Step({"P"}, "Turn on printer");
  Step({"Enter"}, kDisplayQuestion);
  Step({"Enter"}, kMainMenu);

  // 1.1: a check to the power company from CHECK, with a memo.
  Step({"1", "1"}, "1.1.0  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=CHECK");
  Step({"Enter"}, "1.1.2  Enter TRANSACTION DATE");
  Step({"Enter"}, "1.1.3 Enter PAYEE NAME/NUMBER");
  TypeStep("Port Alder Po", "1.1.4 Enter EXPENSE ACCOUNT code  F6=LB C/R=29");
  Step({"Enter"}, "1.1.5  Enter REFERENCE ACCOUNT NAME/NUMBER");
  Step({"Enter"}, "1.1.6  Enter TRANSACTION AMOUNT");
  TypeStep("273.14", "1.1.6");
  Step({"Enter"}, "1.1.7  Enter MEMO");
  TypeStep("December bill", "1.1.7");
  Step({"Enter"}, "Are all entries CORRECT?");
  Step({"Y"}, "1.1.2  Enter TRANSACTION DATE");
  EXPECT_NE(tmux.LastScreen().find("Port Alder Power & Light"), std::string::npos);
  Step({"Escape"}, kMainMenu);

  // 1.9: the checks not yet printed, the new one last, with the answers proposed.
  const int64_t newCheck = before.lastCheck + 1;
  Step({"1", "9"}, "1.9.0  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=CHECK");
  Step({"Enter"}, "1.9.1  Enter starting CHECK NUMBER  C/R=" + std::to_string(newCheck - 5) +
                      "  F=Format checks");
  Step({"Enter"}, "1.9.2  Set up check forms in printer.  Press C/R when ready");
  Step({"Enter"}, "1.9.3  Verify check forms alignment. Press [C] when correct.");
  Step({"c"}, "1.9.4  Enter LAST CHECK NUMBER to be printed.  C/R=" + std::to_string(newCheck));
  Step({"Enter"}, kMainMenu);
  tmux.Keys({"Q"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.LastScreen();

  // ---- the files, read with the decoder above ----
  const std::string dir = home.path();
  RecordReader account(dir + "/ACCOUNT.001", Entry::kLength);
  RecordReader headers(dir + "/ACCTHDR.001", Header::kLength);
  const int64_t charge = before.inUse + 1, receipt = before.inUse + 2;
  EXPECT_EQ(std::llround(account.Number(1, 10, 12)), receipt) << "records in use";
  EXPECT_EQ(account.Count(), receipt);

  const Entry c = Entry::Read(account, charge);
  EXPECT_EQ(c.id, "10001");
  EXPECT_EQ(c.header, before.customer);
  EXPECT_EQ(Cents(c.amount), 8455);
  EXPECT_EQ(c.billed, 999999);
  EXPECT_EQ(c.date, DateNumber(today));
  EXPECT_EQ(c.kind, "1");
  EXPECT_EQ(c.item, 23);
  EXPECT_EQ(c.initials, "***");
  EXPECT_EQ(c.next, receipt) << "the charge links to the receipt";

  const Entry r = Entry::Read(account, receipt);
  EXPECT_EQ(r.header, before.customer);
  EXPECT_EQ(Cents(r.amount), -25000);
  EXPECT_EQ(r.kind, "2");
  EXPECT_EQ(r.item, 1);
  EXPECT_EQ(r.reference, 4412);
  EXPECT_EQ(r.initials, "101");
  EXPECT_EQ(r.next, 0);
  EXPECT_EQ(r.date, c.date);

  // The old last entry now leads to the charge; the header ends at the receipt, and its
  // balance is the sum of its chain.
  EXPECT_EQ(Entry::Read(account, before.header.last).next, charge);
  const Header h = Header::Read(headers, before.customer);
  EXPECT_EQ(h.last, receipt);
  EXPECT_EQ(h.balance, balance);
  int64_t chained = h.carried, steps = 0;
  for (int64_t e = h.first; e != 0 && steps < account.Count();
       e = Entry::Read(account, e).next, ++steps)
    chained += Cents(Entry::Read(account, e).amount);
  EXPECT_EQ(chained, h.balance);
  // A showed every entry of the chain, the first one first.
  EXPECT_EQ(shownByA, steps);
  const std::string firstDate = DateText(Entry::Read(account, h.first).date);
  EXPECT_EQ(all.size() > 1 ? all[1].substr(0, 10) : "", firstDate + "  ") << allText;
  RecordReader totals(dir + "/BALSHT.001", kBalanceLength);
  EXPECT_EQ(std::llround(totals.Number(1, 30, 12)), before.receivables + 8455 - 25000);

  // CHECK: the autoposted deposit and the check, in date order, and record 1 up to date.
  RecordReader checking(dir + "/!CHECK.001", LedgerLine::kLength);
  RecordReader memos(dir + "/%#CHECK.001", 30);
  const int64_t nextFree = checking.Whole(1, 68);
  EXPECT_EQ(nextFree, before.checkingNextFree + 2);
  EXPECT_EQ(std::llround(checking.Number(1, 0, 10)), before.checkingBalance + 25000 - 27314);
  EXPECT_EQ(std::stoll("0" + data::Trim(checking.Text(1, 18, 6))), before.lastCheck + 1);
  std::optional<LedgerLine> deposit, check;
  int64_t previousKey = 0;
  for (int64_t n = 2; n < nextFree; ++n) {
    const LedgerLine line = LedgerLine::Read(checking, n);
    EXPECT_GE(DateKey(line.date), previousKey) << "record " << n;
    previousKey = DateKey(line.date);
    if (line.date != today) continue;
    if (line.payee == "Deposit" && Cents(line.amount) == -25000) deposit = line;
    if (line.check == std::to_string(before.lastCheck + 1)) check = line;
  }
  ASSERT_TRUE(deposit.has_value()) << "no deposit of 250.00 dated " << today;
  EXPECT_EQ(deposit->reference, "10001-" + std::to_string(before.customer));
  EXPECT_EQ(deposit->header, before.customer);
  EXPECT_EQ(deposit->code, "");
  ASSERT_TRUE(check.has_value()) << "no check " << before.lastCheck + 1;
  EXPECT_EQ(check->payee, "Port Alder Power & Light");
  EXPECT_EQ(Cents(check->amount), 27314);
  EXPECT_EQ(check->code, "29");
  EXPECT_EQ(check->header, before.vendor);
  ASSERT_GT(check->memo, 1);
  EXPECT_EQ(data::Trim(memos.Text(check->memo, 0, 30)), "December bill");
  EXPECT_EQ(checking.Whole(1, 72), newCheck) << "the last check printed";

  // The printed account form in the spool file.
  const Bytes spoolBytes = FileBytes(dir + "/LPT1.PRN");
  const std::string spool(spoolBytes.begin(), spoolBytes.end());
  // The new check on its form, after the five the demo left to print.
  for (int64_t n = newCheck - 5; n <= newCheck; ++n)
    EXPECT_NE(spool.find(std::string(65, ' ') + std::to_string(n) + "\n"), std::string::npos) << n;
  EXPECT_NE(spool.find("\n" + std::string(7, ' ') + data::Padded("Port Alder Power & Light", 54) +
                       "*****$273.14\n"),
            std::string::npos)
      << spool;
  EXPECT_NE(spool.find("\n       EXACTLY ********$273.14********\n"), std::string::npos);
  EXPECT_NE(spool.find("\n       December bill\n"), std::string::npos);
  EXPECT_NE(spool.find("Harbor Point Office Supply"), std::string::npos) << spool;
  EXPECT_NE(spool.find("Receivable  10001-" + std::to_string(before.customer)), std::string::npos)
      << spool;
  EXPECT_NE(spool.find("Alder Creek Veterinary Clinic"), std::string::npos);
  const std::vector<std::string> printed = LinesOf(spool);
  EXPECT_TRUE(HasLine(printed, today + "  Laser toner, black, std yield", "$84.55")) << spool;
  EXPECT_TRUE(HasLine(printed, today + "  Received on account-check 4412", "$250.00cr")) << spool;
  EXPECT_TRUE(HasLine(printed, "          Balance due", Dollars(balance))) << spool;
  EXPECT_EQ(DatedLines(printed), steps) << "the printout lists every entry";
}

}  // namespace
}  // namespace kestrel

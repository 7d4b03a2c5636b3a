// The bytes the add/update dialogue leaves in ACCTHDR, LOOKUP and NMESSAG, read straight from
// the files with a decoder of this test's own (not the codec's field tables), so that a wrong
// offset, width, alignment or number form in the tables shows here even when the codec reads
// back what it wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "accounts/account_header_dialog.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using testing::TestSession;

constexpr int kHeaderLength = 174;
constexpr int kLookupLength = 44;
constexpr int kMessageLength = 30;

// One record of a file as raw bytes.
class RawRecord {
 public:
  RawRecord(const std::vector<uint8_t>& file, int length, int64_t n) {
    const size_t at = static_cast<size_t>((n - 1) * length);
    if (file.size() >= at + static_cast<size_t>(length))
      bytes_.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                    file.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  bool Present() const { return !bytes_.empty(); }

  std::string Text(int offset, int width) const {
    return std::string(bytes_.begin() + offset, bytes_.begin() + offset + width);
  }
  // The 4-byte number: exponent last (bias 128, 0 means zero), sign in the top bit of the byte
  // before it, 23 mantissa bits with the leading 1 implied.
  double S4(int offset) const {
    const uint8_t* b = bytes_.data() + offset;
    if (b[3] == 0) return 0;
    const uint32_t m = (static_cast<uint32_t>(b[2] & 0x7F) << 16) | (b[1] << 8) | b[0];
    const double value = (8388608.0 + m) / 16777216.0 * std::ldexp(1.0, b[3] - 128);
    return (b[2] & 0x80) ? -value : value;
  }
  uint8_t Byte(int offset) const { return bytes_[static_cast<size_t>(offset)]; }
  int I2(int offset) const {
    return static_cast<int16_t>(bytes_[static_cast<size_t>(offset)] |
                                (bytes_[static_cast<size_t>(offset) + 1] << 8));
  }

 private:
  std::vector<uint8_t> bytes_;
};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string Left(const std::string& text, int width) {
  return text + Blanks(width - static_cast<int>(text.size()));
}
std::string Right(const std::string& text, int width) {
  return Blanks(width - static_cast<int>(text.size())) + text;
}

class AccountRecordBytes : public ::testing::Test {
 protected:
  TestSession::Ended RunMenuFunction() {
    return t.Run([](data::Session& s) { MaintainAccountHeaderStep(s); });
  }
  RawRecord Header(int64_t n) const { return {t.FileBytes("ACCTHDR.001"), kHeaderLength, n}; }
  RawRecord Lookup(int64_t n) const { return {t.FileBytes("LOOKUP.001"), kLookupLength, n}; }
  RawRecord Message(int64_t n) const { return {t.FileBytes("NMESSAG.001"), kMessageLength, n}; }

  TestSession t;
  AccountCompany c{t};
};

// Header 1 is an employee; the index is: start, "Worker, Wanda", a free slot, the end.
TEST_F(AccountRecordBytes, AddingThenRenamingAndClearingTheThirdLine) {
  const int64_t employee = c.AddAccount("5", "Worker, Wanda", AccountCompany::NewHeader());
  ASSERT_EQ(employee, 1);
  t.Keys(R"("A" "12" Enter "John*Smith" Enter "1 Harbour Road" Enter Enter)"
         R"( "#200 Portsmouth" Enter "617-555-1234" Enter "070195" Enter "2500" Enter)"
         R"( "12" Enter "6" Enter "0" Enter "1" Enter "b" Enter "500" Enter "1050" Enter)"
         R"( "123-45-6789" Enter "y" Enter "-10" Enter "Good customer" Enter Enter)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);

  const RawRecord h = Header(2);
  ASSERT_TRUE(h.Present());
  EXPECT_FALSE(Header(3).Present());
  EXPECT_EQ(h.Text(0, 30), Left("1 Harbour Road", 30));
  EXPECT_EQ(h.Text(30, 30), Blanks(30));
  EXPECT_EQ(h.S4(60), 2);  // NMESSAG record 1 holds no line: the first line is record 2
  EXPECT_EQ(h.Text(64, 10), "6175551234");
  EXPECT_EQ(h.Byte(77), 0);  // no entries: both links 0
  EXPECT_EQ(h.Byte(81), 0);
  EXPECT_EQ(h.Text(82, 3), "***");  // a responsible employee is named
  EXPECT_EQ(h.S4(85), 1995);
  EXPECT_EQ(h.I2(89), 7);
  EXPECT_EQ(h.I2(91), 1);
  EXPECT_EQ(h.Text(93, 3), "B Y");
  EXPECT_EQ(h.Text(96, 9), Right("25", 9));
  EXPECT_EQ(h.Text(105, 9), "123456789");
  EXPECT_EQ(h.S4(114), 3);
  EXPECT_EQ(h.Text(118, 8), Right("50000", 8));
  EXPECT_EQ(h.Text(126, 4), std::string("\x00\x00\xa0\x84", 4));  // -10
  EXPECT_EQ(h.Text(130, 12), Right("0", 12));
  EXPECT_EQ(h.Text(142, 12), Right("0", 12));
  EXPECT_EQ(h.S4(154), 10.5);
  EXPECT_EQ(h.Text(158, 1), "B");
  EXPECT_EQ(h.S4(159), 2);
  EXPECT_EQ(h.Text(163, 3), Right("6", 3));
  EXPECT_EQ(h.S4(166), employee);
  EXPECT_EQ(h.Byte(173), 0);  // no regular-payment item

  // The name went in front of Wanda, who moved into the free slot and was told so.
  const std::string smith = "1" + Left("Smith, John", 31) + " 5" + Right("12", 6);
  EXPECT_EQ(Lookup(2).Text(0, 40), smith);
  EXPECT_EQ(Lookup(2).S4(40), 2);
  EXPECT_EQ(Lookup(3).Text(1, 13), "Worker, Wanda");
  EXPECT_EQ(Header(employee).S4(159), 3);

  EXPECT_EQ(Message(1).Text(0, 30), Blanks(30));
  EXPECT_EQ(Message(2).Text(0, 30), Left("#200 Portsmouth", 30));
  EXPECT_EQ(Message(3).Text(0, 30), Left("Good customer", 30));

  // Renamed to the end of the index, where no free slot is left: the end sentinel moves down,
  // the file grows and record 1 keeps the new count. The third line is cleared.
  t.Keys(R"("U" "2" Enter Enter "Mary*Young" Enter Enter Enter "0" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);

  EXPECT_EQ(Lookup(1).Text(0, 32), "#" + std::string(31, '@'));
  EXPECT_EQ(Lookup(1).S4(40), 5);
  EXPECT_EQ(Lookup(2).Text(0, 40), " " + Blanks(31) + "00" + Blanks(6));  // a free slot
  EXPECT_EQ(Lookup(2).Byte(43), 0);
  EXPECT_EQ(Lookup(4).Text(0, 40), "1" + Left("Young, Mary", 31) + " 5" + Right("12", 6));
  EXPECT_EQ(Lookup(4).S4(40), 2);
  EXPECT_EQ(Lookup(5).Text(1, 31), std::string(31, '{'));
  EXPECT_FALSE(Lookup(6).Present());

  const RawRecord after = Header(2);
  EXPECT_EQ(after.S4(159), 4);
  EXPECT_EQ(after.S4(60), 2);  // the cleared line keeps its record
  EXPECT_EQ(Message(2).Text(0, 30), Blanks(30));
  EXPECT_EQ(after.Text(0, 30), Left("1 Harbour Road", 30));
  EXPECT_EQ(after.S4(114), 3);
  EXPECT_EQ(Message(3).Text(0, 30), Left("Good customer", 30));
  EXPECT_EQ(Header(employee).S4(159), 3);
}

// A payable: the expense code as typed, right-aligned; no price level; "0" remarks take no
// record; a whole-dollar percent.
TEST_F(AccountRecordBytes, APayableWithItsExpenseCode) {
  c.State().MenuGroup = "3";
  t.Keys(R"("A" Enter "Coastal Paper" Enter Enter Enter Enter "5551212" Enter Enter Enter)"
         R"( "7" Enter "999" Enter Enter "42" Enter "1000.50" Enter Enter "n" Enter "5" Enter)"
         R"( "0" Enter Enter)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);

  const RawRecord h = Header(1);
  ASSERT_TRUE(h.Present());
  EXPECT_EQ(h.S4(60), 0);
  EXPECT_EQ(h.Text(64, 10), Right("5551212", 10));
  EXPECT_EQ(h.Text(82, 3), " 42");
  EXPECT_EQ(h.S4(85), 9999);  // no next date
  EXPECT_EQ(h.I2(89), 99);
  EXPECT_EQ(h.I2(91), 99);
  EXPECT_EQ(h.Text(93, 3), "  N");
  EXPECT_EQ(h.Text(96, 9), Right("0", 9));
  EXPECT_EQ(h.S4(114), 0);
  EXPECT_EQ(h.Text(118, 8), Right("100050", 8));
  EXPECT_EQ(h.S4(126), 5);
  EXPECT_EQ(h.Text(158, 1), "7");
  EXPECT_EQ(h.Text(163, 3), "999");
  const RawRecord lookup = Lookup(h.S4(159));
  EXPECT_EQ(lookup.Text(0, 40), "2" + Left("Coastal Paper", 31) + " 0" + Blanks(6));
  EXPECT_EQ(lookup.S4(40), 1);
}

}  // namespace
}  // namespace kestrel::accounts

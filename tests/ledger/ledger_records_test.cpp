// The ledger entry file's records: every field at its documented offset, the account record
// written without disturbing the bytes its fields leave out, and the small readers of check
// numbers and dates.
#include "ledger/ledger_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codec.h"
#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using Bytes = std::vector<uint8_t>;

// Returns the raw bytes with their padding, so a comparison also checks alignment. Offsets count
// from 0, and offset + width must not exceed the size of b, which is not checked here.
std::string Text(const Bytes& b, int offset, int width) {
  return std::string(b.begin() + offset, b.begin() + offset + width);
}

// Encodes the expected number with the codec itself, so the tests using it check where a number
// lies, not how its four bytes are formed.
Bytes S4(double v) {
  Bytes b(4);
  EXPECT_TRUE(data::EncodeS4(v, b).ok());
  return b;
}

// The widths 10, 8, 6, 30, 3, 11, 4 and 4 fill the 76 bytes exactly. Amount, check number and code
// are right-aligned, payee and reference left-aligned. The buffer starts as zero bytes, so text
// padding that was not written would differ from the expected spaces.
TEST(LedgerRecords, EntryFieldsLieAtTheirOffsets) {
  LedgerEntryRecord r;
  r.GlAmount = -100;
  r.GlDate = "12-30-99";
  r.GlCheckNumber = "1234";
  r.GlPayee = "ACME SUPPLY";
  r.GlCode = "6";
  r.GlReference = "    12-47";
  r.GlMemoRecord = 3;
  r.GlHeaderRecord = 47;
  Bytes b(76, 0);
  ASSERT_TRUE(data::EncodeRecord(r, std::span<uint8_t>(b)).ok());

  EXPECT_EQ(Text(b, 0, 10), "      -100");
  EXPECT_EQ(Text(b, 10, 8), "12-30-99");
  EXPECT_EQ(Text(b, 18, 6), "  1234");
  EXPECT_EQ(Text(b, 24, 30), "ACME SUPPLY                   ");
  EXPECT_EQ(Text(b, 54, 3), "  6");
  EXPECT_EQ(Text(b, 57, 11), "    12-47  ");
  EXPECT_EQ(Bytes(b.begin() + 68, b.begin() + 72), S4(3));
  EXPECT_EQ(Bytes(b.begin() + 72, b.begin() + 76), S4(47));

  LedgerEntryRecord back;
  data::DecodeRecord<LedgerEntryRecord>(b, &back);
  EXPECT_EQ(back, r);
}

TEST(LedgerRecords, AccountRecordKeepsTheBytesItsFieldsLeaveOut) {
  testing::LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  // An older program may have left text where record 1 has no field.
  Bytes raw = c.t.FileBytes("!CHK.001");
  // A new account file is exactly one record; the loops below rely on that to stay inside it.
  ASSERT_EQ(raw.size(), 76u);
  for (int i = 10; i < 18; ++i) raw[i] = 'x';
  for (int i = 24; i < 54; ++i) raw[i] = 'y';
  c.t.WriteFileBytes("!CHK.001", raw);

  // Opened again so that the account is read from the altered file before its record is written
  // back.
  c.Open("CHK", &account);
  account.control.GlBalance = -123456;
  account.control.GlLastCheck = "1001";
  ASSERT_TRUE(WriteLedgerControl(account).ok());

  Bytes b = c.t.FileBytes("!CHK.001");
  EXPECT_EQ(Text(b, 0, 10), "   -123456");
  EXPECT_EQ(Text(b, 10, 8), std::string(8, 'x'));
  EXPECT_EQ(Text(b, 18, 6), "  1001");
  EXPECT_EQ(Text(b, 24, 30), std::string(30, 'y'));
  // The format mark and the number at offset 68 were not changed above and must come through the
  // rewrite as they were.
  EXPECT_EQ(Text(b, 54, 3), "#  ");
  EXPECT_EQ(Bytes(b.begin() + 68, b.begin() + 72), S4(2));
}

// Empty, blank and all-zero check fields all read as 0, so 0 stands for no check number. Leading
// spaces do not count: "   101" gives 101. For dates, only the all-zero form is blank; zeros
// within a date such as 01-05-01 do not make it so.
TEST(LedgerRecords, CheckNumbersAndBlankDates) {
  struct Case {
    const char* field;
    int64_t number;
  } const kChecks[] = {{"", 0}, {"      ", 0}, {"000000", 0}, {"   101", 101}, {"  1234", 1234}};
  for (const Case& c : kChecks) EXPECT_EQ(CheckNumberOf(c.field), c.number) << c.field;

  EXPECT_TRUE(IsBlankLedgerDate(""));
  EXPECT_TRUE(IsBlankLedgerDate("        "));
  EXPECT_TRUE(IsBlankLedgerDate("00-00-00"));
  EXPECT_FALSE(IsBlankLedgerDate("01-05-01"));
  EXPECT_FALSE(IsBlankLedgerDate("12-30-99"));
}

}  // namespace
}  // namespace kestrel::ledger

// The shared record layouts: each is written with distinct values and its bytes checked at the
// documented offsets, read back unchanged, cut to its earlier shorter forms, and read from junk
// without harm. Also the Read/Write helpers and the block scan over a real file.
#include "data/records.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kestrel::data {
namespace {

using platform::Status;
using Bytes = std::vector<uint8_t>;

// The expected bytes come from EncodeS4 itself, so the layout tests show where a field sits and
// that it is stored as S4, not that the S4 encoding is right.
Bytes S4Bytes(double v) {
  Bytes b(4);
  EXPECT_TRUE(EncodeS4(v, b).ok());
  return b;
}
Bytes I2Bytes(int64_t v) {
  Bytes b(2);
  EXPECT_TRUE(EncodeI2(v, b).ok());
  return b;
}
Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Shorter lengths give the cut forms of a record. A failed encoding is reported but does not stop
// the test, so the caller may go on to compare a buffer that was not fully written.
template <class T>
Bytes Encode(const T& record, int length = T::kRecordLength) {
  Bytes out(length, 0);
  Status s = EncodeRecord(record, std::span<uint8_t>(out));
  EXPECT_TRUE(s.ok()) << s.ToString();
  return out;
}

// Fills a default-constructed record, and the callers judge the outcome by its members alone. This
// is why cut-short and junk bytes can go through the same helper as good ones.
template <class T>
T Decode(const Bytes& bytes) {
  T record;
  DecodeRecord<T>(bytes, &record);
  return record;
}

// The bytes expected at each offset, as (offset, bytes) pairs.
struct At {
  int offset;
  Bytes bytes;
};

// Looks at the listed ranges alone, so bytes between two entries go unchecked. Each entry must lie
// inside the record, since the iterators are not checked: four bytes at offset 54 need a record of
// at least 58.
void ExpectLayout(const Bytes& record, const std::vector<At>& expected) {
  for (const At& at : expected) {
    Bytes got(record.begin() + at.offset, record.begin() + at.offset + at.bytes.size());
    EXPECT_EQ(got, at.bytes) << "at offset " << at.offset;
  }
}

// Fields in offset order, each starting where the previous ended, covering the whole record.
template <class T>
void ExpectTableCoversRecord() {
  // Holds the offset at which the next field has to start. For EntryRecord, going by the offsets
  // in EntryLayout, it runs 0, 6, 10, 22 and so on up to 58.
  int next = 0;
  for (const Field<T>& f : T::Fields()) {
    EXPECT_EQ(f.offset, next) << f.name;
    // Continues from the field's own offset, not from the expected one, so a single gap or overlap
    // is reported once instead of at each field after it.
    next = f.offset + f.width;
  }
  // Catches a table that ends early or runs past the record, which the comparison of neighbours in
  // the loop cannot see.
  EXPECT_EQ(next, T::kRecordLength);
}

TEST(DataRecords, TablesCoverTheirRecordsWithoutGapsOrOverlaps) {
  ExpectTableCoversRecord<EntryRecord>();
  ExpectTableCoversRecord<HeaderRecord>();
  ExpectTableCoversRecord<LookupRecord>();
  ExpectTableCoversRecord<MessageRecord>();
  ExpectTableCoversRecord<DescriptionRecord>();
  ExpectTableCoversRecord<BalanceRecord>();
  ExpectTableCoversRecord<LedgerAccountRecord>();
  ExpectTableCoversRecord<ItemRecord>();
}

// Shared by the layout, chosen-field and file tests. The literal bytes in EntryLayout follow these
// values, so a change here has to be made there too.
EntryRecord SampleEntry() {
  EntryRecord e;
  e.EntAccountId = "ABC";
  e.EntHeaderRecord = 17;
  e.EntAmount = 12.34;
  e.EntBilledDate = 999999;
  e.EntDate = 61595;
  e.EntKind = "P";
  e.EntItemNumber = 10;
  e.EntReference = 1234;
  e.EntEmployeeInitials = "JS";
  e.EntHours = MarkedNumber::Number(150);
  e.EntNextEntry = 0;
  e.EntEmployeeRecord = -1;
  e.EntInvoiceRecord = MarkedNumber::Number(3);
  return e;
}

TEST(DataRecords, EntryLayout) {
  EntryRecord e = SampleEntry();
  Bytes b = Encode(e);
  // Two kinds of number appear here. The amount is text, right-aligned in 12 characters (seven
  // spaces and "12.34", offsets 10 to 21), while the S4 fields take four bytes each. Account id
  // and initials are padded on the left. The zero link is spelled out as four zero bytes instead
  // of going through S4Bytes.
  ExpectLayout(b, {{0, TextBytes("   ABC")},
                   {6, S4Bytes(17)},
                   {10, TextBytes("       12.34")},
                   {22, S4Bytes(999999)},
                   {26, S4Bytes(61595)},
                   {30, TextBytes("P")},
                   {31, S4Bytes(10)},
                   {35, S4Bytes(1234)},
                   {39, TextBytes(" JS")},
                   {42, S4Bytes(150)},
                   {46, Bytes{0, 0, 0, 0}},
                   {50, S4Bytes(-1)},
                   {54, S4Bytes(3)}});
  EXPECT_EQ(Decode<EntryRecord>(b), e);
  // The earlier 54- and 50-byte forms are the same record cut short.
  Bytes b54 = Encode(e, EntryRecord::kMiddleLength);
  // Cutting at 54 removes exactly the last field, EntInvoiceRecord, which starts there. The longer
  // forms only add at the end, so old offsets stay valid.
  EXPECT_EQ(b54, Bytes(b.begin(), b.begin() + 54));
  EntryRecord short54 = Decode<EntryRecord>(b54);
  // The employee field takes bytes 50 to 53, the last four of this form, so it must still be read,
  // while the invoice field beyond the end keeps its default.
  EXPECT_EQ(short54.EntEmployeeRecord, -1);
  EXPECT_EQ(short54.EntInvoiceRecord, MarkedNumber{});
  EXPECT_EQ(Encode(e, EntryRecord::kOldestLength), Bytes(b.begin(), b.begin() + 50));
}

TEST(DataRecords, ControlRecordMarkersAreTheCharactersThemselves) {
  EntryRecord control;
  // A whole amount is written without a decimal point: ten spaces and "25".
  control.EntAmount = 25;
  control.EntNextEntry = 4;
  control.EntEmployeeInitials = kInitialsMarker;
  // A marker fills the field with its character, "####" in the four bytes where an S4 number would
  // otherwise stand. Reading must therefore recognise the marker before treating the bytes as a
  // number.
  control.EntHours = MarkedNumber::Marker(kHoursMarker);
  control.EntInvoiceRecord = MarkedNumber::Marker(kInvoiceMarker);
  Bytes b = Encode(control);
  ExpectLayout(b, {{10, TextBytes("          25")},
                   {39, TextBytes("***")},
                   {42, TextBytes("####")},
                   {46, S4Bytes(4)},
                   {54, TextBytes("%%%%")}});
  EntryRecord back = Decode<EntryRecord>(b);
  EXPECT_EQ(back, control);
  EXPECT_TRUE(back.EntHours.Is(kHoursMarker));
  EXPECT_TRUE(back.EntInvoiceRecord.Is(kInvoiceMarker));
  // A field takes only its own marker.
  control.EntHours = MarkedNumber::Marker(kInvoiceMarker);
  Bytes out(EntryRecord::kRecordLength);
  EXPECT_FALSE(EncodeRecord(control, std::span<uint8_t>(out)).ok());
}

TEST(DataRecords, HeaderLayout) {
  // Members not set here keep their defaults, and these show in the bytes too: offset 94 lies
  // between the price level and the interest flag and comes out as a space, giving "B Y" at 93.
  HeaderRecord h;
  h.HdrAddress1 = "12 Main St";
  h.HdrAddress2 = "Springfield";
  h.HdrAddress3Record = 5;
  h.HdrTelephone = "5551234";
  h.HdrFirstEntry = 2;
  h.HdrLastEntry = 9;
  h.HdrLedgerCode = "***";
  h.HdrNextYear = 1995;
  h.HdrNextMonth = 7;
  h.HdrNextDay = 31;
  h.HdrPriceLevel = "B";
  h.HdrChargeInterest = "Y";
  h.HdrRegularAmount = 150.25;
  h.HdrTaxpayerId = "123456789";
  h.HdrRemarksRecord = 6;
  h.HdrCreditLimit = 500000;
  h.HdrRatePercent = -10;
  h.HdrBalance = -123456;
  h.HdrCarriedBalance = 9900;
  h.HdrUnbilledTime = 37.5;
  h.HdrInterval = "C";
  h.HdrLookupRecord = 12;
  h.HdrPaymentsLeft = 500;
  h.HdrEmployeeRecord = 3;
  h.HdrRegularItem = 9;
  Bytes b = Encode(h);
  // Numbers take three forms in this record: S4 (the year), I2 (month and day, two bytes each) and
  // right-aligned text (the balance, five spaces and "-123456" in 12 characters). Changing a
  // field's form moves the offsets of those after it unless the width stays the same.
  ExpectLayout(b, {{0, TextBytes("12 Main St" + std::string(20, ' '))},
                   {30, TextBytes("Springfield" + std::string(19, ' '))},
                   {60, S4Bytes(5)},
                   {64, TextBytes("   5551234")},
                   {74, S4Bytes(2)},
                   {78, S4Bytes(9)},
                   {82, TextBytes("***")},
                   {85, S4Bytes(1995)},
                   {89, I2Bytes(7)},
                   {91, I2Bytes(31)},
                   {93, TextBytes("B Y")},
                   {96, TextBytes("   150.25")},
                   {105, TextBytes("123456789")},
                   {114, S4Bytes(6)},
                   {118, TextBytes("  500000")},
                   {126, S4Bytes(-10)},
                   {130, TextBytes("     -123456")},
                   {142, TextBytes("        9900")},
                   {154, S4Bytes(37.5)},
                   {158, TextBytes("C")},
                   {159, S4Bytes(12)},
                   {163, TextBytes("500")},
                   {166, S4Bytes(3)},
                   {170, S4Bytes(9)}});
  // Holds because padding is removed on reading and because 37.5 survives S4 without rounding.
  EXPECT_EQ(Decode<HeaderRecord>(b), h);
  // The 166-byte form ends after HdrPaymentsLeft (163 to 165) and lacks the employee and regular
  // item. The 170-byte form lacks just the item.
  EXPECT_EQ(Encode(h, HeaderRecord::kOldestLength), Bytes(b.begin(), b.begin() + 166));
  EXPECT_EQ(Encode(h, HeaderRecord::kMiddleLength), Bytes(b.begin(), b.begin() + 170));
}

TEST(DataRecords, LookupLayoutAndNewIndexSentinels) {
  // The values are given in member order, which here is also the order of the offsets. The third
  // is right-aligned in two characters, so "6" is stored as " 6".
  LookupRecord l{"2", "SMITH JOHN", "6", "SMI001", 44};
  ExpectLayout(Encode(l), {{0, TextBytes("2")},
                           {1, TextBytes("SMITH JOHN" + std::string(21, ' '))},
                           {32, TextBytes(" 6")},
                           {34, TextBytes("SMI001")},
                           {40, S4Bytes(44)}});
  // A new index starts with four fixed records. In ASCII '@' (64) comes just before 'A' and '{'
  // (123) just after 'z', so the first and fourth names enclose any name that begins with a
  // letter. Records 2 and 3 are identical blank slots.
  Bytes start = Encode(NewLookupRecord(1));
  ExpectLayout(start, {{0, TextBytes("#" + std::string(31, '@'))}, {40, Bytes{0, 0, 0, 0}}});
  Bytes slot = Encode(NewLookupRecord(2));
  ExpectLayout(slot, {{0, TextBytes(std::string(40, ' '))}, {40, Bytes{0, 0, 0, 0}}});
  EXPECT_EQ(Encode(NewLookupRecord(3)), slot);
  Bytes end = Encode(NewLookupRecord(4));
  ExpectLayout(end, {{0, TextBytes(" " + std::string(31, '{'))}});
  // Pins the fill character by its number, so that the check does not rest on a character literal
  // alone.
  EXPECT_EQ(start[1], 64);
}

TEST(DataRecords, TextLinesAndBalanceLines) {
  ExpectLayout(Encode(MessageRecord{"Suite 100"}),
               {{0, TextBytes("Suite 100" + std::string(21, ' '))}});
  ExpectLayout(Encode(DescriptionRecord{"Repair of roof", "1"}),
               {{0, TextBytes("Repair of roof" + std::string(16, ' '))}, {30, TextBytes("1")}});

  BalanceRecord receivables;
  // The total is kept in cents as text: -1500.75 becomes -150075, right-aligned in the 12
  // characters from offset 30.
  ASSERT_TRUE(SetBalanceCents(&receivables, -150075).ok());
  Bytes b = Encode(receivables);
  ExpectLayout(b, {{0, TextBytes(std::string(30, ' '))}, {30, TextBytes("     -150075")}});
  EXPECT_EQ(BalanceCents(Decode<BalanceRecord>(b)), -150075);
  EXPECT_EQ(BalanceCents(BalanceRecord{}), 0);  // a new file's blank total
  // The same 12 characters hold a code instead of a total here, also right-aligned: eight spaces
  // and "CHK1".
  BalanceRecord ledger{"First National checking", "CHK1"};
  ExpectLayout(Encode(ledger), {{30, TextBytes("        CHK1")}});

  DescriptionRecord count;
  // The count has no field of its own. It takes the first three characters of the description
  // text, so 57 becomes " 57", and the 28 bytes after it stay blank.
  ASSERT_TRUE(SetDescriptionCount(&count, 57).ok());
  Bytes c = Encode(count);
  ExpectLayout(c, {{0, TextBytes(" 57" + std::string(28, ' '))}});
  EXPECT_EQ(DescriptionCountOf(Decode<DescriptionRecord>(c)), 57);
}

TEST(DataRecords, LedgerAccountLayout) {
  // 1200.5 is a value S4 holds exactly, which the equality after decoding depends on. A price such
  // as 0.1 would come back slightly different.
  LedgerAccountRecord r{"Advertising", 1200.5, 0};
  Bytes b = Encode(r);
  ExpectLayout(b, {{0, TextBytes("Advertising" + std::string(19, ' '))},
                   {30, S4Bytes(1200.5)},
                   {34, Bytes{0, 0, 0, 0}}});
  EXPECT_EQ(Decode<LedgerAccountRecord>(b), r);
}

TEST(DataRecords, ItemLayoutInBothForms) {
  // Each number differs from the others, so two fields swapped in the table would show up at their
  // offsets. The prices and costs are multiples of a quarter, which S4 stores exactly.
  ItemRecord item;
  item.ItemDescription = "Widget";
  item.ItemPriceA = 1.5;
  item.ItemPriceB = 2.5;
  item.ItemPriceC = 3.5;
  item.ItemPriceD = 4.5;
  item.ItemRemarksRecord = 7;
  item.ItemUnitsNewest = 10;
  item.ItemUnitsIntermediate = 20;
  item.ItemUnitsOldest = 30;
  item.ItemCostNewest = 0.75;
  item.ItemCostIntermediate = 0.5;
  item.ItemCostOldest = 0.25;
  item.ItemVendorNewest = 4;
  item.ItemVendorIntermediate = 5;
  item.ItemVendorOldest = 6;
  item.ItemReorderLevel = MarkedNumber::Marker(kNoReorderMarker);
  item.ItemUnitsOnOrder = 12;
  item.ItemVolumeYear = "95";
  item.ItemVolumeThisYear = 100;
  item.ItemVolumeLastYear = 80;
  Bytes pr1 = Encode(item);
  ExpectLayout(pr1, {{0, TextBytes("Widget" + std::string(24, ' '))},
                     {30, S4Bytes(1.5)},
                     {34, S4Bytes(2.5)},
                     {38, S4Bytes(3.5)},
                     {42, S4Bytes(4.5)},
                     {46, S4Bytes(7)},
                     {50, S4Bytes(10)},
                     {54, S4Bytes(20)},
                     {58, S4Bytes(30)},
                     {62, S4Bytes(0.75)},
                     {66, S4Bytes(0.5)},
                     {70, S4Bytes(0.25)},
                     {74, S4Bytes(4)},
                     {78, S4Bytes(5)},
                     {82, S4Bytes(6)},
                     {86, TextBytes("FFFF")},
                     {90, S4Bytes(12)},
                     {94, TextBytes("95")},
                     {96, S4Bytes(100)},
                     {100, S4Bytes(80)}});
  EXPECT_EQ(Decode<ItemRecord>(pr1), item);
  EXPECT_TRUE(Decode<ItemRecord>(pr1).ItemReorderLevel.Is(kNoReorderMarker));

  // PR2 is the first 50 bytes; read back it has no inventory data.
  Bytes pr2 = Encode(item, ItemRecord::kShortLength);
  // The short form is 30 characters of description, four prices of four bytes and the remarks
  // link: 30 + 16 + 4 = 50.
  EXPECT_EQ(pr2, Bytes(pr1.begin(), pr1.begin() + 50));
  ItemRecord fromPr2 = Decode<ItemRecord>(pr2);
  EXPECT_EQ(fromPr2.ItemRemarksRecord, 7);
  EXPECT_EQ(fromPr2.ItemUnitsNewest, 0);
  // A missing reorder level must read as a plain number. If it read as the marker, a short record
  // would claim a setting it never stored.
  EXPECT_FALSE(fromPr2.ItemReorderLevel.IsMarker());

  item.ItemReorderLevel = MarkedNumber::Number(15);
  EXPECT_EQ(Decode<ItemRecord>(Encode(item)).ItemReorderLevel.value, 15);
}

TEST(DataRecords, ValuesAFieldCannotHoldAreErrorsNamingTheField) {
  // The text in what is also searched for in the error message, so it must be spelled as the field
  // is named in the record's table.
  struct Case {
    const char* what;
    HeaderRecord record;
  };
  std::vector<Case> cases;
  HeaderRecord h;
  h.HdrPaymentsLeft = 1000;  // " 100" or "100" would be another number
  cases.push_back({"HdrPaymentsLeft", h});
  // Starting again from an empty record leaves one bad value in each case, so the error can name
  // no other field.
  h = {};
  h.HdrFirstEntry = 16777217;  // S4 would round it to another record
  cases.push_back({"HdrFirstEntry", h});
  h = {};
  h.HdrLastEntry = std::numeric_limits<int64_t>::max();
  cases.push_back({"HdrLastEntry", h});
  h = {};
  // Above 32767, the top of a signed two-byte integer, although the bits would fit into two bytes.
  h.HdrNextMonth = 40000;
  cases.push_back({"HdrNextMonth", h});
  h = {};
  // Fourteen digits for a text field of 12 characters.
  h.HdrBalance = 12345678901234;
  cases.push_back({"HdrBalance", h});
  for (const Case& c : cases) {
    Bytes out(HeaderRecord::kRecordLength);
    Status s = EncodeRecord(c.record, std::span<uint8_t>(out));
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.message().find(c.what), std::string::npos) << s.message();
  }
}

TEST(DataRecords, JunkAndBlankRecordsReadWithoutHarm) {
  // The fixed seed gives the same junk on each run, so a failure can be reproduced.
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    Bytes junk(HeaderRecord::kRecordLength);
    for (uint8_t& b : junk) b = static_cast<uint8_t>(random());
    HeaderRecord h = Decode<HeaderRecord>(junk);
    // The entry and item readings use the first 58 and 104 bytes of the same junk, which are the
    // full lengths of those records.
    EntryRecord e = Decode<EntryRecord>(Bytes(junk.begin(), junk.begin() + 58));
    ItemRecord i = Decode<ItemRecord>(Bytes(junk.begin(), junk.begin() + 104));
    // Junk in an S4 field can stand for a number far beyond int64_t. The test requires the link to
    // stay within 2^53, up to which a double holds each whole number exactly.
    EXPECT_LE(std::llabs(h.HdrFirstEntry), int64_t{1} << 53);
    EXPECT_LE(std::llabs(e.EntNextEntry), int64_t{1} << 53);
    // What was read from junk writes back (or is refused) and then reads the same.
    Bytes again(HeaderRecord::kRecordLength);
    // Compares the decoded values and not the bytes, since reading may drop padding or odd
    // characters. Refusal is accepted because a value read from junk may not fit its field when
    // written.
    if (EncodeRecord(h, std::span<uint8_t>(again)).ok()) {
      EXPECT_EQ(Decode<HeaderRecord>(again), h);
    }
    Bytes itemAgain(ItemRecord::kRecordLength);
    if (EncodeRecord(i, std::span<uint8_t>(itemAgain)).ok()) {
      EXPECT_EQ(Decode<ItemRecord>(itemAgain), i);
    }
  }
  // Blank bytes (a gap in a file) read as empty text and zero numbers.
  EntryRecord blank = Decode<EntryRecord>(Bytes(58, ' '));
  EXPECT_EQ(blank.EntAccountId, "");
  EXPECT_EQ(blank.EntAmount, 0);
  // Four spaces are not the four zero bytes of a stored zero, yet a link read from a gap must
  // still be 0.
  EXPECT_EQ(blank.EntNextEntry, 0);
  EXPECT_EQ(blank.EntHeaderRecord, 0);
}

// Reading chosen fields gives exactly what the whole record's decoding gives for those fields
// and leaves every other member alone, on real, control, cut-short and junk records alike.
TEST(DataRecords, ChosenFieldsReadAsTheWholeRecordDoes) {
  // Unusual values in the members the two selections cover, so that a member written outside the
  // selection in use, or merely reset to its default, differs from what was there.
  EntryRecord untouched;
  untouched.EntAccountId = "ZZZ";
  untouched.EntKind = "Q";
  untouched.EntAmount = -7.5;
  untouched.EntBilledDate = 11111;
  untouched.EntDate = 22222;
  untouched.EntHours = MarkedNumber::Number(9);
  untouched.EntNextEntry = 99;
  untouched.EntEmployeeRecord = 33;
  untouched.EntInvoiceRecord = MarkedNumber::Number(44);

  EntryRecord fraction = SampleEntry();
  fraction.EntAmount = -0.05;
  // 0.1 has no exact S4 form. That does no harm here, because results are compared with the whole
  // record's decoding and not with this value.
  fraction.EntHours = MarkedNumber::Number(0.1);
  EntryRecord control;
  control.EntAmount = 25;
  control.EntHours = MarkedNumber::Marker(kHoursMarker);
  control.EntInvoiceRecord = MarkedNumber::Marker(kInvoiceMarker);
  // The order gives meaning to the number in the trace: 0 sample, 1 fraction, 2 control, 3 cut to
  // 50 bytes, 4 blank, and junk from 5 on.
  std::vector<Bytes> records = {Encode(SampleEntry()), Encode(fraction), Encode(control),
                                Encode(SampleEntry(), EntryRecord::kOldestLength), Bytes(58, ' ')};
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    Bytes junk(58);
    for (uint8_t& b : junk) b = static_cast<uint8_t>(random());
    records.push_back(junk);
  }

  // Built once and used on all the records. The two selections share no field, so each serves as a
  // check that the other's members are left alone.
  const FieldSelection<EntryRecord> amounts(&EntryRecord::EntAmount, &EntryRecord::EntBilledDate,
                                            &EntryRecord::EntDate, &EntryRecord::EntNextEntry,
                                            &EntryRecord::EntEmployeeRecord);
  // Text read in place too: the left- (EntKind) and right-aligned (EntAccountId) forms.
  const FieldSelection<EntryRecord> marked(&EntryRecord::EntAccountId, &EntryRecord::EntKind,
                                           &EntryRecord::EntHours, &EntryRecord::EntInvoiceRecord);
  ASSERT_TRUE(amounts.ok() && marked.ok());
  EXPECT_TRUE(amounts.Includes(&EntryRecord::EntNextEntry));
  EXPECT_FALSE(marked.Includes(&EntryRecord::EntNextEntry));

  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const Bytes& bytes = records[i];
    const EntryRecord whole = Decode<EntryRecord>(bytes);

    // The expected record is the untouched one with just the selected members taken from the full
    // decoding, so one comparison checks both the values read and the members left alone.
    EntryRecord want = untouched;
    want.EntAmount = whole.EntAmount;
    want.EntBilledDate = whole.EntBilledDate;
    want.EntDate = whole.EntDate;
    want.EntNextEntry = whole.EntNextEntry;
    want.EntEmployeeRecord = whole.EntEmployeeRecord;
    EntryRecord got = untouched;
    amounts.Decode(bytes, &got);
    EXPECT_EQ(got, want);
    // Reset first, or the result of the selection above would hide a field that DecodeFields
    // failed to set.
    got = untouched;
    ASSERT_TRUE(DecodeFields(bytes, &got, &EntryRecord::EntAmount, &EntryRecord::EntBilledDate,
                             &EntryRecord::EntDate, &EntryRecord::EntNextEntry,
                             &EntryRecord::EntEmployeeRecord)
                    .ok());
    EXPECT_EQ(got, want);

    want = untouched;
    want.EntAccountId = whole.EntAccountId;
    want.EntKind = whole.EntKind;
    want.EntHours = whole.EntHours;
    want.EntInvoiceRecord = whole.EntInvoiceRecord;
    got = untouched;
    marked.Decode(bytes, &got);
    EXPECT_EQ(got, want);
  }
}

class DataRecordFileTest : public ::testing::Test {
 protected:
  // The caller owns the file returned. Files held in a test's local variables are closed before
  // session_ goes, since the fixture outlives the test body.
  std::unique_ptr<platform::RecordFile> Open(const std::string& name, int length) {
    std::unique_ptr<platform::RecordFile> file;
    Status s = session_.Session().platform.files.OpenRecordFile(name, length, &file);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return file;
  }
  testing::TestSession session_;
};

TEST_F(DataRecordFileTest, WriteAndReadRecords) {
  auto file = Open("ACCOUNT.001", EntryRecord::kRecordLength);
  EntryRecord e = SampleEntry();
  // Writing record 3 first leaves records 1 and 2 as a gap, so the count is 3 and the size 3 * 58
  // = 174 bytes.
  ASSERT_TRUE(WriteRecord(*file, 3, e).ok());
  EXPECT_EQ(file->RecordCount(), 3);
  EntryRecord back;
  ASSERT_TRUE(ReadRecord(*file, 3, &back).ok());
  EXPECT_EQ(back, e);
  EXPECT_EQ(session_.FileBytes("ACCOUNT.001").size(), 3u * 58);

  Status past = ReadRecord(*file, 9, &back);
  EXPECT_TRUE(past.IsNotFound());
  // A read past the end does more than fail: it replaces what back held with the reading of a
  // blank record, so no values of the earlier record remain.
  EXPECT_EQ(back, Decode<EntryRecord>(Bytes(58, ' ')));

  // A record that cannot be encoded leaves the file as it was.
  e.EntNextEntry = 16777217;
  std::vector<uint8_t> before = session_.FileBytes("ACCOUNT.001");
  // Record 2 lies inside the file and record 4 just past its end, so a refused record may neither
  // overwrite nor lengthen it.
  EXPECT_FALSE(WriteRecord(*file, 2, e).ok());
  EXPECT_FALSE(WriteRecord(*file, 4, e).ok());
  EXPECT_EQ(session_.FileBytes("ACCOUNT.001"), before);

  // A layout longer than the file's records cannot be read through it.
  LookupRecord lookup;
  auto small = Open("LOOKUP.001", 30);
  // The layout needs 44 bytes and the file was opened with records of 30.
  EXPECT_FALSE(ReadRecord(*small, 1, &lookup).ok());
}

TEST_F(DataRecordFileTest, ScanReadsEveryRecordInBlocks) {
  auto file = Open("LOOKUP.001", LookupRecord::kRecordLength);
  // More records than one block holds, so the scan crosses block boundaries.
  const int64_t count = RecordScan::kBlockBytes / LookupRecord::kRecordLength * 2 + 17;
  for (int64_t n = 1; n <= count; ++n) {
    // Both the name and the number carry n, so a record taken from the wrong place in a block is
    // noticed.
    ASSERT_TRUE(WriteRecord(*file, n, LookupRecord{"1", "N" + std::to_string(n), "", "", n}).ok());
  }
  int64_t expected = 1;
  // An end of 0 means up to the last record, as the final count confirms.
  Status s = ScanRecords<LookupRecord>(*file, 1, 0, [&](int64_t n, const LookupRecord& r) {
    EXPECT_EQ(n, expected);
    EXPECT_EQ(r.LkpHeaderRecord, n);
    EXPECT_EQ(r.LkpName, "N" + std::to_string(n));
    ++expected;
    return true;
  });
  ASSERT_TRUE(s.ok());
  // One more than the last record visited. A scan that stopped early without an error would be
  // caught here and not in the visitor.
  EXPECT_EQ(expected, count + 1);

  // A range, stopped early by the visitor.
  std::vector<int64_t> seen;
  // The number is stored before the test, so 7 is still seen although it ends the scan. Stopping
  // this way counts as success, and 8 and 9 are not visited.
  ASSERT_TRUE(ScanRecords<LookupRecord>(*file, 5, 9, [&](int64_t n, const LookupRecord&) {
                seen.push_back(n);
                return n < 7;
              }).ok());
  EXPECT_EQ(seen, (std::vector<int64_t>{5, 6, 7}));

  // A write ahead of the scan is seen after Refresh.
  RecordScan scan(*file, 1, 3);
  ASSERT_TRUE(scan.Next());
  ASSERT_TRUE(WriteRecord(*file, 2, LookupRecord{"5", "CHANGED", "", "", 2}).ok());
  // Records are read a block at a time, so record 2 may have been loaded along with record 1
  // before it was changed. Refresh has to come after the write and before the next step.
  scan.Refresh();
  ASSERT_TRUE(scan.Next());
  EXPECT_EQ(Decode<LookupRecord>(Bytes(scan.Bytes().begin(), scan.Bytes().end())).LkpName,
            "CHANGED");
}

}  // namespace
}  // namespace kestrel::data

// Opening the company file set: creation of missing files and first records, the record counts,
// the item file chosen by the profile, the company code check, the wait for a file another
// workstation holds, and a missing data directory.
#include "data/company_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/conversion.h"
#include "data/records.h"
#include "support/harness.h"

namespace kestrel::data {
namespace {

using platform::Status;
using Bytes = std::vector<uint8_t>;

std::string Text(const Bytes& b, size_t offset, size_t length) {
  return std::string(b.begin() + offset, b.begin() + offset + length);
}

// Counts are taken after a successful open, since they are read from the files on their channels;
// a failed open is returned as it is.
Status OpenAndCount(Session& session) {
  Status s = OpenCompanyFiles(session);
  if (!s.ok()) return s;
  return ComputeFileCounts(session);
}

// With no files present, opening must create the set and write the first records that other code
// relies on. ACCOUNT gets a control record with three markers, LOOKUP four records and BALSHT two,
// while the other files start empty.
TEST(DataCompanyFiles, EmptyDirectoryGetsItsFirstRecords) {
  testing::TestSession t;
  ASSERT_TRUE(OpenAndCount(t.Session()).ok());

  Bytes account = t.FileBytes("ACCOUNT.001");
  ASSERT_EQ(account.size(), 58u);
  EXPECT_EQ(Text(account, 39, 3), "***");
  EXPECT_EQ(Text(account, 42, 4), "####");
  EXPECT_EQ(Text(account, 54, 4), "%%%%");
  // Every other byte of the control record stays blank.
  for (size_t i = 0; i < account.size(); ++i) {
    // The markers take bytes 39-41, 42-45 and 54-57; what is left to check is 0-38 and 46-53.
    if (i < 39 || (i >= 46 && i < 54)) {
      EXPECT_EQ(account[i], ' ') << i;
    }
  }

  Bytes lookup = t.FileBytes("LOOKUP.001");
  ASSERT_EQ(lookup.size(), 4u * 44);
  // Records are 44 bytes, so record 2 starts at 44 and record 4 at 132. The first is filled with @
  // and the last with {, characters that lie before and after the letters in ASCII.
  EXPECT_EQ(Text(lookup, 0, 32), "#" + std::string(31, '@'));
  EXPECT_EQ(Text(lookup, 44, 40), std::string(40, ' '));
  EXPECT_EQ(Text(lookup, 132 + 1, 31), std::string(31, '{'));

  // Two blank records of 42 bytes each.
  EXPECT_EQ(t.FileBytes("BALSHT.001"), Bytes(84, ' '));
  EXPECT_TRUE(t.FileBytes("NMESSAG.001").empty());
  EXPECT_TRUE(t.FileBytes("ADEMESS.001").empty());
  EXPECT_TRUE(t.FileBytes("ACCTHDR.001").empty());
  EXPECT_TRUE(t.FileBytes("EXPACC2.001").empty());

  const RecordCounts& c = t.State().counts;
  EXPECT_EQ(c.LookupCount, 4);
  EXPECT_EQ(c.BalanceLineCount, 2);
  // This count and the next are 1 although their files are empty, so they are not plain file
  // lengths divided by the record length.
  EXPECT_EQ(c.MessageCount, 1);
  EXPECT_EQ(c.DescriptionCount, 1);
  EXPECT_EQ(c.AccountHeaderCount, 0);
  EXPECT_EQ(c.LedgerAccountCount, 0);
  EXPECT_EQ(c.ItemCount, 0);
  // The control record counts as an entry in use, so the count starts at 1.
  EXPECT_EQ(c.EntryCountInUse, 1);

  // The set is open on its channels; no item file before element 17 is answered.
  for (int channel : {kAccountChannel, kHeaderChannel, kLookupChannel, kMessageChannel,
                      kDescriptionChannel, kBalanceChannel, kLedgerChartChannel}) {
    EXPECT_NE(t.Session().File(channel), nullptr) << channel;
  }
  EXPECT_EQ(t.Session().File(kAccountChannel)->RecordLength(), 58);
  EXPECT_EQ(t.Session().File(kHeaderChannel)->RecordLength(), 174);
  EXPECT_EQ(t.Session().File(kItemChannel), nullptr);
  // A new data set is not an upgrade.
  EXPECT_EQ(t.RowTrimmed(25), "");
  EXPECT_FALSE(t.Session().platform.files.Exists("UPGRADE.001"));

  // Opening again changes nothing.
  ASSERT_TRUE(OpenAndCount(t.Session()).ok());
  // The first records must be written when they are missing, not on each open; otherwise a second
  // start would overwrite data.
  EXPECT_EQ(t.FileBytes("ACCOUNT.001"), account);
  EXPECT_EQ(t.FileBytes("LOOKUP.001"), lookup);
  EXPECT_EQ(t.FileBytes("BALSHT.001").size(), 84u);
}

TEST(DataCompanyFiles, FirstRecordsCutShortAreCompleted) {
  // A start that stopped after writing only the first LOOKUP and BALSHT records.
  testing::TestSession t;
  Bytes start(44);
  ASSERT_TRUE(EncodeRecord(NewLookupRecord(1), std::span<uint8_t>(start)).ok());
  // The file ends up 64 bytes long: one whole record of 44 and 20 bytes of a second. The torn part
  // must be replaced by a proper record, not counted or kept.
  start.resize(44 + 20, 'x');  // and a torn second record
  t.WriteFileBytes("LOOKUP.001", start);
  t.WriteFileBytes("BALSHT.001", Bytes(42, ' '));
  ASSERT_TRUE(OpenAndCount(t.Session()).ok());
  Bytes lookup = t.FileBytes("LOOKUP.001");
  ASSERT_EQ(lookup.size(), 4u * 44);
  EXPECT_EQ(Text(lookup, 0, 32), "#" + std::string(31, '@'));
  EXPECT_EQ(Text(lookup, 44, 40), std::string(40, ' '));
  EXPECT_EQ(Text(lookup, 133, 31), std::string(31, '{'));
  EXPECT_EQ(t.FileBytes("BALSHT.001"), Bytes(84, ' '));
  EXPECT_EQ(t.State().counts.LookupCount, 4);
  EXPECT_EQ(t.State().counts.BalanceLineCount, 2);
}

TEST(DataCompanyFiles, ItemFileFollowsInventoryControl) {
  struct Case {
    const char* element17;
    const char* file;
    int length;
  } cases[] = {{"Y", "PR1.001", 104}, {"N", "PR2.001", 50}};
  for (const Case& c : cases) {
    testing::TestSession t;
    // Element 17 has to be set before the open, because it decides both which item file is used
    // and its record length.
    t.State().profile[17] = c.element17;
    ASSERT_TRUE(OpenAndCount(t.Session()).ok());
    ASSERT_NE(t.Session().File(kItemChannel), nullptr);
    EXPECT_EQ(t.Session().File(kItemChannel)->RecordLength(), c.length);
    EXPECT_TRUE(t.Session().platform.files.Exists(c.file));
  }
}

TEST(DataCompanyFiles, CountsAreWholeRecordsAndTheControlRecordsCount) {
  testing::TestSession t;
  // 448 bytes hold two whole records of 174; the last 100 bytes do not count.
  t.WriteFileBytes("ACCTHDR.001", Bytes(2 * 174 + 100, ' '));  // a partial last record
  t.WriteFileBytes("NMESSAG.001", Bytes(3 * 30, ' '));
  // 36 bytes are one record of 31 and a remainder of 5.
  t.WriteFileBytes("ADEMESS.001", Bytes(31 + 5, ' '));
  t.WriteFileBytes("EXPACC2.001", Bytes(104 * 38, ' '));
  struct Case {
    double recordsInUse;  // EntAmount of ACCOUNT record 1
    int64_t expected;
  } cases[] = {{5, 5}, {0, 1}, {-3, 1}, {9, 6}};  // the file holds 6 records
  // The stored count is kept between 1 and the number of records in the file: 0 and -3 become 1, 5
  // stays, and 9 becomes 6.
  for (const Case& c : cases) {
    EntryRecord control;
    control.EntAmount = c.recordsInUse;
    // All three markers are set so that the file is taken as the current layout; a missing marker
    // would start an upgrade instead.
    control.EntEmployeeInitials = kInitialsMarker;
    control.EntHours = MarkedNumber::Marker(kHoursMarker);
    control.EntInvoiceRecord = MarkedNumber::Marker(kInvoiceMarker);
    Bytes account(6 * 58, ' ');
    ASSERT_TRUE(EncodeRecord(control, std::span<uint8_t>(account.data(), 58)).ok());
    t.WriteFileBytes("ACCOUNT.001", account);
    // Closes the set from the previous round so that the rewritten ACCOUNT file is opened afresh.
    t.Session().CloseAll();
    ASSERT_TRUE(OpenAndCount(t.Session()).ok());
    EXPECT_EQ(t.State().counts.EntryCountInUse, c.expected) << c.recordsInUse;
  }
  const RecordCounts& counts = t.State().counts;
  EXPECT_EQ(counts.AccountHeaderCount, 2);
  EXPECT_EQ(counts.MessageCount, 3);
  EXPECT_EQ(counts.DescriptionCount, 1);
  EXPECT_EQ(counts.LedgerAccountCount, 104);
  // The partial header record is left where it is.
  EXPECT_EQ(t.FileBytes("ACCTHDR.001").size(), 2u * 174 + 100);
}

// A code is one to three ASCII letters or digits. It becomes part of file names, so dots,
// separators, wildcards, blanks and bytes above 127 are refused. A suffix is a dot followed by
// such a code; the dot alone is not enough.
TEST(DataCompanyFiles, OnlyLettersAndDigitsMakeACompanyCode) {
  struct Case {
    const char* code;
    bool valid;
  } cases[] = {{"001", true},   {"AB", true},   {"a1", true},    {"Z", true},    {"", false},
               {"ABCD", false}, {"../", false}, {"..", false},   {"A:B", false}, {"A B", false},
               {"\\", false},   {"A.", false},  {"\x8e", false}, {"*", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidCompanyCode(c.code), c.valid) << c.code;
  EXPECT_TRUE(IsValidCompanySuffix(".001"));
  EXPECT_FALSE(IsValidCompanySuffix("001"));
  EXPECT_FALSE(IsValidCompanySuffix("./.."));
  EXPECT_FALSE(IsValidCompanySuffix("."));
}

// The suffix is checked before the first file is opened, so a refusal leaves no channel open and
// no file behind.
TEST(DataCompanyFiles, ABadSuffixOpensNothing) {
  testing::TestSession t;
  t.State().CompanySuffix = "./../X";
  Status s = OpenCompanyFiles(t.Session());
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(t.Session().File(kHeaderChannel), nullptr);
  EXPECT_FALSE(t.Session().platform.files.Exists("ACCTHDR./../X"));
}

TEST(DataCompanyFiles, DataPrefixWithADirectory) {
  testing::TestSession t;
  t.State().DataPrefix = "D:\\BOOKS\\";
  // The directory does not exist yet: a clear error, nothing made elsewhere.
  Status s = OpenAndCount(t.Session());
  ASSERT_FALSE(s.ok());
  // The message names the file that could not be opened, here the header file.
  EXPECT_NE(s.message().find("ACCTHDR"), std::string::npos) << s.message();
  EXPECT_TRUE(t.FileBytes("ACCTHDR.001").empty());

  t.WriteFileBytes("D/BOOKS/.keep", {});
  ASSERT_TRUE(OpenAndCount(t.Session()).ok());
  EXPECT_EQ(t.FileBytes("D/BOOKS/ACCOUNT.001").size(), 58u);
  EXPECT_EQ(t.FileBytes("D/BOOKS/LOOKUP.001").size(), 4u * 44);
}

// Refuses the first `refusals` opens of one file as if another workstation held it.
class HeldFileSystem : public platform::FileSystem {
 public:
  // Keeps a reference to base, which must outlive this object. Calls other than OpenRecordFile go
  // straight through to it.
  HeldFileSystem(platform::FileSystem& base, std::string held, int refusals)
      : base_(base), held_(std::move(held)), refusals_(refusals) {}
  int Refused() const { return refused_; }

  Status OpenRecordFile(const std::string& name, int length,
                        std::unique_ptr<platform::RecordFile>* out) override {
    // Both conditions matter: other files open normally, and after the set number of refusals the
    // held file does too. With 3 refusals the fourth attempt reaches base_.
    if (name == held_ && refused_ < refusals_) {
      ++refused_;
      return Status::PermissionDenied(name + ": held");
    }
    return base_.OpenRecordFile(name, length, out);
  }
  using platform::FileSystem::ReadLines;
  // Overriding one ReadLines would hide the other overloads of the base class, so the using
  // declaration above brings them back.
  Status ReadLines(const std::string& n, int64_t most, std::vector<std::string>* l,
                   bool* cut) override {
    return base_.ReadLines(n, most, l, cut);
  }
  Status WriteLines(const std::string& n, const std::vector<std::string>& l) override {
    return base_.WriteLines(n, l);
  }
  Status AppendLines(const std::string& n, const std::vector<std::string>& l) override {
    return base_.AppendLines(n, l);
  }
  bool Exists(const std::string& n) override { return base_.Exists(n); }
  Status FileLength(const std::string& n, int64_t* l) override { return base_.FileLength(n, l); }
  Status Delete(const std::string& n) override { return base_.Delete(n); }
  Status Rename(const std::string& a, const std::string& b) override { return base_.Rename(a, b); }
  Status ChangeDirectory(const std::string& n) override { return base_.ChangeDirectory(n); }
  std::string HostPath(const std::string& n) override { return base_.HostPath(n); }

 private:
  platform::FileSystem& base_;
  std::string held_;
  int refusals_;
  int refused_ = 0;
};

TEST(DataCompanyFiles, AHeldFileIsWaitedFor) {
  testing::TestSession t;
  platform::HeadlessPlatform& hp = t.Platform();
  HeldFileSystem held(hp.files, "LOOKUP.001", 3);
  // Shares the screen, keyboard and the rest with t and swaps in the file system alone, so t can
  // still be asked what is on the screen.
  platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, held, hp.shell};
  Session session(p);
  // Three keys for three refusals; the wait goes on through each of them, as none is Esc.
  hp.keyboard.Push(testing::ParseKeys(R"("x" "y" "z")"));

  ASSERT_TRUE(OpenAndCount(session).ok());
  EXPECT_EQ(held.Refused(), 3);
  EXPECT_EQ(t.RowTrimmed(25), kInUseMessage);
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  EXPECT_EQ(session.state.counts.LookupCount, 4);
  // A wait that ends in success leaves no step code behind.
  EXPECT_EQ(session.state.StepCode, 0);
}

TEST(DataCompanyFiles, EscGivesUpTheWait) {
  testing::TestSession t;
  platform::HeadlessPlatform& hp = t.Platform();
  // Far more refusals than the two keys can use up, so the wait can end by Esc and not because the
  // file became free.
  HeldFileSystem held(hp.files, "ACCTHDR.001", 1000);
  platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, held, hp.shell};
  Session session(p);
  hp.keyboard.Push(testing::ParseKeys(R"("a" Esc)"));

  Status s = OpenCompanyFiles(session);
  // The caller gets the refusal of the file itself; the step code is what tells that the user gave
  // up.
  EXPECT_TRUE(s.IsPermissionDenied());
  EXPECT_EQ(session.state.StepCode, kGaveUpWaitingStep);
  EXPECT_TRUE(session.state.InUseMessageShown);
  EXPECT_EQ(session.File(kHeaderChannel), nullptr);
}

}  // namespace
}  // namespace kestrel::data

// Upgrading older data sets: stages A, B and C from each starting layout, the invoice search of
// stage C, the chart completion, and upgrades interrupted at every file operation (by failing
// the Nth call, and by a power loss at the Nth call) that the next start must finish with
// nothing lost.
#include "data/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/records.h"
#include "platform/fault_file_system.h"
#include "support/harness.h"

namespace kestrel::data {
namespace {

using platform::Status;
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes EncodeAll(const std::vector<T>& records, int length) {
  Bytes out(records.size() * length);
  for (size_t i = 0; i < records.size(); ++i) {
    Status s = EncodeRecord(records[i], std::span<uint8_t>(out.data() + i * length, length));
    EXPECT_TRUE(s.ok()) << s.ToString();
  }
  return out;
}

template <class T>
std::vector<T> DecodeAll(const Bytes& bytes, int length) {
  std::vector<T> out(bytes.size() / length);
  for (size_t i = 0; i < out.size(); ++i)
    DecodeRecord<T>(std::span<const uint8_t>(bytes.data() + i * length, length), &out[i]);
  return out;
}

EntryRecord Entry(const std::string& id, int64_t header, double amount, int64_t item,
                  int64_t reference, int64_t next) {
  EntryRecord e;
  e.EntAccountId = id;
  e.EntHeaderRecord = header;
  e.EntAmount = amount;
  e.EntBilledDate = 999999;
  e.EntDate = 61595;
  e.EntKind = "C";
  e.EntItemNumber = item;
  e.EntReference = reference;
  e.EntEmployeeInitials = "JS";
  e.EntHours = MarkedNumber::Number(125);
  e.EntNextEntry = next;
  return e;
}

HeaderRecord Header(const std::string& street, int64_t first, int64_t last, int64_t balance) {
  HeaderRecord h;
  h.HdrAddress1 = street;
  h.HdrAddress2 = "Springfield";
  h.HdrTelephone = "5551234";
  h.HdrFirstEntry = first;
  h.HdrLastEntry = last;
  h.HdrLedgerCode = "***";
  h.HdrNextYear = 1995;
  h.HdrNextMonth = 7;
  h.HdrNextDay = 1;
  h.HdrPriceLevel = "A";
  h.HdrChargeInterest = "Y";
  h.HdrRegularAmount = 25.5;
  h.HdrTaxpayerId = "123456789";
  h.HdrCreditLimit = 100000;
  h.HdrRatePercent = 2.5;
  h.HdrBalance = balance;
  h.HdrCarriedBalance = 150;
  h.HdrUnbilledTime = 3.25;
  h.HdrInterval = "1";
  h.HdrLookupRecord = 2;
  h.HdrPaymentsLeft = 500;
  return h;
}

// A small data set: two accounts, entries for invoices 5, 7, 6 and 5 again, one for item 10
// without an invoice number, one received-on-account entry.
struct DataSet {
  std::vector<EntryRecord> entries;  // record 1 is the control record
  std::vector<HeaderRecord> headers;
  std::vector<LedgerAccountRecord> chart;
  // Expected EntInvoiceRecord of entries 2.. after stage C.
  std::vector<int64_t> invoiceRecords;
};

DataSet Sample() {
  DataSet d;
  EntryRecord control;
  control.EntAmount = 7;
  control.EntNextEntry = 2;
  d.entries = {control,
               Entry("SMI001", 1, 120.5, 10, 5, 3),
               Entry("SMI001", 1, 80.25, 10, 7, 4),
               Entry("SMI001", 1, -15, 10, 6, 6),
               Entry("JON002", 2, 42, 10, 0, 0),
               Entry("SMI001", 1, 19.99, 10, 5, 7),
               Entry("SMI001", 1, -50, 1, 5, 0)};
  d.invoiceRecords = {3, 5, 0, 0, 3, 0};
  d.headers = {Header("12 Main St", 2, 7, 15474), Header("9 Elm Rd", 5, 5, 4200)};
  for (int n = 1; n <= 30; ++n)
    d.chart.push_back(LedgerAccountRecord{"Account " + std::to_string(n), 100.0 * n, 0});
  return d;
}

// INVOIC2: control record, a tax record whose tax total happens to be 7, then the lines of
// invoices 5, 6 and 7 (two lines) in ascending order.
Bytes InvoiceFile(int length) {
  Bytes file(6 * length, ' ');
  auto put = [&](int record, Bytes account, double number) {
    uint8_t* at = file.data() + (record - 1) * length;
    std::copy(account.begin(), account.end(), at);
    EXPECT_TRUE(EncodeS4(number, std::span<uint8_t>(at + 4, 4)).ok());
  };
  auto s4 = [](double v) {
    Bytes b(4);
    EXPECT_TRUE(EncodeS4(v, b).ok());
    return b;
  };
  put(1, s4(6), 7);                      // control: record count, last invoice number
  put(2, Bytes{'T', 'A', 'X', ' '}, 7);  // tax record of invoice 5: tax 1 total $7
  put(3, s4(1), 5);
  put(4, s4(2), 6);
  put(5, s4(1), 7);
  put(6, s4(1), 7);
  return file;
}

enum class Layout { kOldest, kMiddle, kMiddleWithHours };

void WriteDataSet(testing::TestSession& t, const DataSet& d, Layout layout) {
  std::vector<EntryRecord> entries = d.entries;
  int headerLength = HeaderRecord::kOldestLength;
  if (layout != Layout::kOldest) {
    entries[0].EntEmployeeInitials = kInitialsMarker;
    for (size_t i = 1; i < entries.size(); ++i) entries[i].EntEmployeeRecord = -1;
    headerLength = HeaderRecord::kMiddleLength;
  }
  if (layout == Layout::kMiddleWithHours) {
    entries[0].EntHours = MarkedNumber::Marker(kHoursMarker);
    headerLength = HeaderRecord::kRecordLength;
  }
  int entryLength =
      layout == Layout::kOldest ? EntryRecord::kOldestLength : EntryRecord::kMiddleLength;
  t.WriteFileBytes("ACCOUNT.001", EncodeAll(entries, entryLength));
  t.WriteFileBytes("ACCTHDR.001", EncodeAll(d.headers, headerLength));
  t.WriteFileBytes("EXPACC2.001", EncodeAll(d.chart, LedgerAccountRecord::kRecordLength));
  t.WriteFileBytes("INVOIC2.001", InvoiceFile(44));
}

// What the start-up does: file 1 first (creating it when missing), then the set.
Status Start(Session& session) {
  Status s = OpenDataFile(session, kAccountFile);
  if (!s.ok()) return s;
  s = OpenCompanyFiles(session);
  if (!s.ok()) return s;
  return ComputeFileCounts(session);
}

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// Every field of every record is what it was, plus the new fields.
void ExpectUpgraded(testing::TestSession& t, const DataSet& d) {
  Bytes account = t.FileBytes("ACCOUNT.001");
  ASSERT_EQ(account.size(), d.entries.size() * 58);
  std::vector<EntryRecord> entries = DecodeAll<EntryRecord>(account, 58);
  EXPECT_EQ(entries[0].EntEmployeeInitials, kInitialsMarker);
  EXPECT_TRUE(entries[0].EntHours.Is(kHoursMarker));
  EXPECT_TRUE(entries[0].EntInvoiceRecord.Is(kInvoiceMarker));
  EXPECT_EQ(entries[0].EntAmount, d.entries[0].EntAmount);
  EXPECT_EQ(entries[0].EntNextEntry, d.entries[0].EntNextEntry);
  EXPECT_EQ(entries[0].EntEmployeeRecord, 0);
  for (size_t i = 1; i < entries.size(); ++i) {
    EntryRecord expected = d.entries[i];
    expected.EntEmployeeRecord = -1;
    expected.EntInvoiceRecord = MarkedNumber::Number(d.invoiceRecords[i - 1]);
    EXPECT_EQ(entries[i], expected) << "entry record " << i + 1;
  }

  Bytes headers = t.FileBytes("ACCTHDR.001");
  ASSERT_EQ(headers.size(), d.headers.size() * 174);
  EXPECT_EQ(DecodeAll<HeaderRecord>(headers, 174), d.headers);
  for (size_t i = 0; i < d.headers.size(); ++i) {
    EXPECT_EQ(Bytes(headers.begin() + i * 174 + 166, headers.begin() + i * 174 + 174), Bytes(8, 0));
  }

  std::vector<LedgerAccountRecord> chart =
      DecodeAll<LedgerAccountRecord>(t.FileBytes("EXPACC2.001"), 38);
  ASSERT_EQ(chart.size(), 104u);
  for (size_t i = 0; i < d.chart.size(); ++i) EXPECT_EQ(chart[i], d.chart[i]);
  for (size_t i = d.chart.size(); i < 100; ++i) EXPECT_EQ(chart[i], LedgerAccountRecord{});
  EXPECT_EQ(chart[100].LedDescription, "Income from sales & operations");
  EXPECT_EQ(chart[101].LedDescription, "Interest income");
  EXPECT_EQ(chart[102].LedDescription, "Short term capital gain income");
  EXPECT_EQ(chart[103].LedDescription, "Long term capital gain income");

  std::set<std::string> files = FilesIn(t.Home());
  for (const char* left : {"NACCT.001", "SAC.001", "NACCTHDR.001", "OACTHDR.001", "UPGRADE.001"})
    EXPECT_EQ(files.count(left), 0u) << left << " left behind";
}

TEST(DataConversion, OldestDataSetGoesThroughStagesABAndC) {
  testing::TestSession t;
  DataSet d = Sample();
  WriteDataSet(t, d, Layout::kOldest);
  Bytes oldAccount = t.FileBytes("ACCOUNT.001");

  ASSERT_TRUE(Start(t.Session()).ok());
  ExpectUpgraded(t, d);
  // Bytes 0-49 of every record are those of the old file, but for the markers of record 1.
  Bytes account = t.FileBytes("ACCOUNT.001");
  for (size_t r = 0; r < d.entries.size(); ++r) {
    for (size_t i = 0; i < 50; ++i) {
      if (r == 0 && i >= 39 && i < 46) continue;
      ASSERT_EQ(account[r * 58 + i], oldAccount[r * 50 + i]) << "record " << r + 1 << " byte " << i;
    }
  }
  EXPECT_EQ(t.RowTrimmed(25), kUpgradeMessage);
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  EXPECT_EQ(t.AttributeAt(25, 80), 112);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(t.Session().File(kAccountChannel)->RecordLength(), 58);
  EXPECT_EQ(t.Session().File(kHeaderChannel)->RecordLength(), 174);
  EXPECT_EQ(t.State().counts.EntryCountInUse, 7);
  EXPECT_EQ(t.State().counts.AccountHeaderCount, 2);
  EXPECT_EQ(t.State().counts.LedgerAccountCount, 104);

  // The next start finds a current data set.
  Bytes after = t.FileBytes("ACCOUNT.001");
  t.Session().CloseAll();
  t.Platform().screen.ResetBeeps();
  ASSERT_TRUE(Start(t.Session()).ok());
  EXPECT_EQ(t.FileBytes("ACCOUNT.001"), after);
  EXPECT_EQ(t.Beeps(), 0);
}

TEST(DataConversion, MarkersNameTheFirstStage) {
  struct Case {
    Layout layout;
    int beeps;  // stage B beeps
  } cases[] = {{Layout::kMiddle, 1}, {Layout::kMiddleWithHours, 0}};
  for (const Case& c : cases) {
    testing::TestSession t;
    DataSet d = Sample();
    d.chart.resize(104, LedgerAccountRecord{});  // only stage A completes a chart
    d.chart[100].LedDescription = "Income from sales & operations";
    d.chart[101].LedDescription = "Interest income";
    d.chart[102].LedDescription = "Short term capital gain income";
    d.chart[103].LedDescription = "Long term capital gain income";
    WriteDataSet(t, d, c.layout);
    Bytes oldHeaders = t.FileBytes("ACCTHDR.001");
    ASSERT_TRUE(Start(t.Session()).ok());
    ExpectUpgraded(t, d);
    EXPECT_EQ(t.Beeps(), c.beeps);
    if (c.layout == Layout::kMiddleWithHours) {
      EXPECT_EQ(t.FileBytes("ACCTHDR.001"), oldHeaders);
    }
  }
}

TEST(DataConversion, StageAOnlyCompletesAChartOfAtMostAHundredRecords) {
  testing::TestSession t;
  DataSet d = Sample();
  WriteDataSet(t, d, Layout::kOldest);
  std::vector<LedgerAccountRecord> chart(101, LedgerAccountRecord{"Mine", 5, 0});
  t.WriteFileBytes("EXPACC2.001", EncodeAll(chart, 38));
  ASSERT_TRUE(Start(t.Session()).ok());
  EXPECT_EQ(DecodeAll<LedgerAccountRecord>(t.FileBytes("EXPACC2.001"), 38), chart);
}

TEST(DataConversion, StageCSearchFindsInvoicesForwardAndRestartsAfterAMiss) {
  // Invoices 5, 7, 6, 5: 5 and 7 are found going forward, 6 lies behind 7 and gets 0, and the
  // search after the miss starts over and finds 5 again; item 10 without a number and other
  // items get 0. The control record and the tax record (whose total is 7) are never taken.
  testing::TestSession t;
  DataSet d = Sample();
  WriteDataSet(t, d, Layout::kMiddleWithHours);
  ASSERT_TRUE(Start(t.Session()).ok());
  std::vector<EntryRecord> entries = DecodeAll<EntryRecord>(t.FileBytes("ACCOUNT.001"), 58);
  std::vector<int64_t> found;
  for (size_t i = 1; i < entries.size(); ++i) found.push_back(entries[i].EntInvoiceRecord.Whole());
  EXPECT_EQ(found, (std::vector<int64_t>{3, 5, 0, 0, 3, 0}));

  // An entry for the last invoice as the first search is not matched to record 1 or 2.
  testing::TestSession first;
  DataSet one = Sample();
  one.entries = {one.entries[0], Entry("SMI001", 1, 1, 10, 7, 0)};
  one.invoiceRecords = {5};
  WriteDataSet(first, one, Layout::kMiddleWithHours);
  ASSERT_TRUE(Start(first.Session()).ok());
  EXPECT_EQ(DecodeAll<EntryRecord>(first.FileBytes("ACCOUNT.001"), 58)[1].EntInvoiceRecord.Whole(),
            5);
}

TEST(DataConversion, InvoiceFileFollowsInventoryControl) {
  // Without inventory control the invoices are in INVOIC1 (32-byte records).
  testing::TestSession t;
  t.State().profile[17] = "N";
  DataSet d = Sample();
  WriteDataSet(t, d, Layout::kMiddleWithHours);
  std::filesystem::remove(t.HostPath("INVOIC2.001"));
  t.WriteFileBytes("INVOIC1.001", InvoiceFile(32));
  ASSERT_TRUE(Start(t.Session()).ok());
  std::vector<EntryRecord> entries = DecodeAll<EntryRecord>(t.FileBytes("ACCOUNT.001"), 58);
  EXPECT_EQ(entries[1].EntInvoiceRecord.Whole(), 3);
  EXPECT_EQ(entries[2].EntInvoiceRecord.Whole(), 5);
  EXPECT_FALSE(t.Session().platform.files.Exists("INVOIC2.001"));

  // No invoice file at all: every entry gets 0 and no invoice file is made.
  testing::TestSession none;
  WriteDataSet(none, d, Layout::kMiddleWithHours);
  std::filesystem::remove(none.HostPath("INVOIC2.001"));
  ASSERT_TRUE(Start(none.Session()).ok());
  for (const EntryRecord& e : DecodeAll<EntryRecord>(none.FileBytes("ACCOUNT.001"), 58)) {
    if (!e.EntInvoiceRecord.IsMarker()) {
      EXPECT_EQ(e.EntInvoiceRecord.Whole(), 0);
    }
  }
  EXPECT_FALSE(none.Session().platform.files.Exists("INVOIC2.001"));
}

TEST(DataConversion, ShortAccountFileOfTheOldestLayout) {
  // Only the 50-byte control record: still the oldest layout, not an empty file.
  testing::TestSession t;
  DataSet d = Sample();
  d.entries.resize(1);
  d.invoiceRecords.clear();
  WriteDataSet(t, d, Layout::kOldest);
  ASSERT_EQ(t.FileBytes("ACCOUNT.001").size(), 50u);
  ASSERT_TRUE(Start(t.Session()).ok());
  ExpectUpgraded(t, d);
}

TEST(DataConversion, ALargeDataSetIsCopiedWhole) {
  // More entries than one copy block holds, and a count that leaves a partial last block.
  testing::TestSession t;
  DataSet d = Sample();
  const int64_t count = 2 * (RecordScan::kBlockBytes / EntryRecord::kOldestLength) + 123;
  d.entries.resize(1);
  d.entries[0].EntAmount = static_cast<double>(count);
  d.invoiceRecords.clear();
  for (int64_t n = 2; n <= count; ++n) {
    d.entries.push_back(Entry("ID" + std::to_string(n % 1000), n % 7, static_cast<double>(n) / 100,
                              n % 3, n, n + 1 < count ? n + 1 : 0));
    d.invoiceRecords.push_back(0);
  }
  for (int64_t n = 3; n <= 40000; ++n)
    d.headers.push_back(Header("Street " + std::to_string(n), n, n, n));
  WriteDataSet(t, d, Layout::kOldest);
  std::filesystem::remove(t.HostPath("INVOIC2.001"));
  ASSERT_TRUE(Start(t.Session()).ok());
  ExpectUpgraded(t, d);
  EXPECT_EQ(t.State().counts.EntryCountInUse, count);
}

TEST(DataConversion, RestartAfterTheAccountFileWasRenamedAway) {
  // Stopped between ACCOUNT -> SAC and NACCT -> ACCOUNT: the start-up's open of file 1 makes an
  // empty ACCOUNT; the old file under SAC is the data.
  testing::TestSession t;
  DataSet d = Sample();
  WriteDataSet(t, d, Layout::kOldest);
  std::filesystem::rename(t.HostPath("ACCOUNT.001"), t.HostPath("SAC.001"));
  t.WriteFileBytes("NACCT.001", Bytes(54 * 3, 'x'));  // a copy that never finished
  ASSERT_TRUE(Start(t.Session()).ok());
  ExpectUpgraded(t, d);
}

// The data set after a clean upgrade of the sample, file by file.
std::map<std::string, Bytes> CleanResult() {
  testing::TestSession t;
  WriteDataSet(t, Sample(), Layout::kOldest);
  EXPECT_TRUE(Start(t.Session()).ok());
  t.Session().CloseAll();
  std::map<std::string, Bytes> files;
  for (const std::string& name : FilesIn(t.Home())) files[name] = t.FileBytes(name);
  return files;
}

void ExpectSameAsClean(testing::TestSession& t, const std::map<std::string, Bytes>& clean,
                       const std::string& where) {
  std::set<std::string> names = FilesIn(t.Home());
  std::set<std::string> expectedNames;
  for (const auto& [name, bytes] : clean) expectedNames.insert(name);
  EXPECT_EQ(names, expectedNames) << where;
  for (const auto& [name, bytes] : clean)
    EXPECT_EQ(t.FileBytes(name), bytes) << name << " after " << where;
}

TEST(DataConversion, AnUpgradeStoppedAtAnyFileOperationIsFinishedByTheNextStart) {
  const std::map<std::string, Bytes> clean = CleanResult();
  for (int n = 1;; ++n) {
    testing::TestSession t;
    WriteDataSet(t, Sample(), Layout::kOldest);
    platform::HeadlessPlatform& hp = t.Platform();
    platform::FaultFileSystem faulty(hp.files);
    std::string fault;
    {
      platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
      Session failing(p);
      faulty.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      Status s = Start(failing);
      fault = faulty.FaultsInjected() ? faulty.FirstFault() : "";
      if (faulty.FaultsInjected() > 0) {
        EXPECT_FALSE(s.ok()) << "call " << n << ": " << fault;
      }
    }
    int injected = faulty.FaultsInjected();
    t.Session().CloseAll();
    ASSERT_TRUE(Start(t.Session()).ok()) << "restart after failing call " << n << ": " << fault;
    t.Session().CloseAll();
    ExpectSameAsClean(t, clean, "failing call " + std::to_string(n) + " (" + fault + ")");
    if (injected == 0) break;
    ASSERT_LT(n, 500) << "the upgrade never got through";
  }
}

TEST(DataConversion, AnUpgradeCutByAPowerLossIsFinishedByTheNextStart) {
  const std::map<std::string, Bytes> clean = CleanResult();
  for (int n = 1;; ++n) {
    testing::TestSession t;
    WriteDataSet(t, Sample(), Layout::kOldest);
    platform::HeadlessPlatform& hp = t.Platform();
    platform::CrashFileSystem crashing(hp.files);
    platform::FaultFileSystem faulty(crashing);
    std::string fault;
    int injected = 0;
    {
      platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
      Session failing(p);
      faulty.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      Status s = Start(failing);
      injected = faulty.FaultsInjected();
      fault = injected ? faulty.FirstFault() : "";
      crashing.Crash();  // the power goes at the call that failed
    }
    ASSERT_TRUE(Start(t.Session()).ok())
        << "restart after power loss at call " << n << ": " << fault;
    t.Session().CloseAll();
    ExpectSameAsClean(t, clean, "power loss at call " + std::to_string(n) + " (" + fault + ")");
    if (injected == 0) break;
    ASSERT_LT(n, 500) << "the upgrade never got through";
  }
}

}  // namespace
}  // namespace kestrel::data

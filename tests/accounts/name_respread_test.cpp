// Names placed in a crowded index: past a short shift the index is spread again (a window
// around the place, or the whole index over a larger file), and afterwards it must still be
// the index every search and listing knows: in key order between the sentinels, free slots
// between, record 1 counting the records in use, every entry and its header naming each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "accounts/name_insert.h"
#include "data/company_files.h"
#include "data/record_codec.h"
#include "support/crash_session.h"
#include "support/made_up_names.h"
#include "ui/list_box.h"
#include "ui/name_index.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using data::HeaderRecord;
using data::LookupRecord;
using testing::TestSession;

constexpr size_t kLookupLength = LookupRecord::kRecordLength;

// The records of a file as it lies on disk.
template <class T>
std::vector<T> RecordsOf(const std::vector<uint8_t>& bytes) {
  std::vector<T> records;
  for (size_t at = 0; at + T::kRecordLength <= bytes.size(); at += T::kRecordLength) {
    T record;
    data::DecodeRecord<T>(std::span<const uint8_t>(bytes).subspan(at, T::kRecordLength), &record);
    records.push_back(record);
  }
  return records;
}

// The index name each account (by header record) should be found under.
using Names = std::map<int64_t, std::string>;

// Checks LOOKUP and ACCTHDR from their bytes against the names the accounts should have, and
// that the searches find every name.
void ExpectWholeIndex(TestSession& t, AccountCompany& c, const Names& names) {
  const std::vector<LookupRecord> index = RecordsOf<LookupRecord>(t.FileBytes("LOOKUP.001"));
  const std::vector<HeaderRecord> headers = RecordsOf<HeaderRecord>(t.FileBytes("ACCTHDR.001"));
  const int64_t count = c.State().counts.LookupCount;
  ASSERT_GE(static_cast<int64_t>(index.size()), count);
  ASSERT_GE(count, 2);
  ASSERT_TRUE(ui::IsStartSentinel(index[0]));
  EXPECT_EQ(index[0].LkpHeaderRecord, count);  // record 1 counts the records in use
  EXPECT_TRUE(ui::IsEndSentinel(index[static_cast<size_t>(count - 1)]));
  const LookupRecord freeSlot = RecordsOf<LookupRecord>([] {
    std::vector<uint8_t> bytes(kLookupLength);
    EXPECT_TRUE(data::EncodeRecord(ui::FreeSlotRecord(), std::span<uint8_t>(bytes)).ok());
    return bytes;
  }())[0];

  std::string previous;
  std::map<int64_t, int64_t> found;  // header -> record
  for (int64_t n = 2; n <= static_cast<int64_t>(index.size()); ++n) {
    const LookupRecord& r = index[static_cast<size_t>(n - 1)];
    if (n == count) continue;
    if (ui::IsFreeSlot(r) || n > count) {
      // Nothing in use past the count, and every free slot in the form searches skip.
      EXPECT_EQ(r, freeSlot) << "record " << n;
      continue;
    }
    const std::string key = ui::UpperKey(r.LkpName);
    EXPECT_LE(previous, key) << "record " << n << " out of order";
    previous = key;
    const int64_t h = r.LkpHeaderRecord;
    ASSERT_TRUE(names.count(h)) << "record " << n << " names no account: " << r.LkpName;
    EXPECT_EQ(r.LkpName, names.at(h)) << "record " << n;
    EXPECT_TRUE(found.emplace(h, n).second) << "account " << h << " listed twice";
    ASSERT_LE(h, static_cast<int64_t>(headers.size()));
    EXPECT_EQ(headers[static_cast<size_t>(h - 1)].HdrLookupRecord, n) << "header " << h;
  }
  EXPECT_EQ(found.size(), names.size());

  for (const auto& [h, name] : names) {
    std::string full = name;
    full.resize(data::kLookupNameWidth, ' ');
    const ui::PrefixMatch m = ui::FindByPrefix(c.S(), full);
    EXPECT_EQ(m.MatchCount, 1) << name;
    EXPECT_EQ(m.first, found[h]) << name;
  }
}

// The account list box, paged forward from its first entry until it comes round again,
// lists every name once, in key order, with its header record.
void ExpectListedInOrder(AccountCompany& c, const Names& names) {
  std::vector<std::pair<std::string, int64_t>> expected;
  for (const auto& [h, name] : names) expected.emplace_back(name, h);
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return ui::UpperKey(a.first) < ui::UpperKey(b.first);
  });
  std::vector<std::pair<std::string, int64_t>> listed;
  ui::ListBox box(c.S(), ui::ListKind::kAccounts, "1");
  box.Show(2);
  const int64_t first = box.Page().empty() ? 0 : box.Page().front().position;
  do {
    for (const ui::ListLine& line : box.Page()) listed.emplace_back(line.name, line.number);
    ASSERT_LE(listed.size(), expected.size() + ui::ListBox::kLines);
    box.HandleKey(platform::Key::F(6));
  } while (!box.Page().empty() && box.Page().front().position != first);
  EXPECT_EQ(listed, expected);
}

std::vector<std::string> Sorted(std::vector<std::string> names, bool descending) {
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return descending ? ui::UpperKey(a) > ui::UpperKey(b) : ui::UpperKey(a) < ui::UpperKey(b);
  });
  return names;
}

// Names that agree in their first 12 to 14 characters, in a random order.
std::vector<std::string> SharedPrefixes(int count) {
  std::vector<std::string> names;
  const char* prefixes[] = {"Smith, John ", "Smith, Joan ", "Smithers Co "};
  for (int i = 0; i < count; ++i) names.push_back(prefixes[i % 3] + std::to_string(10000 + i));
  std::shuffle(names.begin(), names.end(), std::mt19937(5));
  return names;
}

struct OrderCase {
  const char* label;
  std::vector<std::string> (*names)(int);
  int renameEvery;  // 0: no renames; else every n-th add also renames an earlier account
  bool spreads;     // the order is one that crowds the index
};

void PrintTo(const OrderCase& order, std::ostream* out) { *out << order.label; }

class NameOrders : public ::testing::TestWithParam<OrderCase> {};

constexpr int kAdds = 2000;

TEST_P(NameOrders, KeepTheIndexWholeWithMovesBoundedByNLogSquaredN) {
  const OrderCase& order = GetParam();
  TestSession t;
  AccountCompany c(t);
  Names names;
  std::mt19937 random(11);
  const std::vector<std::string> added = order.names(kAdds);
  const std::vector<std::string> renamed = testing::MadeUpNames(kAdds, 99, " r");
  int64_t moved = 0, spreads = 0, mostMoved = 0;
  auto place = [&](Account& a, const std::string& name) {
    NamePlacement placement;
    ASSERT_TRUE(InsertNameEntry(c.S(), a, {name, 0}, AccountKind::kReceivable, &placement).ok());
    ASSERT_TRUE(SaveAccount(c.S(), a).ok());
    names[a.headerRecord] = name;
    moved += placement.moved;
    mostMoved = std::max(mostMoved, placement.moved);
    spreads += placement.respread ? 1 : 0;
  };
  for (int i = 0; i < kAdds; ++i) {
    Account a = NewAccount(c.S(), AccountKind::kReceivable);
    place(a, added[static_cast<size_t>(i)]);
    if (order.renameEvery > 0 && i % order.renameEvery == order.renameEvery - 1) {
      Account old;
      ASSERT_TRUE(LoadAccount(c.S(), 1 + static_cast<int64_t>(random() % names.size()), &old).ok());
      place(old, renamed[static_cast<size_t>(i)]);
    }
    if (i % 500 == 499) {
      SCOPED_TRACE("after " + std::to_string(i + 1) + " adds");
      ExpectWholeIndex(t, c, names);
      if (HasFailure()) return;
    }
  }
  ExpectListedInOrder(c, names);
  if (order.spreads) {
    EXPECT_GT(spreads, 0);
  } else {
    EXPECT_EQ(spreads, 0);
    EXPECT_LE(mostMoved, 1);  // only the end sentinel ever moves
  }
  const double logN = std::log2(static_cast<double>(kAdds));
  EXPECT_LT(static_cast<double>(moved), kAdds * logN * logN) << moved << " records moved";
}

INSTANTIATE_TEST_SUITE_P(
    NameInsertion, NameOrders,
    ::testing::Values(
        OrderCase{"Random", [](int n) { return testing::MadeUpNames(n, 1, " "); }, 0, true},
        OrderCase{"Ascending", [](int n) { return Sorted(testing::MadeUpNames(n, 2, " "), false); },
                  0, false},
        OrderCase{"Descending", [](int n) { return Sorted(testing::MadeUpNames(n, 3, " "), true); },
                  0, true},
        OrderCase{"SharedPrefixes", SharedPrefixes, 0, true},
        OrderCase{"DescendingWithRenames",
                  [](int n) { return Sorted(testing::MadeUpNames(n, 4, " "), true); }, 5, true}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.label; });

// A company whose index holds `entries` names packed one after the other from record 2 (account
// i at record i + 1, "Name 1001" ...), then `freeSlots` free slots and the end sentinel.
struct PackedIndex {
  PackedIndex(int entries, int freeSlots) {
    std::vector<LookupRecord> records;
    for (int i = 1; i <= entries; ++i) {
      names[i] = "Name " + std::to_string(1000 + i);
      records.push_back(AccountCompany::Entry("1", names[i], i));
    }
    for (int i = 0; i < freeSlots; ++i) records.push_back(ui::FreeSlotRecord());
    c.WriteIndex(records);
    for (int i = 1; i <= entries; ++i) {
      HeaderRecord header = AccountCompany::NewHeader();
      header.HdrLookupRecord = i + 1;
      c.WriteHeader(i, header);
    }
    c.S().CloseAll();
    c.Open();
  }
  TestSession t;
  AccountCompany c{t};
  Names names;
};

// Up to the longest shift the entry is placed the plain way, every record from R + 1 to the
// free slot one further on, byte for byte; one record more and the window is spread instead.
TEST(NameRespread, ALongShiftSpreadsAWindowInstead) {
  for (const int run : {64, 65}) {
    SCOPED_TRACE("a run of " + std::to_string(run) + " entries after the place");
    // "Name 1001" at record 2, then the run up to the first free slot, then room to spread.
    PackedIndex p(run + 1, 300);
    const std::vector<uint8_t> before = p.t.FileBytes("LOOKUP.001");
    Account a = NewAccount(p.c.S(), AccountKind::kReceivable);
    NamePlacement placement;
    ASSERT_TRUE(
        InsertNameEntry(p.c.S(), a, {"Name 1001a", 0}, AccountKind::kReceivable, &placement).ok());
    ASSERT_TRUE(SaveAccount(p.c.S(), a).ok());
    p.names[a.headerRecord] = "Name 1001a";
    ExpectWholeIndex(p.t, p.c, p.names);
    const std::vector<uint8_t> after = p.t.FileBytes("LOOKUP.001");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(placement.respread, run > 64);
    EXPECT_FALSE(placement.grew);
    if (run == 64) {
      // Records 3 .. 66 went to 4 .. 67 (the free slot), the new entry to record 3.
      EXPECT_EQ(placement.moved, 64);
      EXPECT_EQ(a.header.HdrLookupRecord, 3);
      std::vector<uint8_t> expected = before;
      std::copy(before.begin() + 2 * kLookupLength, before.begin() + 66 * kLookupLength,
                expected.begin() + 3 * kLookupLength);
      std::copy(after.begin() + 2 * kLookupLength, after.begin() + 3 * kLookupLength,
                expected.begin() + 2 * kLookupLength);
      EXPECT_EQ(after, expected);
    } else {
      // The first window (records 2 .. 129) now has room after every few entries.
      EXPECT_GT(placement.moved, 0);
      EXPECT_EQ(p.c.State().counts.LookupCount, run + 303);
      const std::vector<LookupRecord> index = RecordsOf<LookupRecord>(after);
      int longestRun = 0;
      for (int n = 2, inRun = 0; n <= 129; ++n) {
        inRun = ui::IsFreeSlot(index[static_cast<size_t>(n - 1)]) ? 0 : inRun + 1;
        longestRun = std::max(longestRun, inRun);
      }
      // 67 entries over 128 records: never more than two side by side.
      EXPECT_LE(longestRun, 2);
      EXPECT_TRUE(ui::IsFreeSlot(index[129]));  // record 130, past the window, as it was
    }
  }
}

// The power lost at each write in turn of an add that spreads a window, and of one that grows
// the index: the next start finds the old index with every header as it was, or the new one
// whole with every moved entry's header pointing at it.
TEST(NameRespread, APowerLossLeavesTheOldIndexOrTheNewOneWhole) {
  struct Case {
    const char* label;
    int freeSlots;
    bool grows;
  };
  constexpr int kEntries = 66;
  for (const Case& k : {Case{"window", 300, false}, Case{"growth", 0, true}}) {
    SCOPED_TRACE(k.label);
    // Just more names than the longest shift moves, all after the new name's place.
    PackedIndex p(kEntries, k.freeSlots);
    const std::vector<uint8_t> lookupBytes = p.t.FileBytes("LOOKUP.001");
    const std::vector<uint8_t> headerBytes = p.t.FileBytes("ACCTHDR.001");
    const int64_t count = p.c.State().counts.LookupCount;
    int whole = 0, untouched = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("power lost at call " + std::to_string(n));
      p.c.S().CloseAll();
      p.t.WriteFileBytes("LOOKUP.001", lookupBytes);
      p.t.WriteFileBytes("ACCTHDR.001", headerBytes);
      bool injected = false;
      {
        testing::CrashSession dying(p.t);
        ASSERT_TRUE(data::OpenCompanyFiles(dying.session).ok());
        ASSERT_TRUE(data::ComputeFileCounts(dying.session).ok());
        Account a = NewAccount(dying.session, AccountKind::kReceivable);
        dying.FailFrom(n);
        NamePlacement placement;
        platform::Status st =
            InsertNameEntry(dying.session, a, {"Aaron", 0}, AccountKind::kReceivable, &placement);
        injected = dying.Injected();
        EXPECT_EQ(st.ok(), !injected);
        if (st.ok()) {
          EXPECT_TRUE(placement.respread);
          EXPECT_EQ(placement.grew, k.grows);
        }
        dying.Crash();
      }
      p.c.Open();  // the next start
      if (p.c.State().counts.AccountHeaderCount == kEntries + 1) {
        Names names = p.names;
        names[kEntries + 1] = "Aaron";
        ExpectWholeIndex(p.t, p.c, names);
        EXPECT_EQ(p.c.State().counts.LookupCount > count, k.grows);
        ++whole;
      } else {
        EXPECT_TRUE(injected);
        EXPECT_EQ(p.t.FileBytes("LOOKUP.001"), lookupBytes);
        EXPECT_EQ(p.t.FileBytes("ACCTHDR.001"), headerBytes);
        ++untouched;
      }
      if (HasFailure() || !injected) break;
      ASSERT_LT(n, 2000);
    }
    EXPECT_GT(whole, 1);
    EXPECT_GT(untouched, 1);
  }
}

}  // namespace
}  // namespace kestrel::accounts

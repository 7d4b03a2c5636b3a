#include "maintenance/chain_repair.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/posting_records.h"
#include "accounts/write_entry.h"
#include "data/file_damage.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "platform/fault_file_system.h"
#include "support/harness.h"

namespace kestrel::maintenance {
namespace {

using accounts::CachedTotal;
using accounts::NewEntry;
using accounts::test::AccountSetup;
using accounts::test::PostingCompany;
using data::EntryRecord;
using data::HeaderRecord;
using testing::TestSession;

constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kBalances[] = "BALSHT.001";

NewEntry EntryOf(int64_t header, const std::string& id, double amount, CachedTotal total) {
  NewEntry e;
  e.entry.EntAccountId = id;
  e.entry.EntHeaderRecord = header;
  e.entry.EntAmount = amount;
  e.entry.EntBilledDate = accounts::kNotBilled;
  e.entry.EntDate = 61595;
  e.entry.EntKind = "1";
  e.entry.EntItemNumber = 5;
  e.entry.EntEmployeeInitials = "***";
  e.total = total;
  return e;
}

// Sets one field of a stored record, as damage or a cut-off write leaves it.
template <class T, class M>
void Poke(data::Session& s, int channel, int64_t n, M T::*member, M value) {
  T values;
  values.*member = value;
  ASSERT_TRUE(accounts::RewriteFields(*s.File(channel), n, values, member).ok());
}

// A company of three accounts whose chains interleave in ACCOUNT:
//   ADAMS  receivable, ID "AD", carried 10.00: records 2 (100.00), 4 (-40.00), 6 (0.25)
//   BAKER  payable,    ID "BK", carried 0:     records 3 (5.00), 7 (12.34)
//   COOK   employee,   no ID,   carried 0:     record 5 (8.00)
//   DAVIS  receivable, ID "DV", no entries.
struct Company {
  TestSession t;
  PostingCompany c{t};
  int64_t adams = 0, baker = 0, cook = 0, davis = 0;
  // Every account with its ID code and cached total, for the integrity check.
  struct Known {
    int64_t header;
    std::string id;
    CachedTotal total;
  };
  std::vector<Known> known;

  Company() {
    adams =
        c.AddAccount(AccountSetup{.kind = "1", .id = "AD", .name = "ADAMS", .balanceCents = 1000});
    baker = c.AddAccount("2", "BAKER", "BK");
    cook = c.AddAccount("5", "COOK");
    davis = c.AddAccount("1", "DAVIS", "DV");
    known = {{adams, "AD", CachedTotal::kReceivables},
             {baker, "BK", CachedTotal::kPayables},
             {cook, "", CachedTotal::kNone},
             {davis, "DV", CachedTotal::kReceivables}};
    // The totals as the carried balances make them.
    Post(adams, 100);
    Post(baker, 5);
    Post(adams, -40);
    Post(cook, 8);
    Post(adams, 0.25);
    Post(baker, 12.34);
    FixTotals();
  }
  void Post(int64_t header, double amount) {
    for (const Known& k : known) {
      if (k.header == header) {
        ASSERT_TRUE(accounts::WriteEntry(S(), EntryOf(header, k.id, amount, k.total)).ok());
      }
    }
  }
  // BALSHT with the carried 10.00 of ADAMS in the receivables as well as its postings.
  void FixTotals() {
    ASSERT_TRUE(
        accounts::AddToCachedTotal(S(), CachedTotal::kReceivables, 1000 + 6025 - c.Total(1)).ok());
  }
  data::Session& S() { return t.Session(); }
  void Reopen() { PostingCompany::Open(S()); }

  std::vector<int64_t> Chain(int64_t header) {
    std::vector<int64_t> chain;
    int64_t n = c.Header(header).HdrFirstEntry;
    std::set<int64_t> seen;
    while (n > 0 && seen.insert(n).second) {
      chain.push_back(n);
      n = c.Entry(n).EntNextEntry;
    }
    return chain;
  }

  // What the repair must leave, checked in the files: every counted entry of an account on its
  // chain in record order, the chain ending in 0, the header's ends and balance, the totals.
  void ExpectMended() {
    Reopen();
    const int64_t inUse = t.State().counts.EntryCountInUse;
    std::map<int64_t, std::vector<int64_t>> owned;
    std::map<int64_t, int64_t> cents;
    for (int64_t n = 2; n <= inUse; ++n) {
      const EntryRecord e = c.Entry(n);
      for (const Known& k : known)
        if (k.header == e.EntHeaderRecord && k.id == e.EntAccountId) {
          owned[k.header].push_back(n);
          cents[k.header] += data::CentsOf(e.EntAmount);
        }
    }
    int64_t totals[3] = {0, 0, 0};
    for (const Known& k : known) {
      SCOPED_TRACE("account " + std::to_string(k.header));
      const std::vector<int64_t>& chain = owned[k.header];
      EXPECT_EQ(Chain(k.header), chain);
      const HeaderRecord h = c.Header(k.header);
      EXPECT_EQ(h.HdrFirstEntry, chain.empty() ? 0 : chain.front());
      EXPECT_EQ(h.HdrLastEntry, chain.empty() ? 0 : chain.back());
      if (!chain.empty()) {
        EXPECT_EQ(c.Entry(chain.back()).EntNextEntry, 0);
      }
      EXPECT_EQ(h.HdrBalance, h.HdrCarriedBalance + cents[k.header]);
      totals[static_cast<int>(k.total)] += h.HdrBalance;
    }
    EXPECT_EQ(c.Total(1), totals[1]);
    EXPECT_EQ(c.Total(2), totals[2]);
  }

  std::map<std::string, std::vector<uint8_t>> Snapshot() {
    S().CloseAll();
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* name : {kAccount, kHeaders, kBalances}) files[name] = t.FileBytes(name);
    Reopen();
    return files;
  }
};

ChainRepairResult Repair(Company& co) {
  co.Reopen();
  ChainRepairResult r;
  EXPECT_TRUE(RepairChains(co.S(), &r).ok());
  return r;
}

TEST(MaintenanceChainRepair, ConsistentFilesKeepEveryByteAndReportNothing) {
  Company co;
  co.ExpectMended();  // the fixture itself is consistent
  const auto before = co.Snapshot();
  const ChainRepairResult r = Repair(co);
  EXPECT_TRUE(r.report.empty());
  EXPECT_EQ(r.linksChanged, 0);
  EXPECT_EQ(r.headersChanged, 0);
  EXPECT_FALSE(r.totalsChanged);
  EXPECT_EQ(co.Snapshot(), before);
  EXPECT_EQ(co.Chain(co.adams), (std::vector<int64_t>{2, 4, 6}));
  EXPECT_EQ(co.Chain(co.baker), (std::vector<int64_t>{3, 7}));
}

// `operation` over files that fail from mutating call n on, the power then lost. True when the
// failure came before the operation was done; `ok` tells how the operation ended.
bool LosingPowerAt(Company& co, int n, const std::function<bool(data::Session&)>& operation,
                   bool* ok = nullptr) {
  co.S().CloseAll();
  platform::CrashFileSystem crashy(co.t.Platform().files);
  platform::FaultFileSystem dying(crashy);
  platform::Platform p = co.S().platform;
  platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
  data::Session op(onDying);
  op.state = co.t.State();
  PostingCompany::Open(op);
  dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
  const bool done = operation(op);
  if (ok) *ok = done;
  const bool injected = dying.FaultsInjected() > 0;
  crashy.Crash();
  op.CloseAll();
  return injected;
}

bool RepairLosingPowerAt(Company& co, int n) {
  bool ok = false;
  const bool injected = LosingPowerAt(
      co, n, [](data::Session& s) { return RepairChains(s, nullptr).ok(); }, &ok);
  EXPECT_EQ(ok, !injected);
  return injected;
}

// A posting of -7.50 to ADAMS cut off by a power loss at each call it makes: whatever state the
// crash leaves, the repair puts the entry on the chain (when it is counted) with its cents in
// the balance and the total, and a second repair finds nothing left to do.
TEST(MaintenanceChainRepair, APowerLossAtAnyPointOfAPostingIsMended) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    bool ok = false;
    const bool injected = LosingPowerAt(
        co, n,
        [&](data::Session& op) {
          return accounts::WriteEntry(op, EntryOf(co.adams, "AD", -7.5, CachedTotal::kReceivables))
              .ok();
        },
        &ok);

    Repair(co);
    co.ExpectMended();
    co.Reopen();
    const bool counted = co.t.State().counts.EntryCountInUse == 8;
    EXPECT_EQ(co.Chain(co.adams),
              counted ? (std::vector<int64_t>{2, 4, 6, 8}) : (std::vector<int64_t>{2, 4, 6}));
    EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 1000 + 6025 - (counted ? 750 : 0));
    EXPECT_EQ(co.Chain(co.baker), (std::vector<int64_t>{3, 7}));
    if (ok) {
      EXPECT_TRUE(counted);
    }
    const ChainRepairResult again = Repair(co);
    EXPECT_EQ(again.linksChanged + again.headersChanged, 0);
    EXPECT_FALSE(again.totalsChanged);
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
}

// Damage of the kinds a crash or a bad write leaves, each written into the consistent files.
struct Damage {
  const char* what;
  void (*apply)(Company&);
};

const Damage kDamage[] = {
    {"two orphans of different accounts counted after the last entry",
     [](Company& co) {
       EntryRecord e = co.c.Entry(6);  // ADAMS 0.25
       e.EntNextEntry = 0;
       e.EntAmount = 3;
       ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kAccountChannel), 8, e).ok());
       e = co.c.Entry(5);  // COOK
       e.EntAmount = 1.5;
       ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kAccountChannel), 9, e).ok());
       ASSERT_TRUE(accounts::WriteEntryCount(co.S(), 9).ok());
     }},
    {"a chain that runs past its header's last entry, balance and total behind",
     [](Company& co) {
       Poke(co.S(), data::kHeaderChannel, co.adams, &HeaderRecord::HdrLastEntry, int64_t{4});
       Poke(co.S(), data::kHeaderChannel, co.adams, &HeaderRecord::HdrBalance, int64_t{7000});
       ASSERT_TRUE(accounts::AddToCachedTotal(co.S(), CachedTotal::kReceivables, -25).ok());
     }},
    {"a link beyond the file",
     [](Company& co) {
       Poke(co.S(), data::kAccountChannel, 2, &EntryRecord::EntNextEntry, int64_t{5000});
     }},
    {"a link into another account's chain",
     [](Company& co) {
       Poke(co.S(), data::kAccountChannel, 4, &EntryRecord::EntNextEntry, int64_t{7});
     }},
    {"a last entry linked back to the first (a loop)",
     [](Company& co) {
       Poke(co.S(), data::kAccountChannel, 6, &EntryRecord::EntNextEntry, int64_t{2});
     }},
    {"header ends out of the file and on the wrong records",
     [](Company& co) {
       Poke(co.S(), data::kHeaderChannel, co.baker, &HeaderRecord::HdrFirstEntry, int64_t{-3});
       Poke(co.S(), data::kHeaderChannel, co.baker, &HeaderRecord::HdrLastEntry, int64_t{99999});
       Poke(co.S(), data::kHeaderChannel, co.davis, &HeaderRecord::HdrFirstEntry, int64_t{5});
     }},
    {"both totals wrong",
     [](Company& co) {
       ASSERT_TRUE(accounts::AddToCachedTotal(co.S(), CachedTotal::kReceivables, 123).ok());
       ASSERT_TRUE(accounts::AddToCachedTotal(co.S(), CachedTotal::kPayables, -9).ok());
     }},
};

TEST(MaintenanceChainRepair, DamagedLinksBalancesAndTotalsAreMended) {
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.what);
    Company co;
    d.apply(co);
    const ChainRepairResult r = Repair(co);
    EXPECT_GT(r.linksChanged + r.headersChanged + (r.totalsChanged ? 1 : 0), 0);
    EXPECT_TRUE(r.report.empty());
    co.ExpectMended();
    EXPECT_EQ(co.Chain(co.baker).front(), 3);
  }
}

TEST(MaintenanceChainRepair, OrphansJoinTheEndOfTheirOwnChainWithTheirCents) {
  Company co;
  kDamage[0].apply(co);
  Repair(co);
  EXPECT_EQ(co.Chain(co.adams), (std::vector<int64_t>{2, 4, 6, 8}));
  EXPECT_EQ(co.Chain(co.cook), (std::vector<int64_t>{5, 9}));
  EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 1000 + 6025 + 300);
  EXPECT_EQ(co.c.Header(co.cook).HdrBalance, 950);
  EXPECT_EQ(co.c.Total(1), 1000 + 6025 + 300);  // the employee moves no total
  EXPECT_EQ(co.c.Total(2), 1734);
}

// An entry that names a header whose account has another ID code is not that account's: it
// is left off every chain rather than given to a stranger.
TEST(MaintenanceChainRepair, AnEntryWhoseIdCodeDisagreesStaysOffTheChain) {
  Company co;
  EntryRecord e = co.c.Entry(7);  // BAKER 12.34
  e.EntAccountId = "ZZ";
  e.EntNextEntry = 0;
  ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kAccountChannel), 8, e).ok());
  ASSERT_TRUE(accounts::WriteEntryCount(co.S(), 8).ok());
  Poke(co.S(), data::kAccountChannel, 7, &EntryRecord::EntNextEntry, int64_t{8});
  Repair(co);
  EXPECT_EQ(co.Chain(co.baker), (std::vector<int64_t>{3, 7}));
  EXPECT_EQ(co.c.Entry(8).EntNextEntry, 0);
  EXPECT_EQ(co.c.Header(co.baker).HdrBalance, 1734);
}

// Uncounted records past ACCOUNT record 1's count are what a posting left before it counted
// them; the next posting writes over them, so the repair must not link them.
TEST(MaintenanceChainRepair, RecordsBeyondTheCountAreNotLinked) {
  Company co;
  EntryRecord e = co.c.Entry(6);
  e.EntAmount = 50;
  ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kAccountChannel), 8, e).ok());
  const ChainRepairResult r = Repair(co);
  EXPECT_EQ(r.linksChanged + r.headersChanged, 0);
  EXPECT_EQ(co.Chain(co.adams), (std::vector<int64_t>{2, 4, 6}));
}

TEST(MaintenanceChainRepair, BadNameAndTextLinksAreReported) {
  Company co;
  co.Reopen();
  const int64_t messages = co.t.State().counts.MessageCount;
  const int64_t lookups = co.t.State().counts.LookupCount;
  Poke(co.S(), data::kHeaderChannel, co.baker, &HeaderRecord::HdrLookupRecord, lookups + 5);
  Poke(co.S(), data::kHeaderChannel, co.cook, &HeaderRecord::HdrAddress3Record, messages + 1);
  Poke(co.S(), data::kHeaderChannel, co.davis, &HeaderRecord::HdrRemarksRecord, int64_t{-2});
  const ChainRepairResult r = Repair(co);
  const std::string baker = std::to_string(co.baker), cook = std::to_string(co.cook),
                    davis = std::to_string(co.davis);
  EXPECT_EQ(r.report, (std::vector<std::string>{
                          "account header has bad NAME POINTER:  account no. " + baker,
                          "account header missing LAST LINE OF ADDRESS DATA:  account no. " + cook,
                          "account header missing MESSAGE FIELD DATA:  account no. " + davis}));
  // The name link is only reported; the text links are cut.
  EXPECT_EQ(co.c.Header(co.baker).HdrLookupRecord, lookups + 5);
  EXPECT_EQ(co.c.Header(co.cook).HdrAddress3Record, 0);
  EXPECT_EQ(co.c.Header(co.davis).HdrRemarksRecord, 0);
  EXPECT_EQ(co.Chain(co.baker), (std::vector<int64_t>{3, 7}));
}

// A repair cut off by a power loss at any call leaves files that the next repair mends.
TEST(MaintenanceChainRepair, ARepairCutOffAnywhereIsFinishedByTheNext) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    kDamage[0].apply(co);
    kDamage[1].apply(co);
    kDamage[3].apply(co);
    kDamage[6].apply(co);
    const bool injected = RepairLosingPowerAt(co, n);
    if (!injected) {
      co.ExpectMended();
      break;
    }
    Repair(co);
    co.ExpectMended();
    ASSERT_LT(n, 200);
  }
}

// ---- damage that cost entries or records ---------------------------------------------------

void CutFile(Company& co, const char* name, int64_t bytes) {
  co.S().CloseAll();
  std::vector<uint8_t> kept = co.t.FileBytes(name);
  kept.resize(static_cast<size_t>(bytes));
  co.t.WriteFileBytes(name, kept);
  co.Reopen();
}

// The files the way a copy cut short or a damaged control record leaves them. ACCOUNT holds
// ADAMS 2, 4, 6 and BAKER 3, 7 (see Company); record 1 counts 7 records and 4 accounts.
struct Loss {
  const char* what;
  void (*apply)(Company&);
  std::vector<std::string> report;  // with "A" and "B" standing for the account numbers
  std::vector<int64_t> adams, baker;
  int64_t inUse;
};
const Loss kLosses[] = {
    {"ACCOUNT cut after record 5",
     [](Company& co) { CutFile(co, kAccount, 5 * 58); },
     {"ACCOUNT is missing records:  counted 7, held 5",
      "entries lost past the end of ACCOUNT:  account no. A,  0.25 carried forward",
      "entries lost past the end of ACCOUNT:  account no. B,  12.34 carried forward"},
     {2, 4},
     {3},
     5},
    {"ACCOUNT cut inside record 6",
     [](Company& co) { CutFile(co, kAccount, 5 * 58 + 20); },
     {"ACCOUNT ended inside a record:  the part record was cut off",
      "ACCOUNT is missing records:  counted 7, held 5",
      "entries lost past the end of ACCOUNT:  account no. A,  0.25 carried forward",
      "entries lost past the end of ACCOUNT:  account no. B,  12.34 carried forward"},
     {2, 4},
     {3},
     5},
    {"record 1 counting too few records",
     [](Company& co) { ASSERT_TRUE(accounts::WriteEntryCount(co.S(), 5).ok()); },
     {},
     {2, 4, 6},
     {3, 7},
     7},
    {"ACCTHDR cut after three accounts",
     [](Company& co) {
       CutFile(co, kHeaders, 3 * 174);
       co.known.pop_back();  // DAVIS is gone
     },
     {"ACCTHDR is missing account headers:  counted 4, held 3"},
     {2, 4, 6},
     {3, 7},
     7},
};

std::vector<std::string> Named(const Company& co, std::vector<std::string> lines) {
  for (std::string& line : lines) {
    const size_t at = line.find("no. ");
    if (at == std::string::npos) continue;
    const char who = line[at + 4];
    line.replace(at + 4, 1, std::to_string(who == 'A' ? co.adams : co.baker));
  }
  return lines;
}

// The repair names what it could not bring back; the balances stay what they were, the part
// the lost entries held carried forward, and afterwards the files show no damage.
TEST(MaintenanceChainRepair, LostEntriesAndRecordsAreReportedAndTheBalancesKept) {
  for (const Loss& loss : kLosses) {
    SCOPED_TRACE(loss.what);
    Company co;
    loss.apply(co);
    co.Reopen();
    std::string damage;
    ASSERT_TRUE(data::FindAccountDamage(co.S(), &damage).ok());
    EXPECT_FALSE(damage.empty());
    const ChainRepairResult r = Repair(co);
    EXPECT_EQ(r.report, Named(co, loss.report));
    EXPECT_EQ(co.Chain(co.adams), loss.adams);
    EXPECT_EQ(co.Chain(co.baker), loss.baker);
    EXPECT_EQ(co.c.Header(co.adams).HdrBalance, 1000 + 6025);
    EXPECT_EQ(co.c.Header(co.baker).HdrBalance, 1734);
    EXPECT_EQ(co.c.Total(1), 1000 + 6025);
    EXPECT_EQ(co.c.Total(2), 1734);
    co.ExpectMended();
    EXPECT_EQ(co.t.State().counts.EntryCountInUse, loss.inUse);
    EXPECT_EQ(static_cast<int64_t>(co.c.Entry(1).EntAmount), loss.inUse);
    ASSERT_TRUE(data::FindAccountDamage(co.S(), &damage).ok());
    EXPECT_EQ(damage, "");
    const ChainRepairResult again = Repair(co);
    EXPECT_TRUE(again.report.empty());
    EXPECT_EQ(again.linksChanged + again.headersChanged, 0);
  }
}

// A repair of lost entries cut off by a power loss at any call: the next repair brings the
// files to the very bytes of a repair that was never cut off.
TEST(MaintenanceChainRepair, ARepairOfLostEntriesCutOffAnywhereEndsTheSame) {
  std::map<std::string, std::vector<uint8_t>> wanted;
  {
    Company co;
    kLosses[1].apply(co);
    Repair(co);
    wanted = co.Snapshot();
  }
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    kLosses[1].apply(co);
    const bool injected = RepairLosingPowerAt(co, n);
    if (injected) Repair(co);
    EXPECT_EQ(co.Snapshot(), wanted);
    if (!injected) break;
    ASSERT_LT(n, 200);
  }
}

}  // namespace
}  // namespace kestrel::maintenance

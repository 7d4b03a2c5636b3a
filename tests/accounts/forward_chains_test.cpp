// The one-pass chain visit against the walk it stands in for: on sound chains that interleave
// in the file it visits what each walk visits, in order; each kind of damaged link either ends
// the chain as the walk does or marks the chain tangled, never visits something else untold.
#include "accounts/forward_chains.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/account_balance.h"
#include "accounts/account_fixture.h"
#include "data/record_codec.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using testing::TestSession;

using Visits = std::vector<std::pair<int64_t, double>>;  // entry, amount

class ForwardChains : public ::testing::Test {
 protected:
  // Accounts "A".."F", their entries written in turns so that the chains interleave.
  void SetUp() override {
    for (const char* name : {"Able", "Baker", "Carter", "Dodd", "Evans", "Fox"})
      headers.push_back(c.AddAccount("1", name));
    for (int round = 0; round < 4; ++round)
      for (size_t a = 0; a < headers.size(); ++a)
        ids[a].push_back(c.AddEntries(headers[a], {{10.0 * (a + 1) + round}})[0]);
  }

  void Relink(int64_t entry, int64_t next) {
    data::EntryRecord e = c.EntryAt(entry);
    e.EntNextEntry = next;
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kAccountChannel), entry, e).ok());
  }

  Visits Walk(int64_t first) {
    Visits v;
    EXPECT_TRUE(VisitChain(c.S(), first, [&](int64_t n, const data::EntryRecord& e) {
                  v.emplace_back(n, e.EntAmount);
                  return true;
                }).ok());
    return v;
  }

  // The pass over the chains starting at `firsts`: its visits per chain and the tangled flags.
  std::pair<std::vector<Visits>, std::vector<bool>> Pass(const std::vector<int64_t>& firsts) {
    const data::FieldSelection<data::EntryRecord> fields(&data::EntryRecord::EntAmount,
                                                         &data::EntryRecord::EntNextEntry);
    std::vector<Visits> visits(firsts.size());
    std::vector<bool> tangled;
    EXPECT_TRUE(VisitForwardChains(
                    c.S(), firsts, fields,
                    [&](size_t chain, int64_t n, const data::EntryRecord& e) {
                      visits[chain].emplace_back(n, e.EntAmount);
                    },
                    &tangled)
                    .ok());
    return {visits, tangled};
  }

  std::vector<int64_t> Firsts() {
    std::vector<int64_t> firsts;
    for (int64_t h : headers) firsts.push_back(c.Header(h).HdrFirstEntry);
    return firsts;
  }

  TestSession t;
  AccountCompany c{t};
  std::vector<int64_t> headers;
  std::vector<int64_t> ids[6];
};

TEST_F(ForwardChains, SoundInterleavedChainsAreVisitedAsTheirWalks) {
  const std::vector<int64_t> firsts = Firsts();
  auto [visits, tangled] = Pass(firsts);
  for (size_t a = 0; a < firsts.size(); ++a) {
    EXPECT_FALSE(tangled[a]) << a;
    EXPECT_EQ(visits[a], Walk(firsts[a])) << a;
    EXPECT_EQ(visits[a].size(), 4u);
  }
}

TEST_F(ForwardChains, DamagedLinksEndTheChainAsTheWalkDoesOrTangleIt) {
  const int64_t records = c.S().File(data::kAccountChannel)->RecordCount();
  Relink(ids[0][1], ids[0][0]);    // Able: back to its own first entry (a loop)
  Relink(ids[1][2], ids[1][2]);    // Baker: to itself
  Relink(ids[2][1], ids[3][2]);    // Carter runs on into Dodd's chain
  Relink(ids[4][1], records + 5);  // Evans: past the end of the file
  Relink(ids[5][0], 1);            // Fox: to the control record
  std::vector<int64_t> firsts = Firsts();
  firsts.push_back(0);          // an account without entries
  firsts.push_back(firsts[3]);  // two accounts starting at one entry
  auto [visits, tangled] = Pass(firsts);
  const std::vector<bool> expected = {true, true, true, true, false, false, false, true};
  EXPECT_EQ(tangled, expected);
  for (size_t a = 0; a < firsts.size(); ++a) {
    if (!tangled[a]) {
      EXPECT_EQ(visits[a], Walk(firsts[a])) << a;
    }
  }
  EXPECT_EQ(visits[4].size(), 2u);  // Evans ends where its link leaves the file
  EXPECT_EQ(visits[5].size(), 1u);
  EXPECT_TRUE(visits[6].empty());
}

TEST_F(ForwardChains, AChainRunningBackIntoEntriesThePassHasLeftBehindIsTangled) {
  // Baker's third entry links back into Able's chain, which this pass does not follow: the
  // entries it runs on to lie behind the pass, so Baker must be walked.
  Relink(ids[1][2], ids[0][1]);
  auto [visits, tangled] = Pass({Firsts()[1]});
  EXPECT_EQ(tangled, std::vector<bool>{true});
  EXPECT_EQ(Walk(Firsts()[1]).size(), 6u);
}

TEST_F(ForwardChains, APassThatWouldNotReadTheLinksIsRefused) {
  const data::FieldSelection<data::EntryRecord> noLinks(&data::EntryRecord::EntAmount);
  std::vector<bool> tangled;
  int visits = 0;
  const std::vector<int64_t> firsts = Firsts();
  EXPECT_FALSE(VisitForwardChains(
                   c.S(), firsts, noLinks,
                   [&](size_t, int64_t, const data::EntryRecord&) { ++visits; }, &tangled)
                   .ok());
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace kestrel::accounts

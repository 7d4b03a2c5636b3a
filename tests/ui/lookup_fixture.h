// A company data set for the name index tests: the files opened as a function opens them, and
// helpers that write a look-up index and account headers with the codec.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/records.h"
#include "support/harness.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"

namespace kestrel::ui {

// Keys as typed by hand: none is ever waiting behind another, so the name search runs after
// every key (the script keyboard has the whole script waiting).
class HandTypedKeyboard : public platform::Keyboard {
 public:
  explicit HandTypedKeyboard(platform::Keyboard& keys) : keys_(keys) {}
  std::optional<platform::Key> Poll() override { return keys_.Poll(); }
  platform::Key Read() override { return keys_.Read(); }
  std::optional<platform::Key> ReadFor(int ms) override { return keys_.ReadFor(ms); }
  bool Pending() override { return false; }
  void DiscardPending() override { keys_.DiscardPending(); }

 private:
  platform::Keyboard& keys_;
};

// One account: its look-up record's fields and the header record it names.
struct Account {
  std::string name;
  std::string kind = "1";
  std::string id{};
  int64_t header = 0;
};

class LookupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Hooks() = EditorHooks{};
    State().MenuGroup = "2";
    State().MenuItem = "1";
    ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
    ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
  }
  void TearDown() override { Hooks() = EditorHooks{}; }

  data::Session& S() { return t.Session(); }

  // A second session over the same files and screen whose keys come one at a time; it has
  // the run state of the first.
  data::Session& Hand() {
    if (!hand_) {
      platform::HeadlessPlatform& hp = t.Platform();
      handKeys_ = std::make_unique<HandTypedKeyboard>(hp.keyboard);
      handPlatform_ = std::make_unique<platform::Platform>(
          platform::Platform{hp.screen, *handKeys_, hp.printer, hp.clock, hp.files, hp.shell});
      hand_ = std::make_unique<data::Session>(*handPlatform_);
      hand_->state = State();
      EXPECT_TRUE(data::OpenCompanyFiles(*hand_).ok());
    }
    hand_->state = State();
    return *hand_;
  }
  data::RunState& State() { return t.State(); }

  static data::LookupRecord EntryOf(const Account& a) {
    data::LookupRecord r;
    r.LkpKind = a.kind;
    r.LkpName = a.name;
    r.LkpSplit = "00";
    r.LkpAccountId = a.id;
    r.LkpHeaderRecord = a.header;
    return r;
  }

  // Replaces LOOKUP by the start sentinel, `records` from record 2 on and the end sentinel.
  void WriteIndex(const std::vector<data::LookupRecord>& records) {
    platform::RecordFile& file = *S().File(data::kLookupChannel);
    ASSERT_TRUE(file.Truncate(0).ok());
    data::LookupRecord start = data::NewLookupRecord(1);
    int64_t n = 1;
    ASSERT_TRUE(data::WriteRecord(file, n++, start).ok());
    for (const data::LookupRecord& r : records) ASSERT_TRUE(data::WriteRecord(file, n++, r).ok());
    ASSERT_TRUE(data::WriteRecord(file, n, data::NewLookupRecord(data::kNewLookupRecords)).ok());
    State().counts.LookupCount = n;
  }

  // The index of 8.1: every account followed by a free slot; each header written with its
  // look-up record. Accounts without a header number get header n for the n-th account.
  void WriteSpreadIndex(std::vector<Account> accounts) {
    std::vector<data::LookupRecord> records;
    for (size_t i = 0; i < accounts.size(); ++i) {
      if (accounts[i].header == 0) accounts[i].header = static_cast<int64_t>(i) + 1;
      records.push_back(EntryOf(accounts[i]));
      records.push_back(FreeSlotRecord());
    }
    WriteIndex(records);
    for (size_t i = 0; i < accounts.size(); ++i)
      WriteHeader(accounts[i].header, 2 + 2 * static_cast<int64_t>(i));
  }

  void WriteHeader(int64_t record, int64_t lookupRecord) {
    data::HeaderRecord h;
    h.HdrLookupRecord = lookupRecord;
    h.HdrAddress1 = "Address of " + std::to_string(record);
    platform::RecordFile& file = *S().File(data::kHeaderChannel);
    ASSERT_TRUE(data::WriteRecord(file, record, h).ok());
    State().counts.AccountHeaderCount = std::max(State().counts.AccountHeaderCount, record);
  }

  data::HeaderRecord Header(int64_t record) {
    data::HeaderRecord h;
    EXPECT_TRUE(data::ReadRecord(*S().File(data::kHeaderChannel), record, &h).ok());
    return h;
  }

  std::vector<data::LookupRecord> IndexRecords() {
    std::vector<data::LookupRecord> records;
    platform::RecordFile& file = *S().File(data::kLookupChannel);
    for (int64_t n = 1; n <= file.RecordCount(); ++n) {
      data::LookupRecord r;
      EXPECT_TRUE(data::ReadRecord(file, n, &r).ok());
      records.push_back(r);
    }
    return records;
  }

  testing::TestSession t;
  std::unique_ptr<HandTypedKeyboard> handKeys_;
  std::unique_ptr<platform::Platform> handPlatform_;
  std::unique_ptr<data::Session> hand_;
};

}  // namespace kestrel::ui

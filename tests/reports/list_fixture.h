// A company for the customer and vendor list tests: the account fixture's profile (11-inch
// continuous plain paper, today 06-15-95) in menu 9.6 or 9.7, accounts with their address
// lines, telephone and remarks written through the record layouts, and readers of the printed
// lines and of the export file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/record_codec.h"
#include "data/records.h"
#include "support/harness.h"
#include "ui/report_writer.h"

namespace kestrel::reports::list_test {

using kestrel::testing::TestSession;

struct AccountSpec {
  std::string kind = "1";
  std::string indexName = "";
  int split = 0;
  std::string id = "";
  std::string address1 = "", address2 = "", address3 = "";
  std::string telephone = "";  // as stored: ten characters, right-aligned
  std::string remarks = "";
};

class ListCompany {
 public:
  explicit ListCompany(const std::string& menuItem = "6") : c(t, "9", menuItem) {}

  // Writes the account (and its NMESSAG lines); returns its header record number.
  int64_t Add(const AccountSpec& wanted) {
    data::HeaderRecord h = accounts::account_test::AccountCompany::NewHeader();
    h.HdrAddress1 = wanted.address1;
    h.HdrAddress2 = wanted.address2;
    h.HdrTelephone = wanted.telephone;
    if (!wanted.address3.empty()) h.HdrAddress3Record = AddMessage(wanted.address3);
    if (!wanted.remarks.empty()) h.HdrRemarksRecord = AddMessage(wanted.remarks);
    return c.AddAccount(wanted.kind, wanted.indexName, h, wanted.id, wanted.split);
  }

  int64_t AddMessage(const std::string& text) {
    int64_t& count = t.State().counts.MessageCount;
    data::MessageRecord m;
    m.MsgText = text;
    EXPECT_TRUE(data::WriteRecord(*t.Session().File(data::kMessageChannel), ++count, m).ok());
    return count;
  }

  TestSession::Ended Run(const std::string& keys, void (*step)(data::Session&)) {
    t.Keys(keys);
    return t.Run(step);
  }

  // The printed lines without the cancel of condensed print that the printer question sends
  // in front of the first one (nothing at all when only that was sent).
  std::vector<std::string> Printed() const {
    std::vector<std::string> lines = t.Printed();
    if (!lines.empty() && !lines[0].empty() && lines[0][0] == '\x12') lines[0].erase(0, 1);
    if (lines.size() == 1 && lines[0].empty() && !t.Printed()[0].empty()) lines.clear();
    return lines;
  }

  std::string FileText(const std::string& hostName) const {
    std::vector<uint8_t> bytes = t.FileBytes(hostName);
    return std::string(bytes.begin(), bytes.end());
  }

  TestSession t;
  accounts::account_test::AccountCompany c;
};

// A printed line: texts at print columns, trailing blanks removed as the printer gets them.
inline std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  ui::PrintRow row;
  for (const auto& [col, text] : parts) row.At(col, text);
  std::string out = row.Text();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace kestrel::reports::list_test

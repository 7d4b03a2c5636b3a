#include "setup/setup_operations.h"

#include <vector>

#include "data/item_record.h"
#include "data/profile.h"
#include "data/record_codec.h"
#include "data/text_records.h"
#include "inventory/item_file_create.h"
#include "platform/platform.h"
#include "setup/security_password.h"
#include "ui/line_editor.h"

namespace kestrel::setup {
namespace {

// The open item file, with its reserved records: the set-up writes answers into records 7
// and 9, which a missing or cut file would not have.
platform::Status ItemFile(data::Session& s, platform::RecordFile** file) {
  *file = s.File(data::kItemChannel);
  if (*file == nullptr || (*file)->RecordCount() < inventory::kFirstRealItem) {
    platform::Status st = inventory::CreateItemFile(s);
    if (!st.ok()) return st;
    *file = s.File(data::kItemChannel);
  }
  return platform::Status::Ok();
}

// Rewrites one field of item record `item`, leaving every other byte as the file holds it.
template <class M>
platform::Status UpdateItemField(data::Session& s, int item, M data::ItemRecord::*member,
                                 const data::ItemRecord& values) {
  platform::RecordFile* file = nullptr;
  platform::Status st = ItemFile(s, &file);
  if (!st.ok()) return st;
  std::vector<uint8_t> bytes(static_cast<size_t>(file->RecordLength()), ' ');
  st = file->Read(item, bytes);
  if (!st.ok()) return st;
  st = data::EncodeField(member, values, std::span<uint8_t>(bytes));
  if (!st.ok()) return st;
  return file->Write(item, bytes);
}

}  // namespace

platform::Status ReadHourlyRates(data::Session& s, std::array<double, 4>* rates) {
  platform::RecordFile* file = nullptr;
  platform::Status st = ItemFile(s, &file);
  if (!st.ok()) return st;
  data::ItemRecord item;
  st = data::ReadRecord(*file, kTimeBillingItem, &item);
  if (!st.ok()) return st;
  *rates = {item.ItemPriceA, item.ItemPriceB, item.ItemPriceC, item.ItemPriceD};
  return platform::Status::Ok();
}

platform::Status WriteHourlyRates(data::Session& s, const std::array<double, 4>& rates) {
  data::ItemRecord values;
  values.ItemPriceA = rates[0];
  values.ItemPriceB = rates[1];
  values.ItemPriceC = rates[2];
  values.ItemPriceD = rates[3];
  for (double data::ItemRecord::*price :
       {&data::ItemRecord::ItemPriceA, &data::ItemRecord::ItemPriceB, &data::ItemRecord::ItemPriceC,
        &data::ItemRecord::ItemPriceD}) {
    platform::Status st = UpdateItemField(s, kTimeBillingItem, price, values);
    if (!st.ok()) return st;
  }
  return platform::Status::Ok();
}

platform::Status WriteReservedItemName(data::Session& s, int item, const std::string& name) {
  data::ItemRecord values;
  values.ItemDescription = name;
  return UpdateItemField(s, item, &data::ItemRecord::ItemDescription, values);
}

std::string LedgerCodeOfListChoice(data::Session& s, int64_t record) {
  platform::RecordFile* file = s.File(data::kBalanceChannel);
  if (file == nullptr || record < 3) return "";
  data::BalanceRecord line;
  if (!data::ReadRecord(*file, record, &line).ok()) return "";
  // The code is the last six characters of the value, right-aligned.
  std::string code =
      line.BalValue.size() > 6 ? line.BalValue.substr(line.BalValue.size() - 6) : line.BalValue;
  const size_t first = code.find_first_not_of(' ');
  return first == std::string::npos ? "" : code.substr(first);
}

void StoreBusinessName(data::Session& s, const std::string& name) {
  const size_t first = name.find_first_not_of(' ');
  const std::string trimmed =
      first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
  // Kept as it is typed: loading the profile shows element 27 as element 0 again.
  s.state.profile[27] = trimmed;
  s.state.profile[0] = trimmed;
}

bool DataPrefixIsWritable(data::Session& s, const std::string& prefix) {
  platform::FileSystem& files = s.platform.files;
  const std::string name = prefix + "TEST.PRO";
  if (files.HostPath(name).empty()) return false;
  const bool existed = files.Exists(name);
  // Appending nothing creates the file without touching one that is already there.
  if (!files.AppendLines(name, {}).ok()) return false;
  if (existed) return true;
  return files.Delete(name).ok();
}

void RebuildToday(data::Session& s) {
  s.state.profile[76] = data::TodayElement(s.platform.clock.Now(), s.state.profile[75]);
}

void SaveSetup(data::Session& s, bool twoDiskette) {
  if (twoDiskette) {
    // The profile lives on the program diskette, which a two-diskette operator may have taken
    // out for a data diskette meanwhile.
    while (!s.platform.files.Exists(data::ProfileFileName(s.state))) {
      ui::AskContinue(s, "61 Place KESTREL LEDGER Program Drive A diskette in Drive A: Press C/R");
    }
  }
  SealLegacyPassword(s.state.profile);
  const platform::Status st = data::WriteProfile(s);
  if (!st.ok()) platform::Fatal("cannot write the company profile: " + st.ToString());
}

}  // namespace kestrel::setup

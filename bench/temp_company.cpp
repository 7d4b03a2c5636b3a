/*
 * Builds a throwaway company on the headless platform and holds one session open on its files, so
 * that benchmarks can grow them, set copies aside and go back to those. Files are copied only
 * while the session has them closed, and the same path then opens them again and recomputes the
 * counts.
 */
#include "temp_company.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "bench_support.h"
#include "data/company_files.h"
#include "data/records.h"

namespace kestrel::bench {

// Each member is built from the ones before it, so their declaration order in the class matters. A
// caller's keyboard is used but never deleted here.
TempCompany::TempCompany(const std::string& menuItem, platform::Keyboard* keyboard)
    : home_(MakeHome()),
      headless_(home_),
      platform_{headless_.screen,  keyboard ? *keyboard : headless_.keyboard,
                headless_.printer, headless_.clock,
                headless_.files,   headless_.shell},
      session_(platform_) {
  session_.state.MenuGroup = "2";
  session_.state.MenuItem = menuItem;
  Check(data::OpenCompanyFiles(session_));
  Check(data::ComputeFileCounts(session_));
}

// The files are closed before their folder goes; the error code keeps a failed removal from
// throwing out of the destructor.
TempCompany::~TempCompany() {
  session_.CloseAll();
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

void TempCompany::Reopen() {
  session_.CloseAll();
  Check(data::OpenCompanyFiles(session_));
  Check(data::ComputeFileCounts(session_));
}

void TempCompany::Keep(const std::string& label, std::initializer_list<const char*> files) {
  Copy("", label + "-", files);
}

void TempCompany::Restore(const std::string& label, std::initializer_list<const char*> files) {
  Copy(label + "-", "", files);
}

// The prefixes name files in one folder: Keep with label "full" copies LOOKUP.001 to
// full-LOOKUP.001, and Restore copies it back. Where no kept copy exists, Restore leaves the
// present file as it is.
void TempCompany::Copy(const std::string& from, const std::string& to,
                       std::initializer_list<const char*> files) {
  session_.CloseAll();
  for (const char* base : files)
    if (std::filesystem::exists(home_ + "/" + from + base))
      std::filesystem::copy_file(home_ + "/" + from + base, home_ + "/" + to + base,
                                 std::filesystem::copy_options::overwrite_existing);
  Reopen();
}

// A name that yields no index name throws before the insertion and the save.
accounts::NamePlacement TempCompany::AddAccount(const std::string& typed) {
  accounts::Account account = accounts::NewAccount(session_, accounts::AccountKind::kReceivable);
  std::optional<accounts::IndexName> name = accounts::IndexNameOf(typed);
  if (!name) throw std::runtime_error("refused name " + typed);
  accounts::NamePlacement placement;
  Check(accounts::InsertNameEntry(session_, account, *name, accounts::AccountKind::kReceivable,
                                  &placement));
  Check(accounts::SaveAccount(session_, account));
  return placement;
}

// Both channels must be open. Names go in as given, neither sorted nor checked for duplicates.
// Three names fill look-up records 2 to 4 between sentinels 1 and 5, with headers 1 to 3; later
// headers stay, since only the look-up file is truncated.
void WritePackedIndex(data::Session& session, const std::vector<std::string>& names) {
  platform::RecordFile& lookup = *session.File(data::kLookupChannel);
  platform::RecordFile& headers = *session.File(data::kHeaderChannel);
  Check(lookup.Truncate(0));
  Check(data::WriteRecord(lookup, 1, data::NewLookupRecord(1)));
  const int64_t count = static_cast<int64_t>(names.size());
  for (int64_t i = 0; i < count; ++i) {
    data::LookupRecord entry;
    entry.LkpKind = "1";
    entry.LkpName = names[static_cast<size_t>(i)];
    entry.LkpSplit = "00";
    entry.LkpHeaderRecord = i + 1;
    Check(data::WriteRecord(lookup, i + 2, entry));
    data::HeaderRecord header;
    header.HdrLookupRecord = i + 2;
    Check(data::WriteRecord(headers, i + 1, header));
  }
  Check(data::WriteRecord(lookup, count + 2, data::NewLookupRecord(data::kNewLookupRecords)));
  Check(lookup.Sync());
  Check(headers.Sync());
}

}  // namespace kestrel::bench

// A new company in a temporary folder of its own, deleted with it, for the benchmarks of the
// name index and of adding accounts: its session open on the company files, copies of files
// to go back to between runs, and accounts added as the add screen adds them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "accounts/name_insert.h"
#include "data/session.h"
#include "platform/headless.h"

namespace kestrel::bench {

class TempCompany {
 public:
  // `keyboard`, when given, takes the place of the headless one (a typist of the benchmark's).
  explicit TempCompany(const std::string& menuItem = "1", platform::Keyboard* keyboard = nullptr);
  ~TempCompany();
  TempCompany(const TempCompany&) = delete;
  TempCompany& operator=(const TempCompany&) = delete;

  data::Session& Session() { return session_; }

  // Closes and opens the company files again, counts included.
  void Reopen();
  // Copies of `files` ("LOOKUP.001" ...) kept under "label-" and put back from there; a file
  // that does not exist is passed over.
  void Keep(const std::string& label, std::initializer_list<const char*> files);
  void Restore(const std::string& label, std::initializer_list<const char*> files);

  // One new receivable account, as the add screen makes it once a name is typed, then saved.
  accounts::NamePlacement AddAccount(const std::string& typed);

 private:
  void Copy(const std::string& from, const std::string& to,
            std::initializer_list<const char*> files);

  std::string home_;
  platform::HeadlessPlatform headless_;
  platform::Platform platform_;
  data::Session session_;
};

// Writes `names` as the whole index, one entry after another with no free slot between them
// (entry i on look-up record i + 2, naming header i + 1, which points back), the end sentinel
// after them, as a company whose index was filled by a conversion; synced.
void WritePackedIndex(data::Session& session, const std::vector<std::string>& names);

}  // namespace kestrel::bench

/*
 * Runs the journal export as a chain of checks that stops at the first failure with a message and
 * status 1. The profile is copied into the session first, because the data prefix taken from it
 * decides where the data files are looked for. Only then are they opened, and the export passes
 * its text piece by piece to the output file.
 */
#include "start/journal_export_run.h"

#include <memory>
#include <vector>

#include "data/company_files.h"
#include "data/profile.h"
#include "data/records.h"
#include "data/session.h"
#include "platform/host_text_file.h"
#include "reports/journal_export.h"

namespace kestrel::start {

int RunJournalExport(platform::Platform& platform, const std::string& company,
                     const std::string& file, std::string* message) {
  data::Session s(platform);
  s.state.CompanySuffix = "." + company;
  if (!data::IsValidCompanySuffix(s.state.CompanySuffix)) {
    *message = "\"" + company + "\" is no company code";
    return 1;
  }
  // The profile is read as it stands: an export changes nothing of the company.
  std::vector<std::string> lines;
  platform::Status st =
      data::ReadProfileLines(s.platform.files, data::ProfileFileName(s.state), &lines);
  if (!st.ok()) {
    *message = "company " + company + " has no profile (" + data::ProfileFileName(s.state) +
               "): " + st.message();
    return 1;
  }
  // Line k holds element k, hence the shift by one; lines past 80 are ignored, and elements
  // without a line keep their initial value.
  for (size_t k = 1; k <= 80 && k <= lines.size(); ++k) s.state.profile[k] = lines[k - 1];
  s.state.profile[0] = s.state.profile[27];
  s.state.DataPrefix = data::DataPrefixFor(s.state.profile[16]);
  for (const char* base : {data::kAccountBase, data::kHeaderBase}) {
    if (!s.platform.files.Exists(s.DataFileName(base))) {
      *message = "company " + company + " has no data file " + s.DataFileName(base);
      return 1;
    }
  }
  st = data::OpenDataFile(s, data::kAccountFile);
  if (st.ok()) st = data::OpenCompanyFiles(s);
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (!st.ok()) {
    *message = "the data files of company " + company + " cannot be read: " + st.ToString();
    return 1;
  }
  std::unique_ptr<platform::HostTextFile> out;
  st = platform::HostTextFile::Create(file, &out);
  if (st.ok())
    st = reports::ExportJournal(s, [&](std::string_view text) { return out->Write(text); });
  // Committed only after the whole export succeeded. The files are closed either way, and `st`
  // still holds the first error for the message.
  if (st.ok()) st = out->Commit();
  s.CloseAll();
  if (!st.ok()) {
    *message = "the journal was not written: " + st.ToString();
    return 1;
  }
  return 0;
}

}  // namespace kestrel::start

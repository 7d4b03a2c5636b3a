#include "billing/aging.h"

#include <optional>
#include <string>
#include <vector>

#include "accounts/account_balance.h"
#include "accounts/account_file.h"
#include "accounts/account_header_fields.h"
#include "accounts/account_names.h"
#include "accounts/forward_chains.h"
#include "accounts/write_entry.h"
#include "data/date_key.h"
#include "data/journaled.h"
#include "data/lookup_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "data/text_records.h"
#include "ui/dates.h"
#include "ui/name_index.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::billing {
namespace {

using accounts::AccountKind;
using platform::Status;

using data::kMainMenuStep;
constexpr int kFirstIndexEntry = data::kFirstLookupEntry;
constexpr int kPrinterTypeLine = 28;
constexpr int kTodayLine = 76;
constexpr int kNameWidth = 31;

// The wide layout (printer type "D") and the 80-column one.
struct Layout {
  bool wide = false;
  int amountsColumn = 0;  // the balance, then the four buckets
  int amountWidth = 0;
  const char* picture = "";
  int titleColumn = 0;
  int pageColumn = 0;
  int dateColumn = 0;
  int percentColumn = 0;  // under the first bucket
};

constexpr const char* kWidePicture = "$$#######,,.##";
constexpr const char* kNarrowPicture = "$$######,.##";
constexpr const char* kPercentPicture = "#########.#%";

Layout LayoutOf(const data::Profile& profile, AccountKind kind) {
  const bool payables = kind == AccountKind::kPayable;
  if (profile[kPrinterTypeLine] == "D")
    return {true, 58, 14, kWidePicture, payables ? 51 : 49, 122, 60, 72};
  return {false, 21, 12, kNarrowPicture, payables ? 27 : 25, 70, 33, 33};
}

std::string ReportTitle(AccountKind kind) {
  return std::string("ACCOUNTS ") + (kind == AccountKind::kPayable ? "PAY" : "RECEIV") +
         "ABLE AGING REPORT";
}

// The balance and the four buckets from the layout's amount column on.
ui::PrintRow& AddAmounts(ui::PrintRow& row, const Layout& layout, int64_t balance,
                         const std::array<int64_t, kAgingBuckets>& buckets) {
  row.Amount(layout.amountsColumn, layout.picture, data::DollarsOf(balance));
  for (int b = 0; b < kAgingBuckets; ++b)
    row.Amount(layout.amountsColumn + (b + 1) * layout.amountWidth, layout.picture,
               data::DollarsOf(buckets[b]));
  return row;
}

void PrintHeading(data::Session& s, AccountKind kind, const Layout& layout, ui::ReportWriter& w) {
  const data::Profile& p = s.state.profile;
  if (layout.wide) {
    for (int line = 0; line <= 4; ++line)
      w.Line(ui::PrintRow().CentredOn(67, data::TrimRight(p[line])));
  } else {
    w.CompanyHeading();
  }
  w.Blank();
  w.Line(ui::PrintRow()
             .At(layout.titleColumn, ReportTitle(kind))
             .At(layout.pageColumn, "PAGE " + std::to_string(w.Page())));
  w.Blank();
  const std::string today =
      layout.wide ? ui::ToOperatorFormat(p, data::TodayDate(p)) : data::Padded(p[kTodayLine], 10);
  w.Line(ui::PrintRow().At(layout.dateColumn, "DATE " + today));
  w.Blank();
  if (layout.wide) {
    w.Line(ui::PrintRow()
               .At(1, "NAME")
               .At(35, "TELEPHONE")
               .At(48, "ACCOUNT NO")
               .At(65, "BALANCE")
               .At(77, "0-1 MONTH")
               .At(90, "1-2 MONTHS")
               .At(104, "2-3 MONTHS")
               .At(115, "OVER 3 MONTHS"));
  } else {
    w.Line(ui::PrintRow()
               .At(1, "ACCOUNT")
               .At(26, "BALANCE")
               .At(36, "0-1 MONTH")
               .At(47, "1-2 MONTHS")
               .At(59, "2-3 MONTHS")
               .At(72, "3+ MONTHS"));
  }
  w.Blank();
}

// The lines of one account, without the blank line or page end that follows it.
std::vector<std::string> AccountLines(data::Session& s, const Layout& layout,
                                      const data::LookupRecord& lookup, int64_t headerRecord,
                                      const data::HeaderRecord& header, const AgedAccount& aged) {
  const std::string name = data::Padded(lookup.LkpName, kNameWidth);
  const std::string number = accounts::AccountNumberText(lookup.LkpAccountId, headerRecord);
  const std::string phone = accounts::TelephoneShown(header.HdrTelephone);
  const bool hasPhone = phone.find_first_not_of(' ') != std::string::npos;

  std::vector<std::string> lines;
  if (layout.wide) {
    ui::PrintRow row;
    row.At(1, name).At(33, phone).At(48, number);
    lines.push_back(AddAmounts(row, layout, aged.balance, aged.buckets).Text());
  } else {
    lines.push_back(name);
    ui::PrintRow row;
    row.At(1, "NUMBER: " + number);
    lines.push_back(AddAmounts(row, layout, aged.balance, aged.buckets).Text());
    if (hasPhone) lines.push_back("PHONE: " + phone);
  }
  const std::string remarks = accounts::ReadMessageText(s, header.HdrRemarksRecord);
  if (accounts::IsMessageRecord(s, header.HdrRemarksRecord)) lines.push_back(remarks);
  return lines;
}

void PrintTotals(const Layout& layout, const AgingRun& run, ui::ReportWriter& w) {
  if (!w.Blank()) return;
  ui::PrintRow totals;
  totals.At(1, "TOTALS");
  if (!w.Line(AddAmounts(totals, layout, run.totalBalance, run.totals))) return;
  if (!w.Blank()) return;
  if (!w.Line("PERCENTAGES OF TOTAL")) return;
  ui::PrintRow percentages;
  for (int b = 0; b < kAgingBuckets; ++b)
    percentages.Amount(layout.percentColumn + b * layout.amountWidth, kPercentPicture,
                       BucketPercentage(run.totals[b], run.totalBalance));
  w.Line(percentages);
}

Status StoreCachedTotal(data::Session& s, AccountKind kind, int64_t cents) {
  const accounts::CachedTotal total = accounts::CachedTotalOf(kind);
  platform::RecordFile* file = s.File(data::kBalanceChannel);
  if (total == accounts::CachedTotal::kNone || file == nullptr) return Status::Ok();
  data::BalanceRecord record;
  Status st = data::ReadRecord(*file, static_cast<int64_t>(total), &record);
  if (!st.ok() && !st.IsNotFound()) return st;
  // Moving the total by the difference writes the field just as a posting does.
  return accounts::AddToCachedTotal(s, total, cents - data::BalanceCents(record));
}

// The ages of the accounts of `kind` that the report will print, by header record: those the
// name index names with a balance other than 0.
Status AgeIndexedAccounts(data::Session& s, AccountKind kind, const AgingCutOffs& cutOffs,
                          std::vector<std::optional<AgedAccount>>* ages);

}  // namespace

AgingCutOffs AgingCutOffsOf(int64_t todayKey) {
  const int64_t month = todayKey / 100 % 100;
  AgingCutOffs c;
  // 10000 back is a year; 10000 - 900 is a year back and nine months on: three months back
  // across the turn of the year, the day kept.
  c.threeMonths = month <= 3 ? todayKey - 9100 : todayKey - 300;
  c.twoMonths = month <= 2 ? todayKey - 9000 : todayKey - 200;
  c.oneMonth = month <= 1 ? todayKey - 8900 : todayKey - 100;
  return c;
}

AgingBucket BucketOfDate(const AgingCutOffs& cutOffs, int64_t dateKey) {
  if (dateKey <= cutOffs.threeMonths) return kOverThreeMonths;
  if (dateKey <= cutOffs.twoMonths) return kTwoToThreeMonths;
  if (dateKey <= cutOffs.oneMonth) return kOneToTwoMonths;
  return kCurrentMonth;
}

namespace {

// The fields aging reads of an entry: its amount and dates, and the link.
const data::FieldSelection<data::EntryRecord>& AgingFields() {
  static const data::FieldSelection<data::EntryRecord> kFields(
      &data::EntryRecord::EntAmount, &data::EntryRecord::EntBilledDate, &data::EntryRecord::EntDate,
      &data::EntryRecord::EntNextEntry);
  return kFields;
}

// What aging takes of one entry: its cents and the bucket they go to before credits are carried
// forward (a credit is the oldest money; a receivable entry not billed yet is current).
struct AgedEntry {
  int64_t cents = 0;
  AgingBucket bucket = kCurrentMonth;
};

AgedEntry AgeEntry(const data::EntryRecord& entry, bool receivables, const AgingCutOffs& cutOffs) {
  AgedEntry aged;
  aged.cents = data::CentsOf(entry.EntAmount);
  if (aged.cents < 0) {
    aged.bucket = kOverThreeMonths;
  } else if (receivables && entry.EntBilledDate == accounts::kNotBilled) {
    aged.bucket = kCurrentMonth;
  } else {
    const int64_t date = receivables ? entry.EntBilledDate : entry.EntDate;
    aged.bucket = BucketOfDate(cutOffs, data::DateKeyOfNumber(static_cast<double>(date)));
  }
  return aged;
}

// The buckets of an account from its carried-forward balance and its entries' shares.
class AgedTotal {
 public:
  explicit AgedTotal(const data::HeaderRecord& header) {
    aged_.buckets[kOverThreeMonths] = header.HdrCarriedBalance;
  }
  void Add(const AgedEntry& entry) { aged_.buckets[entry.bucket] += entry.cents; }
  AgedAccount Finish() {
    auto& b = aged_.buckets;
    // Credits beyond what an older bucket holds pay off the next younger one.
    for (int from = kOverThreeMonths; from > kCurrentMonth; --from) {
      if (b[from] < 0) {
        b[from - 1] += b[from];
        b[from] = 0;
      }
    }
    for (int64_t cents : b) aged_.balance += cents;
    return aged_;
  }

 private:
  AgedAccount aged_;
};

}  // namespace

Status AgeAccount(data::Session& s, AccountKind kind, const data::HeaderRecord& header,
                  const AgingCutOffs& cutOffs, AgedAccount* aged) {
  const bool receivables = kind == AccountKind::kReceivable;
  AgedTotal total(header);
  Status st = accounts::VisitChain(s, header.HdrFirstEntry, AgingFields(),
                                   [&](int64_t, const data::EntryRecord& entry) {
                                     total.Add(AgeEntry(entry, receivables, cutOffs));
                                     return true;
                                   });
  *aged = total.Finish();
  return st;
}

Status AgeAccounts(data::Session& s, AccountKind kind, std::span<const data::HeaderRecord> headers,
                   const AgingCutOffs& cutOffs, std::vector<AgedAccount>* aged) {
  const bool receivables = kind == AccountKind::kReceivable;
  std::vector<int64_t> firsts;
  std::vector<AgedTotal> totals;
  firsts.reserve(headers.size());
  totals.reserve(headers.size());
  for (const data::HeaderRecord& h : headers) {
    firsts.push_back(h.HdrFirstEntry);
    totals.emplace_back(h);
  }
  std::vector<bool> tangled;
  Status st = accounts::VisitForwardChains(
      s, firsts, AgingFields(),
      [&](size_t chain, int64_t, const data::EntryRecord& entry) {
        totals[chain].Add(AgeEntry(entry, receivables, cutOffs));
      },
      &tangled);
  aged->clear();
  if (!st.ok()) return st;
  aged->reserve(headers.size());
  for (size_t i = 0; i < headers.size(); ++i) {
    if (!tangled[i]) {
      aged->push_back(totals[i].Finish());
      continue;
    }
    AgedAccount walked;
    st = AgeAccount(s, kind, headers[i], cutOffs, &walked);
    if (!st.ok()) return st;
    aged->push_back(walked);
  }
  return Status::Ok();
}

namespace {

Status AgeIndexedAccounts(data::Session& s, AccountKind kind, const AgingCutOffs& cutOffs,
                          std::vector<std::optional<AgedAccount>>* ages) {
  const char kindCharacter = accounts::WordsOf(kind).lookupKind;
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  platform::RecordFile* headerFile = s.File(data::kHeaderChannel);
  // Without the files the report finds nothing to age in advance; it says what is missing.
  if (!lookup || !headerFile) return Status::Ok();
  Status st = data::detail::CheckLength(lookup->RecordLength(), data::LookupRecord::kRecordLength);
  if (st.ok())
    st = data::detail::CheckLength(headerFile->RecordLength(), data::HeaderRecord::kRecordLength);
  if (!st.ok()) return st;
  // Only what picks the accounts and starts their chains is read here.
  static const data::FieldSelection<data::LookupRecord> kIndexFields(
      &data::LookupRecord::LkpName, &data::LookupRecord::LkpKind,
      &data::LookupRecord::LkpHeaderRecord);
  static const data::FieldSelection<data::HeaderRecord> kHeaderFields(
      &data::HeaderRecord::HdrFirstEntry, &data::HeaderRecord::HdrCarriedBalance,
      &data::HeaderRecord::HdrBalance);
  std::vector<int64_t> records;
  std::vector<data::HeaderRecord> headers;
  std::vector<bool> taken;
  std::vector<uint8_t> bytes(static_cast<size_t>(headerFile->RecordLength()));
  data::LookupRecord record;
  data::RecordScan scan(*lookup, kFirstIndexEntry, s.state.counts.LookupCount);
  while (scan.Next()) {
    kIndexFields.Decode(scan.Bytes(), &record);
    if (ui::IsEndSentinel(record)) break;
    if (record.LkpKind.empty() || record.LkpKind[0] != kindCharacter) continue;
    const int64_t n = record.LkpHeaderRecord;
    if (!accounts::IsAccountRecord(s, n)) continue;
    if (n >= static_cast<int64_t>(taken.size())) taken.resize(static_cast<size_t>(n + 1));
    if (taken[static_cast<size_t>(n)]) continue;
    taken[static_cast<size_t>(n)] = true;
    st = headerFile->Read(n, bytes);
    if (!st.ok()) return st;
    data::HeaderRecord header;
    kHeaderFields.Decode(bytes, &header);
    if (header.HdrBalance == 0) continue;
    records.push_back(n);
    headers.push_back(header);
  }
  if (!scan.status().ok()) return scan.status();
  std::vector<AgedAccount> aged;
  st = AgeAccounts(s, kind, headers, cutOffs, &aged);
  if (!st.ok()) return st;
  ages->assign(taken.size(), std::nullopt);
  for (size_t i = 0; i < records.size(); ++i) (*ages)[static_cast<size_t>(records[i])] = aged[i];
  return Status::Ok();
}

}  // namespace

double BucketPercentage(int64_t bucketCents, int64_t totalCents) {
  if (totalCents == 0) return 100.0;
  // Hundredths of a percent, truncated towards zero.
  const long double hundredths =
      static_cast<long double>(bucketCents) * 10000.0L / static_cast<long double>(totalCents);
  return static_cast<double>(static_cast<int64_t>(hundredths)) / 100.0;
}

AgingRun AgingReport(data::Session& s, AccountKind kind) {
  AgingRun run;
  if (!accounts::OpenAccountFiles(s)) return run;
  s.state.StepCode = kMainMenuStep;

  const data::Profile& profile = s.state.profile;
  const Layout layout = LayoutOf(profile, kind);
  const AgingCutOffs cutOffs = AgingCutOffsOf(data::TodayKey(profile));

  ui::ReportWriter::Options options;
  options.heading = [&s, kind, &layout](ui::ReportWriter& w) { PrintHeading(s, kind, layout, w); };
  // Pages are ended between accounts only (below), so an account never runs across two pages.
  options.pageFull = 1 << 30;
  options.condensed = layout.wide;
  ui::ReportWriter w(s, options);
  if (!w.Start().Go()) return run;
  run.printed = true;
  // The balances the report repairs and the total it stores are one update: a report cut off
  // by a crash leaves none of them, one that ran (or was stopped) all of them.
  data::UpdateScope update(s);
  ui::ShowPromptLine(s, kAgingStatusStart +
                            ui::ToOperatorFormat(profile, data::TodayDate(profile)) +
                            kAgingStatusEnd);

  const int pageFull = ui::DefaultPageFull(profile);
  const char kindCharacter = accounts::WordsOf(kind).lookupKind;
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  Status failure;
  // The report writes headers and BALSHT only, so every account's entries can be aged first, in
  // one pass over ACCOUNT.
  std::vector<std::optional<AgedAccount>> ages;
  accounts::RequireOk(AgeIndexedAccounts(s, kind, cutOffs, &ages), "age the accounts");
  bool escPressed = false;
  Status scan = data::ScanRecords<data::LookupRecord>(
      *lookup, kFirstIndexEntry, s.state.counts.LookupCount,
      [&](int64_t, const data::LookupRecord& record) {
        if (ui::ListingPause(s, "") == ui::ListingAction::kStop) {
          escPressed = true;
          return false;
        }
        if (ui::IsEndSentinel(record)) return false;
        if (record.LkpKind.empty() || record.LkpKind[0] != kindCharacter) return true;
        const int64_t n = record.LkpHeaderRecord;
        // An index entry that names no header of the file (a damaged index) is passed over.
        if (!accounts::IsAccountRecord(s, n)) return true;
        data::HeaderRecord header;
        failure = accounts::ReadHeader(s, n, &header);
        if (!failure.ok()) return false;
        if (header.HdrBalance == 0) return true;

        AgedAccount aged;
        if (n < static_cast<int64_t>(ages.size()) && ages[static_cast<size_t>(n)]) {
          aged = *ages[static_cast<size_t>(n)];
        } else {
          failure = AgeAccount(s, kind, header, cutOffs, &aged);
          if (!failure.ok()) return false;
        }
        if (aged.balance != header.HdrBalance) {
          failure = accounts::WriteHeaderBalance(s, n, aged.balance);
          if (!failure.ok()) return false;
        }

        for (const std::string& line : AccountLines(s, layout, record, n, header, aged))
          if (!w.Line(line)) return false;
        ++run.accounts;
        run.totalBalance += aged.balance;
        for (int b = 0; b < kAgingBuckets; ++b) run.totals[b] += aged.buckets[b];
        return w.PageLines() >= pageFull ? w.NewPage() : w.Blank();
      });
  accounts::RequireOk(failure, "age the accounts");
  accounts::RequireOk(scan, "read the name index");
  run.stopped = escPressed || w.Stopped();

  if (!run.stopped) {
    PrintTotals(layout, run, w);
    run.stopped = w.Stopped();
  }
  // A printer that failed has had its say on the paper; the menu returns either way.
  if (!w.Finish().ok()) run.stopped = true;
  accounts::RequireOk(
      update.Finish(run.stopped ? Status::Ok() : StoreCachedTotal(s, kind, run.totalBalance)),
      "store the aging total");
  ui::ClearPromptLine(s);
  return run;
}

void AgingReportStep(data::Session& s) {
  const AccountKind kind =
      s.state.MenuGroup == "3" ? AccountKind::kPayable : AccountKind::kReceivable;
  AgingReport(s, kind);
}

}  // namespace kestrel::billing

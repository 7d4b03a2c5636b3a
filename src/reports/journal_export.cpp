/*
 * Turns the open company files into a balanced text journal in two phases: Build gathers accounts,
 * opening balances and transactions in memory, and Write sorts them and passes them to the sink in
 * blocks. Accounts are held as places in one list whose first two are fixed, so a transaction
 * carries two numbers instead of two names. The reading steps depend on their order, because
 * entries look up the chart accounts and account holders that earlier steps made. Amounts stay in
 * whole cents until they are printed, and a transaction posts its amount twice with opposite
 * signs. When Build fails, the sink has received nothing.
 */
#include "reports/journal_export.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "accounts/account_names.h"
#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/records.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ledger/ledger_account.h"
#include "platform/cp437.h"

namespace kestrel::reports {

using data::EntryRecord;
using platform::Status;

namespace {

constexpr char kNameBreakers[] = ":;()[]@=*!|#\"";
// Write tests the size between transactions, so a block can run somewhat over this limit but does
// not split a transaction.
constexpr size_t kBlockBytes = 1 << 20;
// Items whose entries name an income or expense code in EntEmployeeInitials.
constexpr int64_t kReceivedOnAccountItem = 1;
constexpr int64_t kDisbursementItem = 2;

// Text of the files as UTF-8, a zero byte read as a blank.
std::string Utf8Of(std::string_view cp437) {
  std::string bytes(cp437);
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return platform::Cp437ToUtf8(bytes);
}

// A description on the transaction line: no comment mark, no leading status or code mark, one
// blank between words.
std::string DescriptionText(std::string_view raw) {
  // Once converted, the text can still be handled byte by byte: the bytes of a multi-byte UTF-8
  // character are 128 or more and match none of the characters tested below.
  std::string out = Utf8Of(raw);
  for (char& c : out)
    if (c == ';' || c == '\t' || (static_cast<unsigned char>(c) < ' ')) c = ' ';
  std::string text;
  for (char c : out) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    // Marks are dropped while nothing has been kept yet, so several in a row go: "* (12) Paint"
    // becomes "12) Paint". Marks further in stay.
    if (text.empty() && (c == '*' || c == '!' || c == '(')) continue;
    text += c;
  }
  return data::TrimRight(text);
}

// Splits the key by division, so 19950105 gives year 1995, month 1 and day 5. A key of zero or
// less, or a day the calendar lacks such as 19950230, gives no date.
std::optional<std::chrono::year_month_day> CalendarOf(int64_t key) {
  const std::chrono::year_month_day d{std::chrono::year(static_cast<int>(key / 10000)),
                                      std::chrono::month(static_cast<unsigned>(key / 100 % 100)),
                                      std::chrono::day(static_cast<unsigned>(key % 100))};
  if (key <= 0 || !d.ok()) return std::nullopt;
  return d;
}

int64_t KeyOf(std::chrono::year_month_day d) {
  return static_cast<int>(d.year()) * 10000LL + static_cast<unsigned>(d.month()) * 100LL +
         static_cast<unsigned>(d.day());
}

// The amount is posted to account and its negative to other; both are places in accounts_.
struct Transaction {
  int64_t key = 0;  // 0: no valid date, takes the opening date
  int64_t cents = 0;
  int32_t account = 0;
  int32_t other = 0;
  std::string description;
};

// Build has to run once and before Write, since it appends to the lists without clearing them.
// Nothing can be written while reading: the opening balances come first in the journal, but those
// of the bank accounts are known only after their entries are summed.
class JournalBuilder {
 public:
  explicit JournalBuilder(data::Session& s) : s_(s) {}

  Status Build() {
    // These two must take places 0 and 1, because ChartAccount and ReadEntries use a bare 1 for
    // the unallocated account.
    accounts_.push_back(kOpeningAccount);
    accounts_.push_back(kUnallocatedAccount);
    // The chart comes first because both kinds of entries look up codes in it, and the accounts
    // come before the entries because an entry needs its holder.
    Status st = ReadChart();
    if (st.ok()) st = ReadAccounts();
    if (st.ok()) st = ReadEntries();
    if (st.ok()) st = ReadLedgers();
    return st;
  }

  Status Write(const JournalSink& sink, JournalExportResult* result) {
    // Undated transactions have key 0 and so move to the front, beside the opening balances whose
    // date they share. The sort must be stable to keep the reading order within a date.
    std::stable_sort(transactions_.begin(), transactions_.end(),
                     [](const Transaction& a, const Transaction& b) { return a.key < b.key; });
    int64_t first = 0;
    for (const Transaction& t : transactions_)
      if (t.key > 0) {
        first = t.key;
        break;
      }
    const std::string opening = OpeningDate(first);
    std::string block = "; Kestrel Ledger: " + Utf8Of(data::Trim(s_.state.profile[0])) +
                        ", company " + s_.state.CompanySuffix.substr(1) + "\n\n";
    if (!openings_.empty()) {
      block += opening + " Opening balances\n";
      int64_t sum = 0;
      for (const auto& [account, cents] : openings_) {
        Posting(block, accounts_[account], cents);
        sum += cents;
      }
      // The negated sum brings the opening transaction to zero: openings of 500.00 and -120.00
      // give -380.00 here.
      Posting(block, kOpeningAccount, -sum);
      block += '\n';
    }
    for (const Transaction& t : transactions_) {
      block += t.key > 0 ? JournalDate(t.key) : opening;
      if (!t.description.empty()) block += ' ' + t.description;
      block += '\n';
      Posting(block, accounts_[t.account], t.cents);
      Posting(block, accounts_[t.other], -t.cents);
      block += '\n';
      if (block.size() >= kBlockBytes) {
        Status st = sink(block);
        if (!st.ok()) return st;
        block.clear();
      }
    }
    // Sends what is left. The text can be empty when the last transaction has just filled a block,
    // so the sink must accept that.
    Status st = sink(block);
    if (!st.ok()) return st;
    if (result) {
      result->transactions = static_cast<int64_t>(transactions_.size());
      result->accounts = static_cast<int64_t>(accounts_.size());
    }
    return Status::Ok();
  }

 private:
  // At least two blanks must part the name from the amount, because a single blank counts as part
  // of an account name.
  static void Posting(std::string& block, const std::string& account, int64_t cents) {
    block += "    ";
    block += account;
    block += "    ";
    block += JournalAmount(cents);
    block += '\n';
  }

  // Steps back one day through sys_days, so month and year ends come out right: 19950101 gives
  // 1994-12-31. Without a dated entry it starts from today's key, and the fixed date serves if
  // that is no valid date either.
  std::string OpeningDate(int64_t firstKey) {
    std::optional<std::chrono::year_month_day> d = CalendarOf(firstKey);
    if (!d) d = CalendarOf(data::TodayKey(s_.state.profile));
    if (!d) return "2000-01-01";
    return JournalDate(KeyOf(std::chrono::sys_days(*d) - std::chrono::days(1)));
  }

  int32_t AddAccount(std::string name) {
    accounts_.push_back(std::move(name));
    return static_cast<int32_t>(accounts_.size() - 1);
  }

  // The chart account of an income or expense code as a field holds it; 1 when none.
  int32_t ChartAccount(std::string_view field) const {
    // With one to three digits assured, stoi can neither throw nor overflow. Leading zeros do not
    // matter: "007" and "7" find the same account.
    const std::string code = data::Trim(field);
    if (code.empty() || code.size() > 3 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return 1;
    auto it = chart_.find(std::stoi(code));
    return it == chart_.end() ? 1 : it->second;
  }

  Status ReadChart() {
    platform::RecordFile* chart = s_.File(data::kLedgerChartChannel);
    if (!chart) return Status::Ok();
    return data::ScanRecords<data::LedgerAccountRecord>(
        *chart, 1, s_.state.counts.LedgerAccountCount,
        [&](int64_t code, const data::LedgerAccountRecord& r) {
          const std::string description = JournalNamePart(Utf8Of(r.LedDescription));
          // A code without a usable name gets no account, so ChartAccount sends its entries to the
          // unallocated account.
          if (description.empty()) return true;
          const std::string kind = code <= data::kLastExpenseAccount ? "expenses:" : "income:";
          chart_[code] = AddAccount(kind + std::to_string(code) + " " + description);
          return true;
        });
  }

  // What ReadEntries needs to know of a header record. An account of -1 means that none was made
  // and the entries of that header are skipped; sign is -1 for payables.
  struct Holder {
    int32_t account = -1;
    int sign = 1;
    std::string id;
    bool named = false;
  };

  // Puts the look-up records into a table by header number first, so the pass over the headers
  // finds each name without a search. The tables have one place more than there are headers
  // because record numbers start at 1.
  Status ReadAccounts() {
    const int64_t headers = s_.state.counts.AccountHeaderCount;
    holders_.assign(static_cast<size_t>(headers) + 1, Holder{});
    std::vector<data::LookupRecord> names(static_cast<size_t>(headers) + 1);
    if (platform::RecordFile* lookup = s_.File(data::kLookupChannel)) {
      Status st = data::ScanRecords<data::LookupRecord>(
          *lookup, 1, s_.state.counts.LookupCount, [&](int64_t, const data::LookupRecord& r) {
            // The range test keeps the index inside the table. If several look-up records point to
            // one header, the last one read counts.
            if (r.LkpHeaderRecord >= 1 && r.LkpHeaderRecord <= headers &&
                (r.LkpKind == "1" || r.LkpKind == "2" || r.LkpKind == "5"))
              names[r.LkpHeaderRecord] = r;
            return true;
          });
      if (!st.ok()) return st;
    }
    platform::RecordFile* file = s_.File(data::kHeaderChannel);
    if (!file) return Status::Invalid("the account headers are not open");
    return data::ScanRecords<data::HeaderRecord>(
        *file, 1, headers, [&](int64_t h, const data::HeaderRecord& header) {
          const data::LookupRecord& lookup = names[h];
          Holder& holder = holders_[h];
          holder.named = !lookup.LkpKind.empty();
          // A header without a name is still exported when it carries a balance or has entries, so
          // its amounts do not go missing; it then falls under receivables.
          if (!holder.named && header.HdrCarriedBalance == 0 && header.HdrFirstEntry == 0)
            return true;  // a record no account ever used
          holder.id = data::Trim(lookup.LkpAccountId);
          std::string prefix = "assets:receivable:";
          if (lookup.LkpKind == "2") {
            prefix = "liabilities:payable:";
            holder.sign = -1;
          } else if (lookup.LkpKind == "5") {
            prefix = "expenses:payroll:";
          }
          // The header number keeps two accounts with the same ID apart.
          std::string name = JournalNamePart(holder.id) + "-" + std::to_string(h);
          const std::string printed = JournalNamePart(Utf8Of(accounts::PrintedNameOf(lookup)));
          if (!printed.empty()) name += " " + printed;
          holder.account = AddAccount(prefix + name);
          if (header.HdrCarriedBalance != 0)
            openings_[holder.account] += holder.sign * header.HdrCarriedBalance;
          return true;
        });
  }

  // Keeps the answer for each number asked for, so an item is read at most once. A failed read is
  // kept as an empty name, and the transaction then has no description.
  std::string ItemName(int64_t number) {
    auto it = items_.find(number);
    if (it != items_.end()) return it->second;
    data::ItemRecord item;
    std::string name;
    if (inventory::ItemFile(s_) && number <= s_.state.counts.ItemCount &&
        inventory::ReadItem(s_, number, &item).ok())
      name = DescriptionText(item.ItemDescription);
    return items_[number] = name;
  }

  Status ReadEntries() {
    platform::RecordFile* entries = s_.File(data::kAccountChannel);
    if (!entries) return Status::Invalid("the detail entries are not open");
    std::vector<uint8_t> texts;
    const int64_t textCount = s_.state.counts.DescriptionCount;
    if (platform::RecordFile* descriptions = s_.File(data::kDescriptionChannel)) {
      // All description records are loaded in one read, so entries need no file access for their
      // text. The blank fill means that whatever the read does not reach counts as blank.
      texts.assign(static_cast<size_t>(textCount) * data::DescriptionRecord::kRecordLength, ' ');
      Status st = descriptions->ReadBlock(1, textCount, texts);
      if (!st.ok() && !st.IsNotFound()) return st;
    }
    // Joins the record n and those after it while the flag is "1", ten at most, so a chain with a
    // bad flag still ends. A number below 2 or past the count gives an empty text.
    auto freeText = [&](int64_t n) {
      std::string text;
      data::DescriptionRecord line;
      for (int lines = 0; n >= 2 && n <= textCount && lines < 10; ++n, ++lines) {
        data::DecodeRecord<data::DescriptionRecord>(
            std::span<const uint8_t>(texts).subspan(
                static_cast<size_t>(n - 1) * data::DescriptionRecord::kRecordLength,
                data::DescriptionRecord::kRecordLength),
            &line);
        const std::string part = data::Trim(line.DescText);
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
        if (line.DescContinued != "1") break;
      }
      return DescriptionText(text);
    };
    const int64_t headers = s_.state.counts.AccountHeaderCount;
    return data::ScanRecords<EntryRecord>(
        *entries, 2, s_.state.counts.EntryCountInUse, [&](int64_t, const EntryRecord& e) {
          if (e.EntHeaderRecord < 1 || e.EntHeaderRecord > headers) return true;
          const Holder& holder = holders_[e.EntHeaderRecord];
          // An entry must carry the same ID as the look-up record of its header. An unnamed header
          // has no ID to compare, so its entries are accepted.
          if (holder.account < 0 || (holder.named && data::Trim(e.EntAccountId) != holder.id))
            return true;  // not an entry of the account it names
          Transaction t;
          // An impossible date becomes 0 instead of dropping the entry, which keeps the account's
          // balance complete.
          t.key = CalendarOf(data::DateKeyOfNumber(static_cast<double>(e.EntDate)))
                      ? data::DateKeyOfNumber(static_cast<double>(e.EntDate))
                      : 0;
          if (e.EntDate <= 0) t.key = 0;
          t.cents = holder.sign * data::CentsOf(e.EntAmount);
          t.account = holder.account;
          t.other =
              e.EntItemNumber == kReceivedOnAccountItem || e.EntItemNumber == kDisbursementItem
                  ? ChartAccount(e.EntEmployeeInitials)
                  : 1;
          t.description =
              e.EntItemNumber > 0 ? ItemName(e.EntItemNumber) : freeText(e.EntReference);
          transactions_.push_back(std::move(t));
          return true;
        });
  }

  Status ReadLedgers() {
    platform::RecordFile* balances = s_.File(data::kBalanceChannel);
    if (!balances) return Status::Ok();
    // Ledger accounts are found through the balance lines. A code may occur on several lines, so
    // repeats are dropped; otherwise its entries would be exported twice.
    std::vector<std::string> codes;
    Status st = data::ScanRecords<data::BalanceRecord>(
        *balances, 3, s_.state.counts.BalanceLineCount, [&](int64_t, const data::BalanceRecord& r) {
          std::optional<std::string> code = ledger::LedgerCodeOf(data::Trim(r.BalValue));
          if (code && std::find(codes.begin(), codes.end(), *code) == codes.end())
            codes.push_back(*code);
          return true;
        });
    if (!st.ok()) return st;
    // Put back after the loop, on failure too, so the export leaves the session's last ledger code
    // as it found it.
    const std::string remembered = s_.state.LastLedgerCode;
    for (const std::string& code : codes) {
      if (!s_.platform.files.Exists(ledger::LedgerEntryFileName(s_, code))) continue;
      ledger::LedgerAccount account;
      st = ledger::OpenLedgerFiles(s_, code, &account);
      if (st.ok()) st = ReadLedger(account);
      // Runs before the status is tested, so a failed open or read also ends with the account
      // closed.
      ledger::CloseLedgerAccount(account);
      if (!st.ok()) break;
    }
    s_.state.LastLedgerCode = remembered;
    return st;
  }

  Status ReadLedger(ledger::LedgerAccount& account) {
    if (account.IsNew()) return Status::Ok();
    const int32_t bank = AddAccount("assets:bank:" + JournalNamePart(account.code));
    int64_t explained = 0;
    Status st = data::ScanRecords<ledger::LedgerEntryRecord>(
        *account.entries, ledger::kFirstEntryRecord, account.NextFree() - 1,
        [&](int64_t, const ledger::LedgerEntryRecord& e) {
          Transaction t;
          const int64_t key = ledger::IsBlankLedgerDate(e.GlDate) ? 0 : data::DateKey(e.GlDate);
          t.key = CalendarOf(key) ? key : 0;
          // A positive ledger amount is money out: a check of 25.00 posts -25.00 to the bank and
          // 25.00 to the account of its code.
          t.cents = -data::CentsOf(e.GlAmount);
          explained += t.cents;
          t.account = bank;
          t.other = ChartAccount(e.GlCode);
          t.description = DescriptionText(e.GlPayee);
          transactions_.push_back(std::move(t));
          return true;
        });
    if (!st.ok()) return st;
    // Whatever the entries do not account for becomes the opening balance, so the bank account
    // ends at GlBalance: a balance of 500.00 with entries adding up to 380.00 opens at 120.00.
    const int64_t opening = account.control.GlBalance - explained;
    if (opening != 0) openings_[bank] += opening;
    return Status::Ok();
  }

  data::Session& s_;
  std::vector<std::string> accounts_;
  std::map<int64_t, int32_t> chart_;
  std::vector<Holder> holders_;
  std::map<int32_t, int64_t> openings_;
  std::map<int64_t, std::string> items_;
  std::vector<Transaction> transactions_;
};

}  // namespace

std::string JournalNamePart(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The cast matters where char is signed: without it, the bytes of a multi-byte UTF-8 character
    // would be below a blank and be wiped out. "A:B (x)" becomes "A B x".
    const bool breaker = std::string_view(kNameBreakers).find(c) != std::string_view::npos ||
                         static_cast<unsigned char>(c) < ' ' || c == 127;
    if (breaker) c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string JournalDate(int64_t dateKey) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(dateKey / 10000),
                static_cast<int>(dateKey / 100 % 100), static_cast<int>(dateKey % 100));
  return text;
}

std::string JournalAmount(int64_t cents) {
  // Negating the lowest int64_t would overflow, so 1 is added before the negation and again
  // afterwards as unsigned: -1234 gives 1233, then 1234.
  const uint64_t magnitude =
      cents < 0 ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
  std::string fraction = std::to_string(magnitude % 100);
  // Without the zero, 1205 cents would read 12.5 instead of 12.05. The sign is set by hand because
  // -5 cents has a whole part of 0, which cannot carry it.
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

Status ExportJournal(data::Session& s, const JournalSink& sink, JournalExportResult* result) {
  JournalBuilder builder(s);
  Status st = builder.Build();
  if (!st.ok()) return st;
  return builder.Write(sink, result);
}

}  // namespace kestrel::reports

/*
 * Builds a complete demonstration company on disk: profile, chart, pricelist, bank accounts, name
 * and address accounts, then a year of posted business. BuildDemoCompany prepares the session and
 * refuses to touch existing files, Build runs the steps in a fixed order, and the profile is
 * written last as the sign of a finished company. DemoBooks carries the results between steps: the
 * pricelist and account steps fill it, and the posting steps read item numbers and header records
 * from it. One random generator serves the whole build, so a draw added early shifts everything
 * drawn later.
 */
#include "start/demo_company.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "accounts/name_insert.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "data/money.h"
#include "data/profile.h"
#include "data/standard_chart.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "ledger/chart.h"
#include "ledger/check_layout.h"
#include "ledger/ledger_account.h"
#include "setup/setup_operations.h"
#include "start/demo_activity.h"
#include "start/demo_catalogue.h"
#include "start/demo_invoices.h"
#include "start/demo_random.h"
#include "start/demo_stock.h"
#include "start/demo_time.h"
#include "ui/name_index.h"
#include "ui/reorganize_names.h"

namespace kestrel::start {
namespace {

using accounts::AccountKind;
using platform::Status;

// A failure of the build, with what was being built.
Status Check(const Status& st, const std::string& what) {
  // A kInvalid status passes unchanged and keeps its own wording and code, for example the refusal
  // of a name. Any other failure becomes an I/O error with the step in front, as in "writing the
  // chart: ...".
  if (st.ok() || st.code() == Status::Code::kInvalid) return st;
  return Status::IoError(what + ": " + st.ToString());
}

// ---- the profile ------------------------------------------------------------------------------

void SetDemoProfile(data::Session& s) {
  data::Profile& p = s.state.profile;
  // The profile is emptied first so that nothing of a company opened earlier survives; the
  // defaults come next and the lines below override them, so the order matters.
  p = data::Profile{};
  data::SetNewCompanyDefaults(p);  // headings, forms, paper, interest, colours ...
  const DemoBusiness& business = DemoBusinessProfile();
  setup::StoreBusinessName(s, business.name);
  for (int line = 0; line < 4; ++line) p[1 + line] = business.address[line];
  p[10] = "Technician service time";
  p[11] = "Monthly service contract";
  p[12] = "YY";  // billed time lines show the employee's initials and the hours
  p[13] = business.billMessage;
  p[14] = kDemoCheckingCode;  // receipts are deposited into checking
  p[15] = kDemoCheckingCode;  // and vendors are paid from it
  p[16] = "Y";                // data files in the program directory
  p[17] = "Y";                // inventory control: PR1
  p[18] = "F";
  p[20] = "N";  // Oregon has no sales tax
  for (int line = 0; line < 3; ++line) p[30 + line] = business.invoiceMessage[line];
  p[41] = "Y";
  p[62] = "S";  // the set-up has been completed
  p[64] = "Y";
  p[65] = "N";
  p[67] = "Y";
  p[68] = "N";
  p[75] = "A";
  p[77] = "N";  // amounts typed as on an adding machine: 100 is $1.00, 12.34 takes its point
}

// ---- the chart, the pricelist and the bank accounts ---------------------------------------------

// Yearly budgets of the expense and income codes the demonstration uses, in dollars.
struct Budget {
  int code;
  double dollars;
};
// The amounts hold for the 34 customers of the catalogue; WriteDemoChart multiplies them for
// larger companies. A code missing from this table keeps the budget of a fresh record.
constexpr Budget kBudgets[] = {
    {2, 120000}, {8, 150},    {9, 2400},  {16, 2600},   {19, 1800},    {20, 600},
    {23, 22200}, {26, 36000}, {29, 6000}, {30, 135000}, {101, 380000}, {102, 300},
};

// Writes a record for every code of the standard chart, not only for those with a budget, so that
// each has its description.
Status WriteDemoChart(data::Session& s, double scale) {
  for (int code = 1; code <= data::kStandardChartRecords; ++code) {
    data::LedgerAccountRecord record;
    record.LedDescription = std::string(data::StandardChartDescription(code));
    // Budgets are rounded to whole hundreds after scaling, also at scale 1: the 150 of code 8
    // gives 1.5, which rounds to 2 and is stored as 200.
    for (const Budget& b : kBudgets)
      if (b.code == code) record.LedBudget = std::round(b.dollars * scale / 100) * 100;
    Status st = ledger::WriteChartAccount(s, code, record);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// Brings a computed price to whole cents by way of the cents value: 42.95 * 0.95 is 40.8025 and
// becomes 40.80.
double Cents2(double dollars) { return data::DollarsOf(data::CentsOf(dollars)); }

Status WriteDemoItems(data::Session& s, DemoBooks* books) {
  Status st = inventory::CreateItemFile(s);
  if (!st.ok()) return st;
  const data::Profile& p = s.state.profile;
  st = setup::WriteHourlyRates(
      s, {kDemoHourlyRates[0], kDemoHourlyRates[1], kDemoHourlyRates[2], kDemoHourlyRates[3]});
  // The reserved items take their names from the profile headings, so that the pricelist and the
  // profile show the same words.
  if (st.ok()) st = setup::WriteReservedItemName(s, setup::kTimeBillingItem, p[10]);
  if (st.ok()) st = setup::WriteReservedItemName(s, setup::kRegularPaymentItem, p[11]);
  if (!st.ok()) return st;

  const std::span<const DemoItem> items = DemoItems();
  // With 20 as the first real item and 38 catalogue entries this is 20 + 38 - 1 = 57.
  const int64_t last = inventory::kFirstRealItem + static_cast<int64_t>(items.size()) - 1;
  // The file is grown to the last number in one go, before the loop reads and fills the items one
  // by one.
  inventory::GrowthResult grown = inventory::GrowItemFile(s, last, [] { return false; });
  if (!grown.status.ok()) return grown.status;
  for (size_t i = 0; i < items.size(); ++i) {
    const int64_t number = inventory::kFirstRealItem + static_cast<int64_t>(i);
    data::ItemRecord item;
    st = inventory::ReadItem(s, number, &item);
    if (!st.ok()) return st;
    item.ItemDescription = items[i].description;
    item.ItemPriceA = items[i].price;
    item.ItemPriceB = Cents2(items[i].price * 0.95);
    item.ItemPriceC = Cents2(items[i].price * 0.90);
    item.ItemPriceD = Cents2(items[i].price * 0.85);
    const std::string remarks = items[i].remarks;
    // A remarks record is attached only when there is text to keep and the item has none yet; this
    // comes before SaveItem, which receives both the item and the text.
    if (!remarks.empty() && !inventory::HasRemarksRecord(s, item))
      inventory::AttachRemarksRecord(s, &item);
    st = inventory::SaveItem(s, number, &item, remarks);
    if (!st.ok()) return st;
    // The books take the prices from the record, already rounded, so that later postings charge
    // exactly what the pricelist shows.
    DemoBooks::Priced& priced = books->items.emplace_back();
    priced.number = number;
    priced.prices[0] = item.ItemPriceA;
    priced.prices[1] = item.ItemPriceB;
    priced.prices[2] = item.ItemPriceC;
    priced.prices[3] = item.ItemPriceD;
  }
  books->deliveryItem = last;  // the catalogue ends with the local delivery
  return Status::Ok();
}

// The files are opened, created, marked if this is not a checking account, and only then
// registered under the description, so an account whose creation failed is never registered.
Status CreateBankAccount(data::Session& s, const char* code, const char* description,
                         bool checking) {
  ledger::LedgerAccount account;
  Status st = ledger::OpenLedgerFiles(s, code, &account);
  if (st.ok()) st = ledger::CreateLedgerAccount(account);
  if (st.ok() && !checking) st = ledger::MarkNotChecking(account);
  if (st.ok()) st = ledger::RegisterLedgerAccount(s, account, description);
  // Reached on failure as well, since each step above only runs when the one before it succeeded;
  // the first error is what the caller gets.
  ledger::CloseLedgerAccount(account);
  return st;
}

// The checking account's checks: a 3.5-inch voucher check of 21 lines, the number top right,
// the date and the amount in figures beside the payee, the amount in the EXACTLY form, the
// payee's address for a window envelope and the memo at the foot.
Status WriteDemoCheckLayout(data::Session& s) {
  std::unique_ptr<platform::RecordFile> file;
  Status st = ledger::OpenCheckLayout(s, kDemoCheckingCode, &file);
  if (!st.ok()) return st;
  const ledger::CheckLayoutRecord fields[] = {
      {2, 66, "#"}, {4, 58, "D"},  {7, 8, "P"},  {7, 62, "$"},
      {9, 8, "*"},  {11, 10, "A"}, {16, 8, "M"},
  };
  int n = 1;
  for (const ledger::CheckLayoutRecord& field : fields)
    if (!(st = ledger::WriteCheckField(*file, n++, field)).ok()) return st;
  // The counter runs on from the loop above: seven fields take places 1 to 7 and the remaining
  // places are written blank, so every field of the layout has a defined content.
  for (; n <= ledger::kCheckFields; ++n)
    if (!(st = ledger::WriteCheckField(*file, n, {})).ok()) return st;
  if (!(st = ledger::WriteLinesPerForm(*file, 21)).ok()) return st;
  // The layout is synced here because its file is held by this function alone; SyncAll reaches
  // only the channels of the session.
  return file->Sync();
}

// ---- the accounts -----------------------------------------------------------------------------

struct PlannedAccount {
  AccountKind kind = AccountKind::kReceivable;
  // Stays right when the planned accounts are sorted, because it refers to the books and not to
  // the position in the plan.
  int index = 0;  // in the books' list of its kind
  std::string name, address1, address2, address3, remarks;
  std::string idCode, telephone, taxpayerId;
  std::string key;  // the index form upper-cased, as the look-up index orders names
};

// The digits stay text, so leading zeros are kept: two digits may well be 07.
std::string Digits(DemoRandom& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Between(0, 9));
  return digits;
}

// Fictional numbers: the 555-01xx block, with the coast's area code or the valley's.
std::string Telephone(DemoRandom& random, const std::string& town) {
  const bool valley = town.find("Portland") != std::string::npos ||
                      town.find("Salem") != std::string::npos ||
                      town.find("Tigard") != std::string::npos;
  // Three digits of area code, the five fixed ones and two drawn make ten, for example 5415550142.
  return std::string(valley ? "503" : "541") + "55501" + Digits(random, 2);
}

// The list must not be empty, since the upper bound of the draw is its size less one. The result
// refers into the list itself, which for the catalogue's tables lasts as long as the program.
template <class T>
const T& PickOf(DemoRandom& random, std::span<const T> items) {
  return items[static_cast<size_t>(random.Between(0, static_cast<int64_t>(items.size()) - 1))];
}

// About half the people get a middle initial. The star goes before the last name, the word the
// account is filed under, as in James Q.*Walker.
std::string PersonName(DemoRandom& random) {
  std::string first = PickOf(random, DemoFirstNames());
  if (random.Chance(50))
    first += std::string(" ") + static_cast<char>('A' + random.Between(0, 25)) + ".";
  return first + "*" + PickOf(random, DemoLastNames());
}

// Names stay within the 30 characters of a name, so that they reach the index whole.
std::string BusinessName(DemoRandom& random) {
  const std::string word = PickOf(random, DemoBusinessWords());
  const std::string kind = PickOf(random, DemoBusinessKinds());
  if (random.Chance(40)) {
    const std::string other = PickOf(random, DemoBusinessWords());
    const std::string both = word + " & " + other + " " + kind;
    // If both words are the same, or the whole is too long, the one-word form below is used:
    // Sandpiper & Spindrift Consulting would have 32 characters and becomes Sandpiper Consulting.
    if (other != word && both.size() <= 30) return both;
  }
  return word + " " + kind;
}

// Decides on all accounts in memory before the first is written. For each it adds a
// PlannedAccount, with what the files need, and a DemoAccount in the books, with what the posting
// steps need; the two are tied by kind and index. Plan appends to its lists and to the books, so
// it is to be called once for a planner.
class AccountPlanner {
 public:
  AccountPlanner(const DemoSize& size, DemoRandom& random, DemoBooks* books)
      : size_(size), random_(random), books_(books) {}

  std::vector<PlannedAccount> Plan() {
    const std::span<const DemoEmployee> employees = DemoEmployees();
    for (int i = 0; i < size_.employees; ++i) {
      // The index is read before the books' list grows by the next line, so it is the position of
      // the new entry. Both references stay usable for this round only, as the next addition may
      // move the vectors.
      PlannedAccount& a = Add(AccountKind::kEmployee, books_->employees.size(), 90001 + i);
      DemoAccount& d = books_->employees.emplace_back();
      if (i < static_cast<int>(employees.size())) {
        const DemoEmployee& e = employees[static_cast<size_t>(i)];
        Fill(a, e.name, e.address1, e.address2, "", e.remarks);
        d.wage = e.hourlyWage;
        d.technician = e.technician;
      } else {
        Fill(a, Unique(PersonName(random_)), Street(), PickOf(random_, DemoTowns()), "", "");
        // Drawn in cents, giving wages from 16.00 to 30.00 an hour.
        d.wage = static_cast<double>(random_.Between(1600, 3000)) / 100;
        d.technician = random_.Chance(30);
      }
      a.taxpayerId = "9" + Digits(random_, 8);
      // One value is pushed for each employee in either case, which keeps this list in step with
      // the books' employees; CreateDemoAccounts looks it up by the same index.
      exemptions_.push_back(i < static_cast<int>(employees.size())
                                ? employees[static_cast<size_t>(i)].exemptions
                                : static_cast<int>(random_.Between(0, 4)));
    }
    const std::span<const DemoVendor> vendors = DemoVendors();
    for (int i = 0; i < size_.vendors; ++i) {
      PlannedAccount& a = Add(AccountKind::kPayable, books_->vendors.size(), 50001 + i);
      DemoAccount& d = books_->vendors.emplace_back();
      if (i < static_cast<int>(vendors.size())) {
        const DemoVendor& v = vendors[static_cast<size_t>(i)];
        Fill(a, v.name, v.address1, v.address2, "", v.remarks);
        d.expenseCode = v.expenseCode;
        d.habit = v.habit;
        d.typicalAmount = v.typicalAmount;
      } else {
        // About 15 in 100 generated vendors are utilities on code 29 with smaller bills; the rest
        // supply stock on code 2. Rent, quarterly and payroll habits come from the catalogue only.
        const bool utility = random_.Chance(15);
        Fill(a, Unique(BusinessName(random_)), Street(), PickOf(random_, DemoTowns()), "", "");
        d.expenseCode = utility ? 29 : 2;
        d.habit = utility ? VendorHabit::kUtility : VendorHabit::kSupplier;
        d.typicalAmount =
            static_cast<int>(utility ? random_.Between(60, 400) : random_.Between(300, 2000));
      }
      a.taxpayerId = "93" + Digits(random_, 7);
    }
    const std::span<const DemoCustomer> customers = DemoCustomers();
    for (int i = 0; i < size_.customers; ++i) {
      PlannedAccount& a = Add(AccountKind::kReceivable, books_->customers.size(), 10001 + i);
      DemoAccount& d = books_->customers.emplace_back();
      if (i < static_cast<int>(customers.size())) {
        const DemoCustomer& c = customers[static_cast<size_t>(i)];
        Fill(a, c.name, c.address1, c.address2, c.address3, c.remarks);
        d.priceLevel = c.priceLevel;
        d.ratePercent = c.ratePercent;
        d.contract = c.serviceContract;
        // Limits and interest flags are pushed in both branches, so that each customer has an
        // entry at his index.
        creditLimits_.push_back(c.creditLimit);
        interest_.push_back(c.chargesInterest);
      } else {
        const bool person = random_.Chance(50);
        Fill(a, Unique(person ? PersonName(random_) : BusinessName(random_)), Street(),
             PickOf(random_, DemoTowns()), "", "");
        d.priceLevel = person ? 'A' : static_cast<char>('A' + random_.Between(0, 3));
        d.contract = !person && random_.Chance(20);
        // Businesses get a limit from 500 to 5000 dollars in steps of a hundred; people get 0,
        // which means none.
        creditLimits_.push_back(person ? 0 : static_cast<int>(random_.Between(5, 50)) * 100);
        interest_.push_back(!person);
      }
      // People keep their checkbooks without ID codes; businesses get a customer number.
      if (a.name.find('*') != std::string::npos) a.idCode.clear();
      // About 15 in 100 customers leave part of their charges unpaid and so end the year with
      // something owing; the rest pay in full.
      d.paysPercent = random_.Chance(15) ? static_cast<int>(random_.Between(60, 85)) : 100;
      d.openingBalance = random_.Chance(30);
    }
    // The caller gets a copy it may sort freely. The three lists below stay in the planner, in the
    // order of the books.
    return planned_;
  }

  const std::vector<int>& Exemptions() const { return exemptions_; }
  const std::vector<int>& CreditLimits() const { return creditLimits_; }
  const std::vector<bool>& Interest() const { return interest_; }

 private:
  // The reference returned is good until the next call, which may move the vector.
  PlannedAccount& Add(AccountKind kind, size_t index, int idCode) {
    PlannedAccount& a = planned_.emplace_back();
    a.kind = kind;
    a.index = static_cast<int>(index);
    a.idCode = std::to_string(idCode);
    return a;
  }

  // The town has to be in address2, because the telephone number is derived from it. The name is
  // also marked as used here, so later generated names avoid it, catalogue names included.
  void Fill(PlannedAccount& a, const std::string& name, const std::string& address1,
            const std::string& address2, const std::string& address3, const std::string& remarks) {
    a.name = name;
    a.address1 = address1;
    a.address2 = address2;
    a.address3 = address3;
    a.remarks = remarks;
    a.telephone = Telephone(random_, address2);
    used_.insert(name);
  }

  std::string Street() {
    return std::to_string(random_.Between(1, 120) * 10 + random_.Between(0, 9)) + " " +
           PickOf(random_, DemoStreets());
  }

  // Generated names are kept distinct, so that every account can be found by its name.
  std::string Unique(std::string name) {
    // Each round adds a number to the name as it then stands: with Cove Cafe taken the result is
    // Cove Cafe 2, and if that is taken as well, Cove Cafe 2 3. Before a number is added, the name
    // is cut so that the whole stays within 30 characters.
    for (int n = 2; used_.count(name) > 0; ++n) {
      const std::string suffix = " " + std::to_string(n);
      if (name.size() + suffix.size() > 30) name.resize(30 - suffix.size());
      name += suffix;
    }
    return name;
  }

  // Size, generator and books belong to the caller and must outlive the planner.
  const DemoSize& size_;
  DemoRandom& random_;
  DemoBooks* books_;
  std::vector<PlannedAccount> planned_;
  std::vector<int> exemptions_;
  std::vector<int> creditLimits_;
  std::vector<bool> interest_;
  std::set<std::string> used_;
};

// The day after the year of business: the next bill of a customer, the next payment of a
// regular vendor.
void SetNextDate(const DemoSize& size, data::HeaderRecord& h) {
  // A year starting in month 1 with 12 months gives 13, which the loop turns into month 1 of the
  // following year; the loop also copes with spans of several years.
  int year = size.firstYear, month = size.firstMonth + size.months;
  while (month > 12) {
    month -= 12;
    ++year;
  }
  h.HdrNextYear = year;
  h.HdrNextMonth = month;
  h.HdrNextDay = 1;
  h.HdrInterval = "1";
}

Status CreateDemoAccounts(data::Session& s, const DemoSize& size, DemoRandom& random,
                          DemoBooks* books) {
  AccountPlanner planner(size, random, books);
  std::vector<PlannedAccount> planned = planner.Plan();
  for (PlannedAccount& a : planned) {
    // All names are tried before the first account is written, so a refused name stops the build
    // with no account entered. The insertion further down relies on this when it uses the index
    // name without testing it.
    std::optional<accounts::IndexName> name = accounts::IndexNameOf(a.name);
    if (!name) return Status::Invalid("the name " + a.name + " is refused by the index");
    a.key = ui::UpperKey(name->name);
    // Every key gets the same width of 31, filled with blanks, so short and long names compare
    // position by position.
    a.key.resize(31, ' ');
  }
  // Names entered in the order of the index only ever push the end sentinel down one record;
  // a large data set is entered that way, the small one in the order of its lists.
  if (planned.size() > 200) {
    // Equal keys keep the order of the plan, which makes the result the same on each run. The
    // standard company has 52 accounts and is not sorted.
    std::stable_sort(
        planned.begin(), planned.end(),
        [](const PlannedAccount& x, const PlannedAccount& y) { return x.key < y.key; });
  }

  for (const PlannedAccount& a : planned) {
    accounts::Account account = accounts::NewAccount(s, a.kind);
    data::HeaderRecord& h = account.header;
    h.HdrAddress1 = a.address1;
    h.HdrAddress2 = a.address2;
    h.HdrTelephone = a.telephone;
    h.HdrTaxpayerId = a.taxpayerId;
    h.HdrChargeInterest = "N";
    account.address3 = a.address3;
    account.remarks = a.remarks;
    account.lookup.LkpAccountId = a.idCode;
    DemoAccount* demo = nullptr;
    switch (a.kind) {
      case AccountKind::kReceivable: {
        demo = &books->customers[static_cast<size_t>(a.index)];
        h.HdrPriceLevel = std::string(1, demo->priceLevel);
        h.HdrRatePercent = demo->ratePercent;
        // From dollars to cents: a limit of 2500 is stored as 250000.
        h.HdrCreditLimit =
            static_cast<int64_t>(planner.CreditLimits()[static_cast<size_t>(a.index)]) * 100;
        h.HdrChargeInterest = planner.Interest()[static_cast<size_t>(a.index)] ? "Y" : "N";
        // Every customer is billed monthly, the first bill due the day after the year of
        // business, so that the first bill run of the demonstration has bills to print.
        SetNextDate(size, h);
        if (demo->contract) {
          h.HdrRegularAmount = books->contractAmount;
          h.HdrPaymentsLeft = 999;
          h.HdrRegularItem = books->contractItem;
        }
        break;
      }
      case AccountKind::kPayable: {
        demo = &books->vendors[static_cast<size_t>(a.index)];
        h.HdrLedgerCode = std::to_string(demo->expenseCode);
        if (demo->habit == VendorHabit::kRent) {
          SetNextDate(size, h);
          h.HdrRegularAmount = demo->typicalAmount;
          h.HdrPaymentsLeft = 7;
        }
        break;
      }
      case AccountKind::kEmployee: {
        demo = &books->employees[static_cast<size_t>(a.index)];
        h.HdrLedgerCode = "30";  // wages
        // For an employee two header fields have another use than for a customer: the price level
        // holds the exemptions and the rate holds the hourly wage.
        h.HdrPriceLevel = std::to_string(planner.Exemptions()[static_cast<size_t>(a.index)]);
        h.HdrRatePercent = demo->wage;
        break;
      }
    }
    Status st = accounts::InsertNameEntry(s, account, *accounts::IndexNameOf(a.name), a.kind);
    if (st.ok()) st = accounts::SaveAccount(s, account);
    if (!st.ok()) return st;
    // The header record is noted once the account has been inserted and saved; the posting steps
    // find the account by it.
    demo->header = account.headerRecord;
    demo->idCode = a.idCode;
    demo->payee = accounts::PrintedNameOf(account.lookup);
  }

  // Service contracts are looked after by a technician, as the header's responsible employee.
  std::vector<int64_t> technicians;
  for (const DemoAccount& e : books->employees)
    if (e.technician) technicians.push_back(e.header);
  if (technicians.empty()) return Status::Ok();
  // A second pass is needed because the technicians' header records must be known first, and in a
  // sorted data set many customers are written before the employees.
  for (const DemoAccount& c : books->customers) {
    if (!c.contract) continue;
    accounts::Account account;
    Status st = accounts::LoadAccount(s, c.header, &account);
    if (!st.ok()) return st;
    account.header.HdrEmployeeRecord = technicians[static_cast<size_t>(
        random.Between(0, static_cast<int64_t>(technicians.size()) - 1))];
    account.header.HdrLedgerCode = accounts::kNoLedgerCode;
    st = accounts::SaveAccount(s, account);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// ---- the build --------------------------------------------------------------------------------

constexpr const char* kDataBases[] = {
    data::kAccountBase,     data::kHeaderBase,  data::kItemWithInventoryBase,
    data::kItemBase,        data::kLookupBase,  data::kMessageBase,
    data::kDescriptionBase, data::kBalanceBase, data::kLedgerChartBase,
};

// The first file of the company of the session's suffix that is on disk already; empty when
// there is none.
std::string ExistingCompanyFile(data::Session& s) {
  // The names depend on the company suffix and the data prefix, so both must be set in the session
  // before this is called.
  platform::FileSystem& files = s.platform.files;
  std::vector<std::string> names = {data::ProfileFileName(s.state)};
  for (const char* base : kDataBases) names.push_back(s.DataFileName(base));
  for (const char* code : {kDemoCheckingCode, kDemoSavingsCode}) {
    names.push_back(ledger::LedgerEntryFileName(s, code));
    names.push_back(ledger::LedgerMemoFileName(s, code));
  }
  for (const std::string& name : names)
    if (files.Exists(name)) return name;
  return "";
}

Status SyncAll(data::Session& s) {
  for (auto& channel : s.channels) {
    if (!channel) continue;
    Status st = channel->Sync();
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// The balances and entry counts are read back from the files instead of being added up during
// posting, so the report shows what was really stored.
Status FillReport(data::Session& s, const DemoBooks& books, DemoReport* report) {
  report->customers = static_cast<int64_t>(books.customers.size());
  report->vendors = static_cast<int64_t>(books.vendors.size());
  report->employees = static_cast<int64_t>(books.employees.size());
  report->items = static_cast<int64_t>(books.items.size());
  for (const char* code : {kDemoCheckingCode, kDemoSavingsCode}) {
    ledger::LedgerAccount account;
    Status st = ledger::OpenLedgerFiles(s, code, &account);
    if (!st.ok()) return st;
    // The code is compared as a string, since comparing two character pointers would only tell
    // whether they are the same address.
    const bool checking = code == std::string(kDemoCheckingCode);
    (checking ? report->checkingEntries : report->savingsEntries) = account.EntryCount();
    (checking ? report->checkingCents : report->savingsCents) = account.control.GlBalance;
    ledger::CloseLedgerAccount(account);
  }
  // Record 1 of the balance file holds the total of the receivables and record 2 that of the
  // payables, both as text that has to be parsed.
  for (int record = 1; record <= 2; ++record) {
    data::BalanceRecord total;
    Status st = data::ReadRecord(*s.File(data::kBalanceChannel), record, &total);
    if (!st.ok()) return st;
    (record == 1 ? report->receivablesCents : report->payablesCents) =
        data::WholeNumberOf(data::ParseNumber(total.BalValue));
  }
  return Status::Ok();
}

Status Build(data::Session& s, const DemoSize& size, DemoReport* report) {
  DemoRandom random(size.seed);
  DemoBooks books;
  // 34 is the number of customers in the catalogue. That many give a scale of 1, 340 give 10, and
  // 3400 would give 100 but are held at 50; smaller companies stay at 1.
  const double scale = std::clamp(size.customers / 34.0, 1.0, 50.0);

  Status st = data::OpenDataFile(s, data::kAccountFile);
  if (st.ok()) st = data::OpenCompanyFiles(s);
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (!st.ok()) return Check(st, "opening the company files");
  if (!(st = WriteDemoChart(s, scale)).ok()) return Check(st, "writing the chart");
  if (!(st = WriteDemoItems(s, &books)).ok()) return Check(st, "writing the pricelist");
  st = CreateBankAccount(s, kDemoCheckingCode, "First Coastal Bank checking", true);
  if (st.ok()) st = CreateBankAccount(s, kDemoSavingsCode, "First Coastal Bank savings", false);
  if (st.ok()) st = WriteDemoCheckLayout(s);
  if (!st.ok()) return Check(st, "creating the bank accounts");
  // This has to come after the pricelist, whose contract terms and items are in the books, and
  // before any posting, which needs the header records it fills in.
  if (!(st = CreateDemoAccounts(s, size, random, &books)).ok())
    return Check(st, "creating the accounts");
  if (!(st = PostDemoActivity(s, size, books, random, report)).ok())
    return Check(st, "posting the year of business");
  int64_t timeEntries = 0;
  if (!(st = PostDemoTimeEntries(s, size, books, random, &timeEntries)).ok())
    return Check(st, "posting the time entries");
  if (!(st = WriteDemoStock(s, size, books)).ok()) return Check(st, "writing the stock");
  if (!(st = PostDemoInvoices(s, size, books, random, report)).ok())
    return Check(st, "posting the invoices");
  // The bookkeeper's 8.1 at the end of the year: the name file gets its free slots back, so
  // new names are inserted without shifting the index.
  if (!(st = ui::RebuildNameFile(s)).ok()) return Check(st, "reorganizing the name file");
  if (!(st = FillReport(s, books, report)).ok()) return Check(st, "reading back the totals");
  return Check(SyncAll(s), "writing the company files");
}

}  // namespace

// The counts equal the lengths of the catalogue lists, so the planner generates no names for this
// size.
DemoSize DemoCompanySize() {
  DemoSize size;
  size.customers = static_cast<int>(DemoCustomers().size());
  size.vendors = static_cast<int>(DemoVendors().size());
  size.employees = static_cast<int>(DemoEmployees().size());
  size.entries = 2400;
  return size;
}

// One in a hundred accounts is an employee and nine are vendors, but never fewer than the
// catalogue has: 5000 accounts give 50 employees, 450 vendors and 4500 customers. At least one
// customer is kept, so a request for 10 still gives 6 + 12 + 1 = 19 accounts.
DemoSize LargeDemoSize(int64_t accounts, int64_t entries) {
  DemoSize size = DemoCompanySize();
  const int64_t employees = std::max<int64_t>(size.employees, accounts / 100);
  const int64_t vendors = std::max<int64_t>(size.vendors, accounts * 9 / 100);
  size.employees = static_cast<int>(employees);
  size.vendors = static_cast<int>(vendors);
  size.customers = static_cast<int>(std::max<int64_t>(1, accounts - employees - vendors));
  size.entries = entries;
  return size;
}

// The session must already carry the suffix of the company to build; the rest of its state is
// replaced. The report may be null. On return the session's files are closed, whether the build
// succeeded or not.
Status BuildDemoCompany(data::Session& s, const DemoSize& size, DemoReport* report) {
  s.CloseAll();
  // The suffix is saved across the reset of the state, as it decides which company's files are
  // meant.
  const std::string suffix = s.state.CompanySuffix;
  s.state = data::RunState{};
  s.state.CompanySuffix = suffix;
  SetDemoProfile(s);
  s.state.DataPrefix = data::DataPrefixFor(s.state.profile[16]);
  const std::string existing = ExistingCompanyFile(s);
  if (!existing.empty())
    return Status::Invalid("company " + suffix.substr(1) + " has files already (" + existing +
                           "); the demonstration company is never written over them");
  DemoReport local;
  // Nothing opens the company before its profile is written, last; the files are synced once
  // when they are complete, so its many updates need no journal.
  s.journal->bypassed = true;
  Status st = Build(s, size, report ? report : &local);
  // Journalling is switched on again before the status is looked at, so a failed build does not
  // leave the session without it.
  s.journal->bypassed = false;
  s.CloseAll();
  if (!st.ok()) return st;
  // Last: only a complete company has a profile that the program opens.
  return Check(data::WriteProfile(s), "writing the company profile");
}

// Builds the standard company in a session of its own, under the suffix a new session starts with,
// and asks for no report.
Status SetUpDemoCompany(platform::Platform& platform) {
  data::Session session(platform);
  return BuildDemoCompany(session, DemoCompanySize());
}

}  // namespace kestrel::start

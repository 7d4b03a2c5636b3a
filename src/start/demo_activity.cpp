#include "start/demo_activity.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

#include "accounts/account_names.h"
#include "accounts/posting_autopost.h"
#include "accounts/posting_draft.h"
#include "accounts/posting_records.h"
#include "accounts/write_entry.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "ledger/checkbook_posting.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"

namespace kestrel::start {
namespace {

using platform::Status;
namespace chrono = std::chrono;

// ---- the calendar -----------------------------------------------------------------------------

int64_t DayNumber(int year, int month, int day) {
  return chrono::sys_days{chrono::year{year} / chrono::month{static_cast<unsigned>(month)} /
                          chrono::day{static_cast<unsigned>(day)}}
      .time_since_epoch()
      .count();
}

chrono::year_month_day DateOf(int64_t day) {
  return chrono::year_month_day{chrono::sys_days{chrono::days{day}}};
}

int DaysInMonth(int year, int month) {
  const chrono::year_month_day_last last{
      chrono::year{year} / chrono::month{static_cast<unsigned>(month)} / chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

// "MM-DD-YY", as postings hold a transaction date.
std::string DateText(int64_t day) {
  const chrono::year_month_day d = DateOf(day);
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()), static_cast<int>(d.year()) % 100);
  return text;
}

// ---- the plan ---------------------------------------------------------------------------------

// What happens, in the order of a business day: bills come in, goods go out, money comes in,
// checks go out, payroll, the bank's own entries, and the evening's sweep of the cash.
enum class Act : int {
  kOpening = 0,     // opening deposits and the petty cash check
  kVendorBill,      // 3.1
  kCustomerCharge,  // 2.1
  kReceipt,         // 2.2 item 1, autoposted
  kReturnedCheck,   // 2.2 item 3, autoposted as an offset deposit
  kRedeposit,       // 2.2 item 6, autoposted
  kVendorPayment,   // 3.2 item 1, autoposted as a check
  kDirectCheck,     // 1.1 to a vendor
  kWages,           // 6.1: the gross wages of a pay period
  kPaycheck,        // 1.1 to an employee
  kCashSales,       // 1.2
  kBankCharge,      // 1.3
  kInterest,        // 1.4 on savings
  kSweep,           // 1.1 transfer to savings and owner's draw, or 1.3 transfer back
};

struct Event {
  int64_t day = 0;
  Act act = Act::kOpening;
  int64_t seq = 0;
  int who = -1;  // customer, vendor or employee index
  int64_t cents = 0;
  int64_t item = 0;
  int64_t number = 0;                  // check or invoice number
  int64_t hours = 0;                   // hours x 100
  int employee = -1;                   // employee credited
  std::span<const char* const> lines;  // free-text description
  std::string text;                    // a description of our own (wages, opening entries)
  std::string memo;
};

class Planner {
 public:
  Planner(const DemoSize& size, const DemoBooks& books, DemoRandom& random)
      : size_(size), books_(books), random_(random) {
    first_ = DayNumber(size.firstYear, size.firstMonth, 1);
    int y = size.firstYear, m = size.firstMonth;
    for (int i = 1; i < size.months; ++i) Advance(&y, &m);
    last_ = DayNumber(y, m, DaysInMonth(y, m));
    // Cash sales, opening balances and the working balance grow with the number of customers,
    // up to what a ledger entry's ten characters hold comfortably.
    scale_ = std::clamp(static_cast<double>(books.customers.size()) / 34.0, 1.0, 50.0);
  }

  std::vector<Event> Plan() {
    PlanOpening();
    int y = size_.firstYear, m = size_.firstMonth;
    for (int i = 0; i < size_.months; ++i, Advance(&y, &m)) PlanMonth(y, m);
    PlanLongAccount();
    SortByDay();
    NumberInDateOrder();
    PlanReturnedCheck();
    SortByDay();
    return std::move(events_);
  }

  double Scale() const { return scale_; }
  int64_t LastDay() const { return last_; }

 private:
  void SortByDay() {
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      if (a.day != b.day) return a.day < b.day;
      if (a.act != b.act) return a.act < b.act;
      return a.seq < b.seq;
    });
  }

  // Customers' checks and vendors' invoices carry numbers that rise with their dates.
  void NumberInDateOrder() {
    for (Event& e : events_) {
      if (e.act == Act::kReceipt) e.number = CustomerCheckNumber(e.who);
      if (e.act == Act::kVendorBill && e.item == 10) e.number = InvoiceNumber(e.who);
    }
  }

  static void Advance(int* y, int* m) {
    if (++*m > 12) {
      *m = 1;
      ++*y;
    }
  }

  Event& Add(int64_t day, Act act) {
    Event& e = events_.emplace_back();
    e.day = day;
    e.act = act;
    e.seq = static_cast<int64_t>(events_.size());
    return e;
  }

  // Customers pay with their own checks, numbered on from where their checkbook stood.
  int64_t CustomerCheckNumber(int customer) {
    if (customerChecks_.empty()) {
      for (size_t i = 0; i < books_.customers.size(); ++i)
        customerChecks_.push_back(random_.Between(1001, 8999));
    }
    return customerChecks_[static_cast<size_t>(customer)] += random_.Between(1, 4);
  }

  // Cents in whole hundreds of dollars, no more than one ledger entry holds.
  static int64_t WholeHundreds(double cents) {
    return std::min<int64_t>(static_cast<int64_t>(cents) / 10000 * 10000, 50000000);
  }

  void PlanPayment(int customer, int64_t chargeDay, int64_t cents) {
    const DemoAccount& c = books_.customers[static_cast<size_t>(customer)];
    if (!random_.Chance(c.paysPercent)) return;
    const int64_t day = chargeDay + random_.Between(8, 40);
    if (day > last_) return;  // still open at the end of the year
    Event& e = Add(day, Act::kReceipt);
    e.who = customer;
    e.cents = cents;
  }

  void PlanOpening() {
    Event& checking = Add(first_, Act::kOpening);
    checking.text = "Opening balance";
    checking.cents = WholeHundreds(1500000 * scale_);
    checking.who = 0;
    Event& savings = Add(first_, Act::kOpening);
    savings.text = "Opening balance";
    savings.cents = WholeHundreds(2000000 * scale_);
    savings.who = 1;
    Event& petty = Add(first_, Act::kOpening);
    petty.text = "Petty cash fund";
    petty.cents = 20000;
    petty.who = 2;

    for (size_t i = 0; i < books_.customers.size(); ++i) {
      if (!books_.customers[i].openingBalance) continue;
      Event& e = Add(first_, Act::kCustomerCharge);
      e.who = static_cast<int>(i);
      e.item = 12;  // "Prior balance"
      e.cents = random_.Between(80, 900) * 100 + random_.Between(0, 99);
      PlanPayment(e.who, first_, e.cents);
    }
    for (size_t i = 0; i < books_.vendors.size(); ++i) {
      const DemoAccount& v = books_.vendors[i];
      if (v.habit != VendorHabit::kSupplier || !random_.Chance(50)) continue;
      Event& e = Add(first_, Act::kVendorBill);
      e.who = static_cast<int>(i);
      e.item = 12;
      e.cents = random_.Between(v.typicalAmount / 4, v.typicalAmount) * 100;
      PlanVendorPayment(e.who, first_ + random_.Between(10, 25), e.cents);
    }
  }

  void PlanVendorPayment(int vendor, int64_t day, int64_t cents) {
    if (day > last_) return;
    Event& e = Add(day, Act::kVendorPayment);
    e.who = vendor;
    e.cents = cents;
  }

  int64_t PlanCustomerCharge(int customer, int64_t day) {
    const DemoAccount& c = books_.customers[static_cast<size_t>(customer)];
    const int level = c.priceLevel - 'A';
    Event& e = Add(day, Act::kCustomerCharge);
    e.who = customer;
    const int64_t roll = random_.Between(1, 100);
    double amount = 0;
    if (roll <= 55 || books_.items.empty()) {
      const size_t pick =
          static_cast<size_t>(random_.Between(0, static_cast<int64_t>(books_.items.size()) - 2));
      const DemoBooks::Priced& item = books_.items[std::min(pick, books_.items.size() - 1)];
      const double price = item.prices[level];
      const int64_t fewest = price < 20 ? 2 : 1;
      const int64_t most = price < 20 ? 20 : price < 100 ? 6 : 3;
      e.item = item.number;
      amount = price * static_cast<double>(random_.Between(fewest, most));
    } else if (roll <= 80 && HasTechnicians()) {
      e.item = 7;  // service time, at the customer's hourly rate
      e.hours = random_.Between(4, 24) * 25;
      e.employee = PickTechnician();
      amount = kDemoHourlyRates[level] * static_cast<double>(e.hours) / 100.0;
    } else if (roll <= 90) {
      const std::span<const DemoText> texts = DemoServiceTexts();
      const DemoText& text =
          texts[static_cast<size_t>(random_.Between(0, static_cast<int64_t>(texts.size()) - 1))];
      e.item = 0;
      e.lines = LinesOf(text);
      amount = static_cast<double>(random_.Between(75, 400));
    } else {
      const DemoBooks::Priced& delivery = books_.items.back();
      e.item = delivery.number;
      amount = delivery.prices[level];
    }
    // The posting's "Apply DISCOUNT/MARKUP?" answered Y.
    if (c.ratePercent != 0) amount += amount * c.ratePercent / 100.0;
    e.cents = data::CentsOf(amount);
    return e.cents;
  }

  static std::span<const char* const> LinesOf(const DemoText& text) {
    size_t n = 0;
    while (n < 3 && text.lines[n] != nullptr) ++n;
    return std::span<const char* const>(text.lines, n);
  }

  bool HasTechnicians() const {
    return std::any_of(books_.employees.begin(), books_.employees.end(),
                       [](const DemoAccount& e) { return e.technician; });
  }
  int PickTechnician() {
    std::vector<int> techs;
    for (size_t i = 0; i < books_.employees.size(); ++i)
      if (books_.employees[i].technician) techs.push_back(static_cast<int>(i));
    return techs[static_cast<size_t>(random_.Between(0, static_cast<int64_t>(techs.size()) - 1))];
  }

  void PlanMonth(int y, int m) {
    const int days = DaysInMonth(y, m);
    const int64_t start = DayNumber(y, m, 1);
    const int64_t end = start + days - 1;
    int64_t sales = 0;

    // Customers: the monthly service contracts on the 1st, orders and service calls through
    // the month, each paid (or not) some weeks later.
    const int64_t perMonth = ChargesPerCustomerMonth();
    for (size_t i = 0; i < books_.customers.size(); ++i) {
      const int customer = static_cast<int>(i);
      if (books_.customers[i].contract) {
        Event& e = Add(start, Act::kCustomerCharge);
        e.who = customer;
        e.item = books_.contractItem;
        e.cents = data::CentsOf(books_.contractAmount);
        sales += e.cents;
        PlanPayment(customer, start, e.cents);
      }
      // perMonth is in hundredths of a charge.
      int64_t charges = perMonth / 100 + (random_.Odds(perMonth % 100, 100) ? 1 : 0);
      for (int64_t n = 0; n < charges; ++n) {
        const int64_t day = start + random_.Between(0, days - 1);
        const int64_t cents = PlanCustomerCharge(customer, day);
        sales += cents;
        PlanPayment(customer, day, cents);
      }
    }
    // Counter sales, banked every Saturday.
    for (int64_t day = start; day <= end; ++day) {
      if (chrono::weekday{chrono::sys_days{chrono::days{day}}} != chrono::Saturday) continue;
      Event& e = Add(day, Act::kCashSales);
      e.cents =
          static_cast<int64_t>(static_cast<double>(random_.Between(1500, 2800) * 100) * scale_) +
          random_.Between(0, 99);
      sales += e.cents;
    }

    PlanPayroll(y, m, start, end);
    PlanVendors(y, m, start, days, sales);

    Event& charge = Add(end, Act::kBankCharge);
    charge.cents = 1200;
    Add(end, Act::kInterest);
    Add(start + 14, Act::kSweep);
    Add(end, Act::kSweep);
  }

  // Hundredths of a charge per customer and month, so that the year comes out near the number
  // of entries asked for: what the vendors and employees take is set aside first, and a
  // customer's charge brings about 1.9 entries (most are paid).
  int64_t ChargesPerCustomerMonth() {
    if (perCustomerMonth_ >= 0) return perCustomerMonth_;
    const int64_t months = size_.months;
    int64_t fixed = static_cast<int64_t>(books_.employees.size()) * 2 * months;
    int64_t contracts = 0;
    for (const DemoAccount& v : books_.vendors) {
      if (v.habit == VendorHabit::kSupplier) fixed += 3 * months;
      if (v.habit == VendorHabit::kRent) fixed += 2 * months;
    }
    for (const DemoAccount& c : books_.customers)
      if (c.contract) contracts += 2 * months;
    const int64_t left = std::max<int64_t>(0, size_.entries - fixed - contracts);
    const int64_t customerMonths =
        std::max<int64_t>(1, static_cast<int64_t>(books_.customers.size()) * months);
    perCustomerMonth_ = std::max<int64_t>(10, left * 100 / customerMonths * 10 / 19);
    return perCustomerMonth_;
  }

  void PlanPayroll(int y, int m, int64_t start, int64_t end) {
    int64_t gross = 0;
    for (int64_t payday : {start + 14, end}) {
      const std::string period = "period ending " + DateText(payday);
      for (size_t i = 0; i < books_.employees.size(); ++i) {
        const DemoAccount& emp = books_.employees[i];
        const int64_t hours =
            emp.technician ? random_.Between(40, 64) * 100 : random_.Between(16, 44) * 100;
        const int64_t cents = data::CentsOf(emp.wage * static_cast<double>(hours) / 100.0);
        // The employees' accounts hold this year's wages: the books' last year.
        if (static_cast<int>(DateOf(payday).year()) == static_cast<int>(DateOf(last_).year())) {
          Event& wages = Add(payday, Act::kWages);
          wages.who = static_cast<int>(i);
          wages.hours = hours;
          wages.cents = cents;
          wages.text = "Wages, " + period;
        }
        Event& check = Add(payday, Act::kPaycheck);
        check.who = static_cast<int>(i);
        check.cents = cents * 77 / 100;  // after withholding
        check.memo = "Pay " + period;
        gross += cents;
      }
    }
    // The month's withholding and payroll taxes go to the IRS on the 10th of the next month.
    const int taxVendor = VendorWith(VendorHabit::kPayroll);
    if (taxVendor < 0 || gross == 0) return;
    const int64_t day = end + 10;
    if (day > last_) return;
    Event& e = Add(day, Act::kDirectCheck);
    e.who = taxVendor;
    e.cents = gross * 273 / 1000;
    char memo[32];
    std::snprintf(memo, sizeof memo, "Form 941 deposit %02d/%02d", m, y % 100);
    e.memo = memo;
  }

  int VendorWith(VendorHabit habit) const {
    for (size_t i = 0; i < books_.vendors.size(); ++i)
      if (books_.vendors[i].habit == habit) return static_cast<int>(i);
    return -1;
  }

  int64_t InvoiceNumber(int vendor) {
    if (vendorInvoices_.empty()) {
      for (size_t i = 0; i < books_.vendors.size(); ++i)
        vendorInvoices_.push_back(random_.Between(10000, 89999));
    }
    return vendorInvoices_[static_cast<size_t>(vendor)] += random_.Between(3, 60);
  }

  void PlanVendors(int y, int m, int64_t start, int days, int64_t sales) {
    (void)y;
    // Stock bought for about 38 cents of every dollar sold, spread over the suppliers by their
    // usual order size.
    int64_t weights = 0;
    for (const DemoAccount& v : books_.vendors)
      if (v.habit == VendorHabit::kSupplier) weights += v.typicalAmount;
    const int64_t purchases = sales * 38 / 100;
    for (size_t i = 0; i < books_.vendors.size(); ++i) {
      const DemoAccount& v = books_.vendors[i];
      const int vendor = static_cast<int>(i);
      switch (v.habit) {
        case VendorHabit::kSupplier: {
          if (weights == 0) break;
          const int64_t share = purchases * v.typicalAmount / weights;
          const int64_t bills = share > 150000 && random_.Chance(50) ? 2 : 1;
          for (int64_t n = 0; n < bills; ++n) {
            const int64_t day = start + random_.Between(0, days - 1);
            Event& e = Add(day, Act::kVendorBill);
            e.who = vendor;
            e.cents = std::max<int64_t>(2500, share / bills / 100 * 100 + random_.Between(0, 99));
            if (random_.Chance(70)) {
              e.item = 10;  // "Invoice", with the vendor's invoice number
            } else {
              const std::span<const DemoText> texts = DemoPurchaseTexts();
              e.item = 0;
              e.lines = LinesOf(texts[static_cast<size_t>(
                  random_.Between(0, static_cast<int64_t>(texts.size()) - 1))]);
            }
            PlanVendorPayment(vendor, day + random_.Between(20, 30), e.cents);
          }
          break;
        }
        case VendorHabit::kRent: {
          Event& e = Add(start, Act::kVendorBill);
          e.who = vendor;
          e.item = 11;  // "Regular payment"
          e.cents = static_cast<int64_t>(v.typicalAmount) * 100;
          PlanVendorPayment(vendor, start + random_.Between(2, 4), e.cents);
          break;
        }
        case VendorHabit::kUtility: {
          Event& e = Add(start + random_.Between(7, 20), Act::kDirectCheck);
          e.who = vendor;
          e.cents = v.typicalAmount * random_.Between(80, 120) + random_.Between(0, 99);
          break;
        }
        case VendorHabit::kQuarterly: {
          if ((m - size_.firstMonth + 12) % 3 != 0) break;
          Event& e = Add(start + random_.Between(9, 14), Act::kDirectCheck);
          e.who = vendor;
          e.cents = static_cast<int64_t>(v.typicalAmount) * 100;
          break;
        }
        case VendorHabit::kPayroll:
          break;
      }
    }
  }

  // The long account: charges on days through the year, each paid some weeks later as its
  // customer usually pays, until the account holds the number of entries asked for.
  void PlanLongAccount() {
    const int64_t target = size_.longAccountEntries;
    if (target <= 0 || books_.customers.empty()) return;
    int64_t count = 0;
    for (const Event& e : events_)
      if (e.who == kLongCustomer && IsCustomerAct(e.act)) ++count;
    const DemoAccount& c = books_.customers[kLongCustomer];
    while (count < target) {
      const int64_t day = first_ + random_.Between(0, last_ - first_);
      const int64_t cents = PlanCustomerCharge(kLongCustomer, day);
      ++count;
      const int64_t paid = day + random_.Between(8, 40);
      if (count == target || paid > last_ || !random_.Chance(c.paysPercent)) continue;
      Event& e = Add(paid, Act::kReceipt);
      e.who = kLongCustomer;
      e.cents = cents;
      ++count;
    }
  }

  static bool IsCustomerAct(Act act) {
    return act == Act::kCustomerCharge || act == Act::kReceipt || act == Act::kReturnedCheck ||
           act == Act::kRedeposit;
  }

  // One customer's check bounces in the spring and is deposited again a few days later.
  void PlanReturnedCheck() {
    std::vector<size_t> candidates;
    const int64_t from = first_ + 90, to = last_ - 30;
    const bool keepLong = size_.longAccountEntries > 0;
    for (size_t i = 0; i < events_.size(); ++i)
      if (events_[i].act == Act::kReceipt && events_[i].day >= from && events_[i].day <= to &&
          !(keepLong && events_[i].who == kLongCustomer))
        candidates.push_back(i);
    if (candidates.empty()) return;
    const Event paid = events_[candidates[static_cast<size_t>(
        random_.Between(0, static_cast<int64_t>(candidates.size()) - 1))]];
    Event& back = Add(paid.day + 6, Act::kReturnedCheck);
    back.who = paid.who;
    back.cents = paid.cents;
    back.number = paid.number;
    Event& again = Add(paid.day + 11, Act::kRedeposit);
    again.who = paid.who;
    again.cents = paid.cents;
    again.number = paid.number;
  }

  const DemoSize& size_;
  const DemoBooks& books_;
  DemoRandom& random_;
  int64_t first_ = 0;
  int64_t last_ = 0;
  double scale_ = 1;
  int64_t perCustomerMonth_ = -1;
  std::vector<int64_t> customerChecks_;
  std::vector<int64_t> vendorInvoices_;
  std::vector<Event> events_;
};

// ---- posting ----------------------------------------------------------------------------------

class Poster {
 public:
  Poster(data::Session& s, const DemoBooks& books, double scale, DemoReport* report)
      : s_(s), books_(books), scale_(scale), report_(report) {}

  Status Open() {
    Status st = ledger::OpenLedgerFiles(s_, kDemoCheckingCode, &checking_);
    if (st.ok()) st = ledger::OpenLedgerFiles(s_, kDemoSavingsCode, &savings_);
    return st;
  }
  // The checks of the last days are still to be printed (1.9 offers them first); the earlier
  // ones went out with the checkbook.
  Status MarkChecksPrinted() {
    const int64_t last = checking_.LastCheckNumber();
    checking_.control.GlLastCheckPrinted = std::max<int64_t>(0, last - kChecksToPrint);
    return ledger::WriteLedgerControl(checking_);
  }
  void Close() {
    ledger::CloseLedgerAccount(checking_);
    ledger::CloseLedgerAccount(savings_);
  }

  Status Post(const Event& e) {
    switch (e.act) {
      case Act::kOpening:
        return Opening(e);
      case Act::kVendorBill:
        return AccountEntry(Function("3", "1"), books_.vendors, e, e.item, e.cents);
      case Act::kCustomerCharge:
        return AccountEntry(Function("2", "1"), books_.customers, e, e.item, e.cents);
      case Act::kReceipt:
        return Receipt(e, accounts::kOnAccountItem);
      case Act::kReturnedCheck:
        return Receipt(e, 3);  // "Check returned - NSF"
      case Act::kRedeposit:
        return Receipt(e, 6);  // "Check redeposited"
      case Act::kVendorPayment:
        return VendorPayment(e);
      case Act::kDirectCheck: {
        const DemoAccount& v = books_.vendors[static_cast<size_t>(e.who)];
        return Check(checking_, e.day, v.payee, Code(v.expenseCode), e.cents, v.header, e.memo);
      }
      case Act::kWages:
        return Wages(e);
      case Act::kPaycheck: {
        const DemoAccount& emp = books_.employees[static_cast<size_t>(e.who)];
        return Check(checking_, e.day, emp.payee, Code(30), e.cents, emp.header, e.memo);
      }
      case Act::kCashSales:
        return Ledger(checking_, e.day, "Counter sales", "", -e.cents, "");
      case Act::kBankCharge:
        return Ledger(checking_, e.day, "Service charge", Code(8), e.cents, "");
      case Act::kInterest:
        return Interest(e);
      case Act::kSweep:
        return Sweep(e);
    }
    return Status::Ok();
  }

 private:
  static accounts::PostingFunction Function(const char* group, const char* item) {
    return *accounts::PostingFunctionOf(group, item);
  }
  static std::string Code(int code) { return code > 0 ? std::to_string(code) : ""; }

  Status Write(const accounts::PostingFunction& function, const DemoAccount& account,
               const Event& e, int64_t item, double amount, const std::string& code,
               int64_t* record) {
    accounts::PostingDraft draft;
    draft.headerRecord = account.header;
    draft.accountId = account.idCode;
    draft.date = DateText(e.day);
    draft.item = item;
    draft.number = e.number;
    draft.amount = amount;
    draft.hours = e.hours;
    draft.code = code;
    if (e.employee >= 0) draft.employee = books_.employees[static_cast<size_t>(e.employee)].header;
    if (item == 0) {
      for (const char* line : e.lines) draft.lines.emplace_back(line);
      if (!e.text.empty()) draft.lines.push_back(e.text);
    }
    accounts::NewEntry entry = accounts::BuildEntry(function, draft);
    entry.syncEachStep = false;  // the whole company is made durable once, at the end
    accounts::WrittenEntry written;
    Status st = accounts::WriteEntry(s_, entry, &written);
    if (st.ok()) ++report_->entries;
    if (record) *record = written.record;
    return st;
  }

  Status AccountEntry(const accounts::PostingFunction& function,
                      const std::vector<DemoAccount>& accounts, const Event& e, int64_t item,
                      int64_t cents) {
    return Write(function, accounts[static_cast<size_t>(e.who)], e, item, data::DollarsOf(cents),
                 "", nullptr);
  }

  Status Wages(const Event& e) {
    const DemoAccount& emp = books_.employees[static_cast<size_t>(e.who)];
    return Write(Function("6", "1"), emp, e, 0, data::DollarsOf(e.cents), "", nullptr);
  }

  // Cash received on a receivable account, and its deposit into checking.
  Status Receipt(const Event& e, int64_t item) {
    const DemoAccount& c = books_.customers[static_cast<size_t>(e.who)];
    const std::string code = item == accounts::kOnAccountItem ? "101" : "";
    return PostCash(Function("2", "2"), c, e, item, code);
  }

  // A vendor paid on account: the check comes from the checking account, and its number goes
  // back into the entry.
  Status VendorPayment(const Event& e) {
    const DemoAccount& v = books_.vendors[static_cast<size_t>(e.who)];
    return PostCash(Function("3", "2"), v, e, accounts::kOnAccountItem, Code(v.expenseCode));
  }

  // The account posting of a cash item, then its autoposting to the ledger account the
  // profile names, as the posting does when the operator answers Y and takes the proposed
  // check number.
  Status PostCash(const accounts::PostingFunction& function, const DemoAccount& account,
                  const Event& e, int64_t item, const std::string& code) {
    int64_t record = 0;
    Status st = Write(function, account, e, item, data::DollarsOf(e.cents), code, &record);
    if (!st.ok()) return st;
    std::string checkNumber;
    if (accounts::AutopostIsCheck(function.kind, item)) {
      const int64_t next = checking_.LastCheckNumber() + 1;
      data::EntryRecord numbered;
      numbered.EntReference = next;
      st = accounts::RewriteFields(*s_.File(data::kAccountChannel), record, numbered,
                                   &data::EntryRecord::EntReference);
      if (!st.ok()) return st;
      checkNumber = std::to_string(next);
    }
    accounts::AutopostSource source;
    source.kind = function.kind;
    st = data::ReadRecord(*s_.File(data::kAccountChannel), record, &source.entry);
    if (!st.ok()) return st;
    source.date = DateText(e.day);
    source.code = code;
    source.payeeName = account.payee;
    source.accountNumber = accounts::AccountNumberText(account.idCode, account.header);
    data::ItemRecord named;
    st = inventory::ReadItem(s_, item, &named);
    if (!st.ok()) return st;
    source.itemName = named.ItemDescription;
    st = ledger::WriteLedgerEntry(checking_, accounts::AutopostedLedgerEntry(source, checkNumber));
    if (st.ok()) ++report_->autoposted;
    return st;
  }

  Status Ledger(ledger::LedgerAccount& account, int64_t day, const std::string& payee,
                const std::string& code, int64_t cents, const std::string& memo, int64_t header = 0,
                const std::string& checkNumber = "") {
    ledger::LedgerEntry entry;
    entry.amount = data::DollarsOf(cents);
    entry.date = DateText(day);
    entry.checkNumber = checkNumber;
    entry.payee = payee;
    entry.code = code;
    entry.memo = memo;
    entry.headerRecord = header;
    entry.isCheck = !checkNumber.empty();
    return ledger::WriteLedgerEntry(account, entry);
  }

  // A check written in the checkbook (1.1): the next number after the last one written; the
  // very first check of the checkbook is number 1001.
  Status Check(ledger::LedgerAccount& account, int64_t day, const std::string& payee,
               const std::string& code, int64_t cents, int64_t header, const std::string& memo) {
    const int64_t last = account.LastCheckNumber();
    const int64_t number = last > 0 ? last + 1 : 1001;
    return Ledger(account, day, payee, code, cents, memo, header, std::to_string(number));
  }

  Status Opening(const Event& e) {
    switch (e.who) {
      case 0:
        return Ledger(checking_, e.day, e.text, "", -e.cents, "");
      case 1:
        return Ledger(savings_, e.day, e.text, "", -e.cents, "");
      default:
        return Check(checking_, e.day, e.text, Code(20), e.cents, 0, "");
    }
  }

  Status Interest(const Event& e) {
    const int64_t cents = savings_.control.GlBalance * 125 / 120000;  // 1.25% a year
    if (cents <= 0) return Status::Ok();
    return Ledger(savings_, e.day, "Interest earned", Code(102), -cents, "");
  }

  // A transfer between the two accounts: the source entry with the memo "TRANSFER FUNDS", and
  // a deposit into the target.
  Status Transfer(ledger::LedgerAccount& from, ledger::LedgerAccount& to, int64_t day,
                  int64_t cents) {
    const std::string memo = ledger::kTransferMemo;
    Status st = from.IsChecking() ? Check(from, day, "Transfer to " + to.code, "", cents, 0, memo)
                                  : Ledger(from, day, "Transfer to " + to.code, "", cents, memo);
    if (!st.ok()) return st;
    return Ledger(to, day, ledger::kTransferDepositPayee, "", -cents,
                  ledger::kTransferredFrom + from.code);
  }

  // In the middle and at the end of the month the cash above a working balance goes: some to
  // savings, the rest to the owner; when checking runs low, savings tops it up.
  Status Sweep(const Event& e) {
    const int64_t cushion = static_cast<int64_t>(1200000 * scale_);
    const int64_t balance = checking_.control.GlBalance;
    if (balance < cushion / 3) {
      int64_t need = (cushion - balance + 9999) / 10000 * 10000;
      need = std::min(need, savings_.control.GlBalance / 10000 * 10000);
      for (int64_t left = need; left > 0;) {
        const int64_t part = std::min(left, kLargestCheck);
        Status st = Transfer(savings_, checking_, e.day, part);
        if (!st.ok()) return st;
        left -= part;
      }
      return Status::Ok();
    }
    const int64_t excess = (balance - cushion) / 10000 * 10000;
    if (excess <= 0) return Status::Ok();
    const int64_t saved =
        savings_.control.GlBalance < kSavingsGoal ? excess * 3 / 10 / 10000 * 10000 : 0;
    for (int64_t left = saved; left > 0;) {
      const int64_t part = std::min(left, kLargestCheck);
      Status st = Transfer(checking_, savings_, e.day, part);
      if (!st.ok()) return st;
      left -= part;
    }
    for (int64_t left = excess - saved; left > 0;) {
      const int64_t part = std::min(left, kLargestCheck);
      Status st = Check(checking_, e.day, "Owner's draw", "", part, 0, "");
      if (!st.ok()) return st;
      left -= part;
    }
    return Status::Ok();
  }

  static constexpr int64_t kChecksToPrint = 5;
  // The amount field of a ledger entry holds ten characters: whole dollars up to 500,000 fit.
  static constexpr int64_t kLargestCheck = 50000000;
  // Savings stop growing at two million dollars: the rest of the profit goes to the owner.
  static constexpr int64_t kSavingsGoal = 200000000;

  data::Session& s_;
  const DemoBooks& books_;
  double scale_;
  DemoReport* report_;
  ledger::LedgerAccount checking_;
  ledger::LedgerAccount savings_;
};

}  // namespace

Status PostDemoActivity(data::Session& s, const DemoSize& size, const DemoBooks& books,
                        DemoRandom& random, DemoReport* report) {
  Planner planner(size, books, random);
  const std::vector<Event> events = planner.Plan();
  Poster poster(s, books, planner.Scale(), report);
  Status st = poster.Open();
  for (size_t i = 0; st.ok() && i < events.size(); ++i) st = poster.Post(events[i]);
  if (st.ok()) st = poster.MarkChecksPrinted();
  poster.Close();
  return st;
}

}  // namespace kestrel::start

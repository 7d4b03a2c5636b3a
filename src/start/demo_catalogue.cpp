/*
 * Holds the fixed raw material of the demonstration company as constant tables and hands each one
 * out through an accessor. Nothing here is computed or changed, so the accessors may be called in
 * any order and what they return stays valid for the whole run. demo_company.cpp takes accounts
 * from the front of the customer, vendor and staff tables and, when a size asks for more than a
 * table has, draws further names from the name, street and town lists. Position therefore matters:
 * it decides item numbers, ID codes and what a random draw picks.
 */
#include "start/demo_catalogue.h"

namespace kestrel::start {
namespace {

// Descriptions, names and address lines stay within the 30 characters of their fields.
constexpr DemoBusiness kBusiness = {
    "Harbor Point Office Supply",
    {"418 Front Street", "Suite 2", "Port Alder, OR 97358", "Tel. 541-555-0142"},
    "Thank you for shopping at Harbor Point.  Service calls: 541-555-0142",
    {"All sales final on special-order furniture.", "Returns within 30 days with receipt.",
     "Net 30 days; 1.5% per month on past-due balances."},
};

// Position gives the item number: WriteDemoItems numbers entry i as the first real item plus i, so
// with 20 as the first the 38 entries run from 20 to 57. The last entry must stay the local
// delivery, because the last number is taken as the delivery item; new goods belong above it. Only
// the level A price is kept here, the others are worked out when the items are written.
constexpr DemoItem kItems[] = {
    {"Copy paper, letter, 10 reams", 42.95, "92 bright, 20 lb"},
    {"Copy paper, legal, 10 reams", 51.50, ""},
    {"Card stock, white, 250 sheets", 18.75, ""},
    {"Laser toner, black, std yield", 89.00, "Fits LP-200 and LP-250"},
    {"Laser toner, black, high yld", 129.00, ""},
    {"Inkjet cartridge, tri-color", 34.99, ""},
    {"Ballpoint pens, blue, dozen", 4.79, ""},
    {"Gel pens, black, dozen", 11.49, ""},
    {"Highlighters, assorted, 6 pk", 5.29, ""},
    {"Legal pads, yellow, 12 pk", 13.99, ""},
    {"File folders, letter, box 100", 14.25, ""},
    {"Hanging folders, box of 25", 16.75, ""},
    {"Binder, 2 inch D-ring", 7.95, ""},
    {"Envelopes #10, box of 500", 24.50, ""},
    {"Mailing labels, 3000 count", 29.95, ""},
    {"Stapler, full strip", 18.49, ""},
    {"Staples, standard, 5000 count", 3.59, ""},
    {"Tape dispenser with 2 rolls", 8.99, ""},
    {"Desk organizer, mesh", 21.99, ""},
    {"Calculator, 12-digit printing", 64.95, "Uses ribbon IR-40"},
    {"Calculator ribbon IR-40", 6.25, ""},
    {"Receipt book, duplicate", 6.95, ""},
    {"Time cards, box of 100", 17.25, ""},
    {"Dry-erase markers, 4 pk", 6.49, ""},
    {"Whiteboard, 4 x 6 ft", 119.00, "Delivery extra"},
    {"Office chair, mid-back mesh", 189.00, "Assembly included"},
    {"Desk, 60 x 30, walnut", 429.00, "Special order, 10 days"},
    {"File cabinet, 4-drawer", 279.00, ""},
    {"Bookcase, 5-shelf, oak", 149.00, ""},
    {"Surge protector, 8 outlet", 32.95, ""},
    {"Wireless mouse", 24.99, ""},
    {"Keyboard, USB", 29.99, ""},
    {"Monitor, 24 inch", 179.00, ""},
    {"Laser printer, LP-250", 249.00, "1 year shop warranty"},
    {"Printer maintenance kit", 159.00, ""},
    {"Paper shredder, cross-cut", 139.00, ""},
    {"Coffee, ground, 2 lb can", 12.99, ""},
    {"Delivery, local", 15.00, "Within 15 miles of the shop"},
};

// The first entry is the customer kLongCustomer points at. Credit limits are whole dollars and
// become cents in the header, 2500 being stored as 250000. A star in a name also makes
// AccountPlanner leave the ID code blank. These names do not pass through Unique, so they must be
// kept distinct by hand; Anchor Bay Chamber of Commerce already fills all 30 characters. The 34
// entries are the divisor of the budget scale in Build, which has to follow if the list grows.
constexpr DemoCustomer kCustomers[] = {
    {"Alder Creek Veterinary Clinic", "2210 Alder Creek Road", "Port Alder, OR 97358", "", 'B',
     2500, 0, true, true, "Ask for Dr. Hansen"},
    {"Bayside Realty Group", "75 Harbor Boulevard", "Port Alder, OR 97358", "", 'A', 1500, 0, true,
     false, ""},
    {"Margaret*Olsen", "14 Gull Lane", "Port Alder, OR 97358", "", 'A', 0, 0, false, false, ""},
    {"Coastline Dental Care", "301 Pine Street", "Port Alder, OR 97358", "Attn: Office Manager",
     'B', 2000, 0, true, true, ""},
    {"The*Copy Corner", "18 Main Street", "Seal Rock, OR 97376", "", 'C', 3000, -5, true, false,
     "Reseller: tax exempt"},
    {"First Lutheran Church", "900 Chapel Hill Drive", "Port Alder, OR 97358", "", 'C', 1000, 0,
     false, false, "Pays monthly"},
    {"Thomas*Whitfield", "62 Spruce Court", "Newport, OR 97365", "", 'A', 0, 0, false, false, ""},
    {"Harbor Point Marina", "1 Marina Way", "Port Alder, OR 97358", "", 'B', 2000, 0, true, true,
     ""},
    {"Port Alder School District", "550 School Street", "Port Alder, OR 97358",
     "Accounts Payable Office", 'D', 10000, 0, false, true, "Purchase order required"},
    {"Lighthouse Insurance Agency", "40 Bay Street", "Port Alder, OR 97358", "", 'B', 1500, 0, true,
     false, ""},
    {"Ruth*Nakamura", "7 Heron Road", "Waldport, OR 97394", "", 'A', 0, 0, false, false, ""},
    {"Driftwood Cafe", "112 Front Street", "Port Alder, OR 97358", "", 'A', 500, 0, true, false,
     ""},
    {"Cedar Ridge Construction", "4800 Highway 20", "Toledo, OR 97391", "", 'B', 5000, 0, true,
     false, "Job site deliveries"},
    {"Ocean View Motel", "2300 Coast Highway", "Port Alder, OR 97358", "", 'B', 1500, 0, true, true,
     ""},
    {"Samuel*Ortega", "31 Fir Street", "Port Alder, OR 97358", "", 'A', 0, 0, false, false, ""},
    {"Port Alder Public Library", "220 Library Lane", "Port Alder, OR 97358", "", 'D', 3000, 0,
     false, true, ""},
    {"Coast Title & Escrow", "88 Commerce Drive", "Newport, OR 97365", "", 'B', 2500, 0, true, true,
     ""},
    {"Hansen & Brooks, Attorneys", "120 Court Street", "Newport, OR 97365", "Suite 300", 'B', 3000,
     0, true, true, ""},
    {"Evelyn*Park", "9 Sand Dollar Drive", "Seal Rock, OR 97376", "", 'A', 0, 0, false, false, ""},
    {"Tidewater Fish Company", "5 Cannery Row", "Port Alder, OR 97358", "", 'B', 2000, 0, true,
     false, ""},
    {"Sunrise Preschool", "415 Maple Avenue", "Port Alder, OR 97358", "", 'C', 800, 0, false, false,
     ""},
    {"Kelp Bed Dive Shop", "27 Wharf Street", "Port Alder, OR 97358", "", 'A', 500, 0, true, false,
     ""},
    {"Oregon Coast Physical Therapy", "610 Medical Park Drive", "Newport, OR 97365", "", 'B', 2000,
     0, true, true, ""},
    {"Gerald*Fitzgerald", "48 Lighthouse Road", "Port Alder, OR 97358", "", 'A', 0, 0, false, false,
     "Retired; pays cash"},
    {"Pacific Crest Realty", "19 Ocean Boulevard", "Waldport, OR 97394", "", 'B', 1500, 0, true,
     false, ""},
    {"Seaside Auto Parts", "3300 Highway 101", "Port Alder, OR 97358", "", 'B', 2500, 0, true,
     false, ""},
    {"Wendy*Liu", "102 Cove Street", "Newport, OR 97365", "", 'A', 0, 0, false, false, ""},
    {"Anchor Bay Chamber of Commerce", "1 Visitor Center Plaza", "Port Alder, OR 97358", "", 'C',
     1000, 0, false, false, "Member discount level C"},
    {"Morningstar Bakery", "14 Main Street", "Port Alder, OR 97358", "", 'A', 500, 0, true, false,
     ""},
    {"Coastal Family Medicine", "700 Medical Park Drive", "Newport, OR 97365",
     "Attn: Billing Department", 'B', 3000, 0, true, true, ""},
    {"Rocky Point RV Park", "9000 Coast Highway", "Seal Rock, OR 97376", "", 'A', 1000, 0, true,
     false, ""},
    {"Nina*Castillo", "5 Osprey Lane", "Port Alder, OR 97358", "", 'A', 0, 0, false, false, ""},
    {"Alder County Extension Office", "1400 Fairgrounds Road", "Toledo, OR 97391", "", 'D', 2000, 0,
     false, false, ""},
    {"Blue Heron Gallery", "33 Front Street", "Port Alder, OR 97358", "", 'A', 750, 0, true, false,
     ""},
};

// Each expense code used here has a yearly budget in kBudgets, so a new code needs an entry there
// too. The amounts are meant to agree: rent of 1850 a month makes the 22200 budgeted under code
// 23, and 450 a quarter the 1800 under code 19. The payroll vendor has no typical bill and carries
// 0. Telephone looks for the town in the second address line, where Portland, Salem and Tigard
// give the other area code.
constexpr DemoVendor kVendors[] = {
    {"Cascade Paper Company", "2700 Industrial Way", "Portland, OR 97210", 2,
     VendorHabit::kSupplier, 1400, "Net 30; account 44-1187"},
    {"Pacific Toner Supply", "155 Commerce Street", "Salem, OR 97301", 2, VendorHabit::kSupplier,
     900, ""},
    {"Northwest Office Furniture", "8800 Warehouse Road", "Tigard, OR 97223", 2,
     VendorHabit::kSupplier, 1800, "Freight included over $1000"},
    {"Willamette Stationers", "410 State Street", "Salem, OR 97301", 2, VendorHabit::kSupplier, 700,
     ""},
    {"Harborview Properties", "75 Harbor Boulevard", "Port Alder, OR 97358", 23, VendorHabit::kRent,
     1850, "Lease through 06-30-2027"},
    {"Port Alder Power & Light", "PO Box 400", "Port Alder, OR 97358", 29, VendorHabit::kUtility,
     260, ""},
    {"Coastal Telephone Company", "PO Box 1290", "Newport, OR 97365", 29, VendorHabit::kUtility,
     145, ""},
    {"Port Alder Water & Sewer", "220 City Hall Plaza", "Port Alder, OR 97358", 29,
     VendorHabit::kUtility, 75, ""},
    {"Evergreen Insurance Agency", "40 Bay Street", "Port Alder, OR 97358", 16,
     VendorHabit::kQuarterly, 640, "Policy BOP-20417"},
    {"Morgan & Lee, CPAs", "120 Court Street", "Newport, OR 97365", 19, VendorHabit::kQuarterly,
     450, ""},
    {"Internal Revenue Service", "Ogden, UT 84201", "", 26, VendorHabit::kPayroll, 0,
     "Deposit by the 15th"},
    {"Alder Auto & Truck Repair", "3100 Highway 101", "Port Alder, OR 97358", 9,
     VendorHabit::kUtility, 180, "Delivery van"},
};

// The numbers are the hourly wage in dollars and the exemptions. At least one entry has to be a
// technician if service contracts are to get a responsible employee: CreateDemoAccounts picks only
// among those marked true and skips the step when there are none.
constexpr DemoEmployee kEmployees[] = {
    {"Patricia*Long", "22 Hemlock Street", "Port Alder, OR 97358", 24.50, 2, false,
     "Office manager"},
    {"Daniel*Reyes", "407 Bay Street", "Port Alder, OR 97358", 26.00, 3, true,
     "Service technician"},
    {"Marcus*Bell", "18 Crab Apple Lane", "Newport, OR 97365", 23.75, 1, true,
     "Service technician"},
    {"Sandra*Kim", "9 Beachcomber Way", "Port Alder, OR 97358", 18.50, 1, false, "Sales counter"},
    {"Kevin*O'Brien", "61 Driftwood Drive", "Seal Rock, OR 97376", 19.25, 0, false,
     "Delivery driver"},
    {"Linda*Foster", "301 Pine Street", "Port Alder, OR 97358", 22.00, 2, false,
     "Bookkeeper, part time"},
};

// PersonName joins one of these 48 names, perhaps an initial, and one of the 48 last names. The
// longest result, such as Katherine A.*Zimmerman, has 22 characters, which is why no length is
// checked there; much longer entries would need that check.
constexpr const char* kFirstNames[] = {
    "James",   "Mary",   "Robert",  "Linda", "Michael", "Susan",    "William", "Karen",
    "David",   "Nancy",  "Richard", "Lisa",  "Joseph",  "Betty",    "Thomas",  "Sandra",
    "Charles", "Ashley", "Daniel",  "Donna", "Matthew", "Carol",    "Anthony", "Ruth",
    "Mark",    "Sharon", "Paul",    "Laura", "Steven",  "Emily",    "Andrew",  "Helen",
    "Kenneth", "Amy",    "Joshua",  "Anna",  "Kevin",   "Brenda",   "Brian",   "Pamela",
    "George",  "Nicole", "Edward",  "Emma",  "Ronald",  "Samantha", "Timothy", "Katherine",
};

// Without initials the two lists give 48 x 48 = 2304 different people. Repeats are still possible
// in a large data set and are told apart by a number that Unique adds.
constexpr const char* kLastNames[] = {
    "Anderson",  "Baker",   "Carter",   "Dalton",    "Ellison",   "Foster",   "Garcia",  "Hughes",
    "Iverson",   "Jensen",  "Keller",   "Lambert",   "Madsen",    "Nguyen",   "Olsen",   "Patel",
    "Quinn",     "Ramirez", "Sorensen", "Thornton",  "Underwood", "Vasquez",  "Walker",  "Yamada",
    "Zimmerman", "Abbott",  "Brennan",  "Castro",    "Douglas",   "Eriksen",  "Fleming", "Grant",
    "Holloway",  "Ingram",  "Jacobs",   "Kowalski",  "Lindqvist", "Morales",  "Norris",  "Ortiz",
    "Pearson",   "Reilly",  "Schultz",  "Takahashi", "Vaughn",    "Whitaker", "Young",   "Zamora",
};

// BusinessName uses one of these words, or two joined by an ampersand. The longest have 9
// characters.
constexpr const char* kBusinessWords[] = {
    "Anchor",   "Bayfront", "Beacon", "Breakers", "Cape",      "Cedar",    "Coho",    "Cove",
    "Dune",     "Estuary",  "Ferry",  "Gull",     "Harbor",    "Headland", "Inlet",   "Jetty",
    "Kelp",     "Lagoon",   "Marsh",  "Meadow",   "Neptune",   "Ocean",    "Otter",   "Pelican",
    "Pier",     "Quay",     "Reef",   "Salmon",   "Sandpiper", "Seaside",  "Shore",   "Spindrift",
    "Starfish", "Surf",     "Tide",   "Trawler",  "Wharf",     "Willow",   "Yaquina", "Zephyr",
};

// With a kind of at most 10 characters, a one-word name reaches 9 + 1 + 10 = 20 and fits. A
// two-word name can reach 9 + 3 + 9 + 1 + 10 = 32, so BusinessName measures that form before using
// it.
constexpr const char* kBusinessKinds[] = {
    "Bakery",     "Books",      "Builders",  "Cafe",      "Clinic",   "Company",
    "Consulting", "Dental",     "Design",    "Electric",  "Gallery",  "Garage",
    "Hardware",   "Inn",        "Insurance", "Lodge",     "Marine",   "Market",
    "Motel",      "Outfitters", "Pharmacy",  "Plumbing",  "Printing", "Realty",
    "Restaurant", "Roofing",    "Supply",    "Surveying", "Travel",   "Veterinary",
};

// Street puts a house number from 10 to 1209 in front, so the longest line, 1209 Lighthouse Road,
// has 20 characters.
constexpr const char* kStreets[] = {
    "Front Street",    "Bay Street",    "Harbor Blvd", "Pine Street",    "Spruce Court",
    "Alder Avenue",    "Coast Highway", "Main Street", "Ocean Blvd",     "Heron Road",
    "Fir Street",      "Maple Avenue",  "Cannery Row", "Wharf Street",   "Cove Street",
    "Lighthouse Road", "Gull Lane",     "Marina Way",  "Hemlock Street", "Chapel Drive",
};

// None of these is one of the three towns Telephone treats as the valley, so generated accounts
// get area code 541.
constexpr const char* kTowns[] = {
    "Port Alder, OR 97358", "Newport, OR 97365", "Seal Rock, OR 97376",
    "Waldport, OR 97394",   "Toledo, OR 97391",  "Lincoln City, OR 97367",
};

// A description that uses all three lines, like the last one, has no nullptr after it. A reader
// has to stop at the third line as well as at the first nullptr.
constexpr DemoText kPurchaseTexts[] = {
    {{"Stock order: paper, folders", "and envelopes", nullptr}},
    {{"Toner and ink restock", nullptr, nullptr}},
    {{"Furniture for resale:", "chairs and file cabinets", nullptr}},
    {{"Pens, pads and desk supplies", nullptr, nullptr}},
    {{"Special order for customer", "desk and bookcase", "freight included"}},
};

// These follow the same rule for the end of the text as the purchase descriptions.
constexpr DemoText kServiceTexts[] = {
    {{"Copier repair on site", nullptr, nullptr}},
    {{"Printer set-up and network", "connection", nullptr}},
    {{"Delivery and assembly of", "office furniture", nullptr}},
    {{"Annual printer cleaning", nullptr, nullptr}},
};

}  // namespace

// The profile is returned by reference; the other accessors return spans, whose length is taken
// from the array itself. Entries can therefore be added without keeping a count anywhere, and
// callers should use size() rather than a number of their own.
const DemoBusiness& DemoBusinessProfile() { return kBusiness; }
std::span<const DemoItem> DemoItems() { return kItems; }
std::span<const DemoCustomer> DemoCustomers() { return kCustomers; }
std::span<const DemoVendor> DemoVendors() { return kVendors; }
std::span<const DemoEmployee> DemoEmployees() { return kEmployees; }
std::span<const char* const> DemoFirstNames() { return kFirstNames; }
std::span<const char* const> DemoLastNames() { return kLastNames; }
std::span<const char* const> DemoBusinessWords() { return kBusinessWords; }
std::span<const char* const> DemoBusinessKinds() { return kBusinessKinds; }
std::span<const char* const> DemoStreets() { return kStreets; }
std::span<const char* const> DemoTowns() { return kTowns; }
std::span<const DemoText> DemoPurchaseTexts() { return kPurchaseTexts; }
std::span<const DemoText> DemoServiceTexts() { return kServiceTexts; }

}  // namespace kestrel::start

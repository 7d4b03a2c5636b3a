// The demonstration company's invoices: a few months of sales to its customers, posted the way
// menu 5.1 posts them, so that the sales invoice report and the sales history have content on
// the first run.
#pragma once

#include "data/session.h"
#include "platform/status.h"
#include "start/demo_activity.h"
#include "start/demo_company.h"
#include "start/demo_random.h"

namespace kestrel::start {

// Posts about two invoices a week over the last three months of business into the open
// company files: one to three pricelist lines at the customer's price level (stock issued),
// shipping on some, all charged on account. Each invoice entry is counted in `report`.
platform::Status PostDemoInvoices(data::Session& s, const DemoSize& size, const DemoBooks& books,
                                  DemoRandom& random, DemoReport* report);

}  // namespace kestrel::start

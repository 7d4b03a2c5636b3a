// The stock of the demonstration company: what the shop bought of each item from its suppliers
// during the year (receipts at slowly rising costs, so the items carry two or three cost
// layers), what it sold of them this year and last, what is on order now and the reorder
// levels, so that the inventory list and the reorder list have something to show. Posted
// through the same operations as the receipts of 4.4 and the issues of invoices.
#pragma once

#include "data/session.h"
#include "platform/status.h"
#include "start/demo_activity.h"

namespace kestrel::start {

// The receipts and sales fall in the months of business of `size`.
platform::Status WriteDemoStock(data::Session& s, const DemoSize& size, const DemoBooks& books);

}  // namespace kestrel::start

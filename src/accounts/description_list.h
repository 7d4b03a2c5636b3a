// "Item description code list" (menu 9.3): the printed list of the transaction descriptions,
// items 1-19 of the pricelist that have a name, by number.
#pragma once

#include "data/session.h"

namespace kestrel::accounts {

// After the printer question (Esc returns): the heading "TRANSACTION/ITEM DESCRIPTION
// NUMBERS" and "NUMBER  DESCRIPTION", then one line per named item 1-19 (the number at column
// 8, the name at 15), a new page with the heading when the page is full. The menu returns.
void ListTransactionDescriptions(data::Session& s);

}  // namespace kestrel::accounts

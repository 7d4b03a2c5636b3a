// Every shared record layout of the company data set, for callers that use several.
#pragma once

#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/item_record.h"
#include "data/ledger_account_record.h"
#include "data/lookup_record.h"
#include "data/text_records.h"

#pragma once
// The two table questions the offer asks.
#include <string>

#include "platform/dbf/table.h"

namespace rindle::intercept {

// Some visible record of the feed table has a LINK equal to the address (whole, letter case
// significant). Every record is looked at.
bool feedLinkKnown(dbf::Table& feeds, const std::string& address);

// The table has no visible record.
bool tableEmpty(dbf::Table& table);

}  // namespace rindle::intercept

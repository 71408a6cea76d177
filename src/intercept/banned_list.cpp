/*
 * BannedList keeps addresses in the order they were appended. contains is a linear exact-string
 * search, and append adds duplicates without checking.
 */
#include "intercept/banned_list.h"

#include <algorithm>

namespace rindle::intercept {

bool BannedList::contains(const std::string& address) const {
    return std::find(entries_.begin(), entries_.end(), address) != entries_.end();
}

void BannedList::append(const std::string& address) { entries_.push_back(address); }

}  // namespace rindle::intercept

/*
 * Scans the address for each feed mark in turn and returns on the first one found.
 */
#include "intercept/feed_address.h"

namespace rindle::intercept {

bool looksLikeFeed(std::string_view address) {
    for (std::string_view mark : {".rss", ".xml", ".pdf", "/rss/"})
        if (address.find(mark) != std::string_view::npos) return true;
    return false;
}

}  // namespace rindle::intercept

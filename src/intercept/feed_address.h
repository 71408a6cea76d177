#pragma once
// Whether a caught address looks like a feed: it contains ".rss", ".xml", ".pdf" or "/rss/"
// anywhere, tested in that order, letter case significant (".XML" does not count).
#include <string_view>

namespace rindle::intercept {

bool looksLikeFeed(std::string_view address);

}  // namespace rindle::intercept

#pragma once
// The bulk entry panel's text as pairs of lines: a name, then its address. Each pair is
// checked as the add-feed dialog checks its entries, with the feed's own title not taken.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rindle::intercept {

struct BulkPair {
    std::string name;
    std::string address;
    // The add-feed dialog's refusal ("Input Name!!!", "Input Url!!!"), none when accepted.
    std::optional<std::string> refusal;
};

// Lines are taken as they are, empty ones included; a line break at the very end starts no
// further line, and a last line without a partner is not used.
std::vector<std::string> memoLines(std::string_view text);
std::vector<BulkPair> parseBulkEntry(std::string_view text);

// One line per pair, in order: "<name> (<address>): <outcome>".
std::string bulkSummary(const std::vector<BulkPair>& pairs,
                        const std::vector<std::string>& outcomes);

}  // namespace rindle::intercept

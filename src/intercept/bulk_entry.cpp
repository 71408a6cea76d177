/*
 * Splits the bulk entry text into lines and pairs them two by two as name and address. Each pair
 * gets the add-feed dialog's verdict. bulkSummary later joins each pair with an outcome gathered
 * elsewhere, matched by index.
 */
#include "intercept/bulk_entry.h"

#include "editing/dialog_checks.h"

namespace rindle::intercept {

std::vector<std::string> memoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Drops the carriage return of a "\r\n" ending, so "a\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // A break at the very end puts start at text.size(), which stops the loop; "a\n" gives
        // only "a".
        start = end + 1;
    }
    return lines;
}

std::vector<BulkPair> parseBulkEntry(std::string_view text) {
    const auto lines = memoLines(text);
    std::vector<BulkPair> pairs;
    // The check i + 1 < size takes only whole pairs: five lines give two pairs and the fifth is
    // dropped.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        BulkPair pair{lines[i], lines[i + 1], std::nullopt};
        pair.refusal = editing::checkAddFeed(false, pair.name, pair.address);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::string bulkSummary(const std::vector<BulkPair>& pairs,
                        const std::vector<std::string>& outcomes) {
    std::string text;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) text += '\n';
        text += pairs[i].name + " (" + pairs[i].address + "): ";
        // A pair with no outcome yet still gets its line, ending in ": ".
        text += i < outcomes.size() ? outcomes[i] : std::string();
    }
    return text;
}

}  // namespace rindle::intercept

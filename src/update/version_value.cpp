/*
 * Reads the first bytes of a version file as text and turns that text into a signed 32-bit number
 * for the update comparison.
 */
#include "update/version_value.h"

#include <fstream>
#include <limits>

namespace rindle::update {

std::string comparedValue(std::string_view bytes) {
    std::string value;
    for (char c : bytes) {
        // "1234\n" gives "1234"; "12\n34" gives "12\n", which toInt32 then refuses.
        if (value.size() == 4) break;
        value.push_back(c);
        if (c == '\n') break;
    }
    return value;
}

std::optional<std::string> readComparedValue(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    char head[4];
    in.read(head, sizeof head);
    // At most four bytes are read; gcount gives the shorter count for a short file.
    return comparedValue(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

std::optional<std::int32_t> toInt32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // The bound allows the magnitude of INT32_MIN so "-2147483648" converts, and it stops the
        // running value before it can overflow.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The positive counterpart, 2147483648, is refused here.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace rindle::update

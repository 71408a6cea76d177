#pragma once
// Builds dBase table bytes field by field, the way another program would write them, so a
// test can also write them wrongly on purpose.
#include <cstdint>
#include <string>
#include <vector>

namespace rindle::test {

struct RawField {
    std::string name;
    char kind;
    int length;
    int decimals = 0;
};

struct RawTable {
    std::vector<RawField> fields;
    std::vector<std::string> records;  // each: deletion flag + field bytes, already padded
    unsigned char version = 0x03;
    unsigned char languageDriver = 0;
    long long countOverride = -1;  // header record count; -1 = records.size()
    int headerLengthDelta = 0;     // added to the correct header length
    int recordLengthDelta = 0;     // added to the correct record length
    bool terminator = true;        // 0x0D after the descriptors
    bool endOfFile = true;         // 0x1A after the records

    std::string bytes() const {
        const int n = static_cast<int>(fields.size());
        int recordLength = 1;
        for (const auto& f : fields) recordLength += f.length;
        recordLength += recordLengthDelta;
        const int headerLength = 32 + 32 * n + 1 + headerLengthDelta;
        const auto count = static_cast<std::uint32_t>(
            countOverride >= 0 ? countOverride : static_cast<long long>(records.size()));
        std::string h(32, '\0');
        h[0] = static_cast<char>(version);
        h[1] = 124, h[2] = 5, h[3] = 17;
        for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>(count >> (8 * i));
        h[8] = static_cast<char>(headerLength & 0xFF), h[9] = static_cast<char>(headerLength >> 8);
        h[10] = static_cast<char>(recordLength & 0xFF),
        h[11] = static_cast<char>(recordLength >> 8);
        h[29] = static_cast<char>(languageDriver);
        for (const auto& f : fields) {
            std::string d(32, '\0');
            d.replace(0, f.name.size(), f.name);
            d[11] = f.kind;
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
            h += d;
        }
        if (terminator) h += '\r';
        if (static_cast<int>(h.size()) < headerLength)
            h.resize(static_cast<std::size_t>(headerLength), '\0');
        for (const auto& r : records) h += r;
        if (endOfFile) h += '\x1a';
        return h;
    }
};

// A live record from field texts: numbers right-aligned, other kinds left-aligned.
inline std::string rawRecord(const std::vector<RawField>& fields,
                             const std::vector<std::string>& values, bool deleted = false) {
    std::string r(1, deleted ? '*' : ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto width = static_cast<std::size_t>(fields[i].length);
        std::string v = values[i].substr(0, width);
        if (fields[i].kind == 'N' || fields[i].kind == 'F')
            r += std::string(width - v.size(), ' ') + v;
        else
            r += v + std::string(width - v.size(), ' ');
    }
    return r;
}

}  // namespace rindle::test

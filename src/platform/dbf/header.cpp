/*
 * Turns the raw bytes of a dBase IV header into a Layout and back, and vets field lists before a
 * table is created. parseHeader reads the 32-byte prefix and walks the 32-byte descriptors up to
 * the 0x0D terminator. It rejects memo tables, bad or repeated names and impossible widths, then
 * checks that the record length equals the flag byte plus all widths. buildHeader goes the other
 * way, filling the Layout's offsets and lengths as it lays out bytes, and calls stampHeader, which
 * callers also use alone to refresh the count and date. Every rejection throws TableError prefixed
 * with the table's name.
 */
#include "platform/dbf/header.h"

#include <cstring>
#include <ctime>
#include <set>

namespace rindle::dbf {
namespace {

// Little-endian 32-bit read; bytes 10 00 00 00 give 16.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
// Little-endian 16-bit read, as the header stores both lengths; bytes 41 00 give 65.
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Every check in this file reports through here, so each message begins with the table's name.
[[noreturn]] void fail(const std::string& name, const std::string& what) {
    throw TableError(name + ": " + what);
}

// Accepts 1 to 10 bytes of printable ASCII without spaces; the same test serves new field lists
// and names read from disk, and it compares bytes exactly, with no case folding.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 10) return false;
    for (char c : n) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes at or below 0x20 (controls and space) and from 0x7F up (DEL and all non-ASCII
        // bytes) disqualify the name.
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    return true;
}

// Per-kind width and decimal rules for a field list that is about to be written.
void checkField(const FieldSpec& f, const std::string& name) {
    const std::string where = "field " + f.name + ": ";
    switch (f.kind) {
        case FieldKind::Character:
            if (f.length < 1 || f.length > 254)
                fail(name,
                     where + "character width " + std::to_string(f.length) + " outside 1..254");
            if (f.decimals != 0) fail(name, where + "character field with decimals");
            break;
        case FieldKind::Numeric:
        case FieldKind::Float:
            if (f.length < 1 || f.length > 20)
                fail(name, where + "numeric width " + std::to_string(f.length) + " outside 1..20");
            // Decimals must leave at least two places in the width: width 5 allows up to 3
            // decimals and refuses 4; zero decimals passes at any width.
            if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
                fail(name, where + "bad decimal count " + std::to_string(f.decimals));
            break;
        case FieldKind::Logical:
            if (f.length != 1) fail(name, where + "logical field wider than 1");
            if (f.decimals != 0) fail(name, where + "logical field with decimals");
            break;
        case FieldKind::Date:
            if (f.length != 8) fail(name, where + "date field not 8 wide");
            if (f.decimals != 0) fail(name, where + "date field with decimals");
            break;
        // FieldKind is a char enum, so a value cast from any other letter lands here.
        default:
            fail(name, where + "unknown kind");
    }
}

}  // namespace

// The field count is checked before any field; each field is then checked for its name, uniqueness
// by exact spelling, and kind rules, stopping at the first failure.
void checkFieldSpecs(const std::vector<FieldSpec>& fields, const std::string& name) {
    if (fields.empty()) fail(name, "a table needs at least one field");
    if (fields.size() > 255) fail(name, "more than 255 fields");
    std::set<std::string> seen;
    for (const auto& f : fields) {
        if (!validName(f.name)) fail(name, "bad field name '" + f.name + "'");
        if (!seen.insert(f.name).second) fail(name, "field " + f.name + " appears twice");
        checkField(f, name);
    }
}

// headerLength is checked against both the file size and the bytes passed in, so the descriptor
// walk never reads past either.
Layout parseHeader(std::string_view bytes, std::size_t fileSize, const std::string& name) {
    if (bytes.size() < kHeaderPrefix)
        fail(name,
             "file too short for a dBase header (" + std::to_string(bytes.size()) + " bytes)");
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char version = h[0];
    static const char* hex = "0123456789ABCDEF";
    // These version bytes get a memo-specific message before the generic version test rejects
    // everything but kVersion.
    if (version == 0x83 || version == 0x8B || version == 0x8E || version == 0xF5 || version == 0xE5)
        fail(name, "table has a memo file, which is not supported");
    if (version != kVersion)
        fail(name, std::string("not a dBase IV table without memo (version byte 0x") +
                       hex[version >> 4] + hex[version & 15] + ")");

    Layout layout;
    layout.recordCount = le32(h + 4);
    layout.headerLength = le16(h + 8);
    layout.recordLength = le16(h + 10);
    layout.languageDriver = h[29];
    // The smallest usable header is the 32-byte prefix, one descriptor and the 0x0D mark: 65
    // bytes.
    if (layout.headerLength < kHeaderPrefix + kDescriptorSize + 1)
        fail(name, "header length " + std::to_string(layout.headerLength) + " too small");
    if (layout.headerLength > fileSize || layout.headerLength > bytes.size())
        fail(name, "header length " + std::to_string(layout.headerLength) +
                       " larger than the file (" + std::to_string(fileSize) + " bytes)");

    std::size_t pos = kHeaderPrefix;
    std::size_t offset = 1;  // the deletion flag comes first
    std::set<std::string> seen;
    for (;;) {
        if (pos >= layout.headerLength)
            fail(name, "field descriptors not ended by 0x0D within the header");
        // The terminator is tested before the full-descriptor bounds check, so a 0x0D in the
        // header's last byte ends the walk even though no whole descriptor would fit there.
        if (h[pos] == 0x0D) break;
        if (pos + kDescriptorSize > layout.headerLength)
            fail(name, "field descriptors not ended by 0x0D within the header");
        const auto* d = h + pos;
        // The name ends at its first zero byte or after 11 bytes; an 11-byte name then fails
        // validName.
        std::string fieldName(reinterpret_cast<const char*>(d), strnlen((const char*)d, 11));
        if (!validName(fieldName))
            fail(name, "field descriptor " + std::to_string(layout.fields.size() + 1) +
                           " has a bad name");
        if (!seen.insert(fieldName).second) fail(name, "field " + fieldName + " appears twice");
        const char kind = static_cast<char>(d[11]);
        // Width is descriptor byte 16 and decimals byte 17; the kind starts as Character and the
        // switch replaces it.
        FieldSpec f{fieldName, FieldKind::Character, d[16], d[17]};
        switch (kind) {
            case 'C':
            case 'N':
            case 'F':
            case 'L':
            case 'D':
                f.kind = static_cast<FieldKind>(kind);
                break;
            case 'M':
            case 'B':
            case 'G':
            case 'P':
                fail(name, "field " + fieldName + " is a memo field (kind " + std::string(1, kind) +
                               "), which is not supported");
            default:
                fail(name, "field " + fieldName + " has an unknown kind (byte " +
                               std::to_string(static_cast<unsigned char>(kind)) + ")");
        }
        // A nonzero decimals byte on a character field would extend its width past 254, which this
        // reader refuses.
        if (f.kind == FieldKind::Character && f.decimals != 0)
            fail(name, "field " + fieldName + ": character width over 254 is not supported");
        if (f.length == 0) fail(name, "field " + fieldName + " has width 0");
        if (f.kind == FieldKind::Numeric || f.kind == FieldKind::Float) {
            if (f.length > 20 || f.decimals >= f.length)
                fail(name, "field " + fieldName + ": bad numeric width/decimals");
        } else if (f.kind == FieldKind::Logical && f.length != 1) {
            fail(name, "field " + fieldName + ": logical field wider than 1");
        } else if (f.kind == FieldKind::Date && f.length != 8) {
            fail(name, "field " + fieldName + ": date field not 8 wide");
        }
        layout.offsets.push_back(offset);
        offset += static_cast<std::size_t>(f.length);
        layout.fields.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (layout.fields.empty()) fail(name, "table has no fields");
    // The record length must be exactly the flag byte plus every width: fields C 10 and N 5 get
    // offsets 1 and 11 and need record length 16.
    if (layout.recordLength != offset)
        fail(name, "record length " + std::to_string(layout.recordLength) +
                       " does not match the fields (" + std::to_string(offset) + ")");
    return layout;
}

// Rebuilds the header from layout.fields alone, overwriting offsets and both lengths; recordCount
// and languageDriver come from the layout. Fields must already pass checkFieldSpecs, as names are
// copied unchecked and widths cast to one byte.
std::string buildHeader(Layout& layout) {
    const std::size_t n = layout.fields.size();
    // Two fields give 32 + 2 * 32 + 1 = 97 bytes.
    layout.headerLength = kHeaderPrefix + n * kDescriptorSize + 1;
    // Zero fill pads names and unused descriptor bytes with zeros, which is where parseHeader's
    // strnlen ends a name.
    std::string out(layout.headerLength, '\0');
    auto* h = reinterpret_cast<unsigned char*>(out.data());
    h[0] = kVersion;
    h[8] = static_cast<unsigned char>(layout.headerLength & 0xFF);
    h[9] = static_cast<unsigned char>(layout.headerLength >> 8);
    layout.offsets.clear();
    std::size_t offset = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& f = layout.fields[i];
        auto* d = h + kHeaderPrefix + i * kDescriptorSize;
        std::memcpy(d, f.name.data(), f.name.size());
        d[11] = static_cast<unsigned char>(f.kind);
        d[16] = static_cast<unsigned char>(f.length);
        d[17] = static_cast<unsigned char>(f.decimals);
        layout.offsets.push_back(offset);
        offset += static_cast<std::size_t>(f.length);
    }
    layout.recordLength = offset;
    h[10] = static_cast<unsigned char>(offset & 0xFF);
    h[11] = static_cast<unsigned char>(offset >> 8);
    h[29] = layout.languageDriver;
    // The header's last byte is the terminator parseHeader stops at.
    h[layout.headerLength - 1] = 0x0D;
    stampHeader(h, layout.recordCount);
    return out;
}

// Writes bytes 1 to 7 only: years since 1900 modulo 256, month 1 to 12, day of month, then the
// count little-endian; the version byte and everything after byte 7 are left as they are.
void stampHeader(unsigned char* h, std::uint32_t recordCount) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one, so concurrent stamps
    // do not interfere.
    localtime_r(&now, &local);
    h[1] = static_cast<unsigned char>(local.tm_year % 256);
    h[2] = static_cast<unsigned char>(local.tm_mon + 1);
    h[3] = static_cast<unsigned char>(local.tm_mday);
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<unsigned char>(recordCount >> (8 * i));
}

}  // namespace rindle::dbf

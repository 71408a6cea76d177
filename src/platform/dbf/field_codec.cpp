/*
 * Converts between the raw bytes of one field and Value, and formats numbers for numeric and
 * character columns. decodeField reads by field kind, parsing numbers with parseNumber and
 * character text with decodeText. The three encoders convert across kinds, so a number can go into
 * a character field and a text into a numeric one. Every failure throws a TableError whose message
 * starts with the table name.
 */
#include "platform/dbf/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rindle::dbf {
namespace {

// Both blanks and NUL bytes count as padding.
bool isPad(char c) { return c == ' ' || c == '\0'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isPad(s.front())) s.remove_prefix(1);
    while (!s.empty() && isPad(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void fail(const std::string& tableName, const std::string& what) {
    throw TableError(tableName + ": " + what);
}

// Keeps printable ASCII and writes every other byte as \xNN, so error messages and date texts show
// raw bytes legibly.
std::string printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    return out;
}

// Text of a number for a numeric column of width `len` with `dec` decimals; empty when it
// cannot fit.
std::string formatForColumn(double v, int len, int dec) {
    char buf[64];
    // %*.*f right-aligns in len characters, so n > len means the number needs more room: 12345.6
    // with len 6 and dec 2 gives "12345.60", 8 characters, and the column refuses it.
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", len, dec, v);
    if (n < 0 || n > len) return {};
    std::string s(buf, static_cast<std::size_t>(n));
    // -0.001 rounded to "-0.00" would read back with a surprising sign
    if (s.find('-') != std::string::npos &&
        std::string_view(trim(s)).find_first_not_of("-0.") == std::string_view::npos)
        return formatForColumn(0.0, len, dec);
    return s;
}

}  // namespace

std::optional<double> parseNumber(std::string_view bytes, bool& ok) {
    ok = true;
    std::string_view s = trim(bytes);
    if (s.empty()) return std::nullopt;
    // Whole numbers are what the catalogue stores; read them without the general parser.
    {
        std::size_t i = 0;
        bool negative = false;
        if (s[0] == '-') negative = true, i = 1;
        // Fast path for at most 15 digits, which a long long holds and a double keeps exactly; "-"
        // alone or "12.5" falls through to the general checks.
        if (i < s.size() && s.size() - i <= 15) {
            long long v = 0;
            std::size_t j = i;
            for (; j < s.size(); ++j) {
                // The unsigned subtraction makes every non-digit, including those below '0', come
                // out greater than 9.
                const unsigned d = static_cast<unsigned char>(s[j]) - '0';
                if (d > 9) break;
                v = v * 10 + d;
            }
            if (j == s.size()) return static_cast<double>(negative ? -v : v);
        }
    }
    for (char c : s) {
        // Only digits, signs, '.' and exponent letters pass; text like "1,5" or "abc" sets ok to
        // false rather than reading as null.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            ok = false;
            return std::nullopt;
        }
    }
    // from_chars accepts no leading '+', so it is removed here; "1e400" is out of range and is
    // refused like any non-finite result.
    if (s[0] == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
        ok = false;
        return std::nullopt;
    }
    return v;
}

Value decodeField(const FieldSpec& f, CodePage cp, const char* bytes, const std::string& tableName,
                  std::size_t recordNumber) {
    const std::string_view raw(bytes, static_cast<std::size_t>(f.length));
    switch (f.kind) {
        case FieldKind::Numeric:
        case FieldKind::Float: {
            bool ok;
            const auto v = parseNumber(raw, ok);
            if (!ok)
                fail(tableName, "record " + std::to_string(recordNumber) + ", field " + f.name +
                                    ": not a number: \"" + printable(raw) + "\"");
            // Blank bytes give a null Value, not zero.
            return v ? Value::number(*v) : Value();
        }
        case FieldKind::Logical:
            // Only the first byte is read; a blank, '?' or NUL stands for an unknown value, which
            // reads as null.
            switch (raw[0]) {
                case 'T':
                case 't':
                case 'Y':
                case 'y':
                    return Value::logical(true);
                case 'F':
                case 'f':
                case 'N':
                case 'n':
                    return Value::logical(false);
                case ' ':
                case '?':
                case '\0':
                    return Value();
                default:
                    fail(tableName, "record " + std::to_string(recordNumber) + ", field " + f.name +
                                        ": not a logical value: \"" + printable(raw) + "\"");
            }
        case FieldKind::Date: {
            const std::string_view s = trim(raw);
            if (s.empty()) return Value();
            // Dates are passed on as their trimmed stored text, without code page decoding.
            return Value::text(printable(s));
        }
        case FieldKind::Character:
        default: {
            // Only trailing padding is removed; leading blanks stay part of the text.
            std::string_view s = raw;
            while (!s.empty() && isPad(s.back())) s.remove_suffix(1);
            return Value::text(decodeText(cp, s));
        }
    }
}

void encodeNumber(const FieldSpec& f, CodePage cp, double v, char* dest,
                  const std::string& tableName) {
    const auto len = static_cast<std::size_t>(f.length);
    switch (f.kind) {
        case FieldKind::Numeric:
        case FieldKind::Float: {
            // NaN and infinities have no column text and are refused before formatting.
            if (!std::isfinite(v)) fail(tableName, "field " + f.name + ": not a finite number");
            const std::string s = formatForColumn(v, f.length, f.decimals);
            if (s.empty())
                fail(tableName, "field " + f.name + ": " + shortestNumber(v) + " does not fit in " +
                                    std::to_string(f.length) + " characters");
            std::memcpy(dest, s.data(), len);
            return;
        }
        case FieldKind::Character:
            // A number in a character field is stored as its shortest text, for example 2.5 as
            // "2.5", cut at the field width by the text encoder.
            encodeText(f, cp, shortestNumber(v), dest, tableName);
            return;
        case FieldKind::Logical:
            encodeLogical(f, cp, v != 0, dest, tableName);
            return;
        default:
            fail(tableName, "field " + f.name + ": date fields are read only");
    }
}

void encodeText(const FieldSpec& f, CodePage cp, std::string_view utf8, char* dest,
                const std::string& tableName) {
    const auto len = static_cast<std::size_t>(f.length);
    switch (f.kind) {
        case FieldKind::Character: {
            const std::string s = rindle::dbf::encodeText(cp, utf8, len);
            // Fills the field with blanks first, so shorter text is right-padded to the full
            // width.
            std::memset(dest, ' ', len);
            std::memcpy(dest, s.data(), s.size());
            return;
        }
        case FieldKind::Numeric:
        case FieldKind::Float: {
            bool ok;
            const auto v = parseNumber(utf8, ok);
            if (!ok)
                fail(tableName,
                     "field " + f.name + ": \"" + std::string(utf8) + "\" is not a number");
            // A blank text clears a numeric field to blanks, which reads back as null.
            if (!v) {
                std::memset(dest, ' ', len);
                return;
            }
            encodeNumber(f, cp, *v, dest, tableName);
            return;
        }
        case FieldKind::Logical: {
            std::string up;
            for (char c : trim(utf8))
                up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Spellings are compared in upper case after trimming, so "yes", "True" and "1" all
            // store 'T', and "no", "false" and "0" store 'F'.
            if (up.empty()) {
                dest[0] = ' ';
            } else if (up == "T" || up == "TRUE" || up == "Y" || up == "YES" || up == "1") {
                dest[0] = 'T';
            } else if (up == "F" || up == "FALSE" || up == "N" || up == "NO" || up == "0") {
                dest[0] = 'F';
            } else {
                fail(tableName,
                     "field " + f.name + ": \"" + std::string(utf8) + "\" is not a logical value");
            }
            return;
        }
        default:
            fail(tableName, "field " + f.name + ": date fields are read only");
    }
}

void encodeLogical(const FieldSpec& f, CodePage cp, bool v, char* dest,
                   const std::string& tableName) {
    switch (f.kind) {
        case FieldKind::Logical:
            dest[0] = v ? 'T' : 'F';
            return;
        case FieldKind::Numeric:
        case FieldKind::Float:
            // true and false become 1 and 0 in the column's decimal format.
            encodeNumber(f, cp, v ? 1 : 0, dest, tableName);
            return;
        case FieldKind::Character:
            encodeText(f, cp, v ? "True" : "False", dest, tableName);
            return;
        default:
            fail(tableName, "field " + f.name + ": date fields are read only");
    }
}

std::string shortestNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
    // Negative zero also compares equal to 0 and gives "0".
    if (v == 0) return "0";
    char buf[400];
    // Fixed notation avoids exponents below 1e21; to_chars without a precision gives the shortest
    // text that reads back as the same double, for example 0.1 as "0.1".
    const auto fmt = std::fabs(v) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buf, end);
}

}  // namespace rindle::dbf

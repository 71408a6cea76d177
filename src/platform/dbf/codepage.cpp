/*
 * Converts text between a table's code page and UTF-8, and works out which code page a table uses
 * from a dBase language driver byte or a .cpg text. Single-byte pages go through a 128-entry table
 * of code points for bytes 0x80 to 0xFF, chosen by upperHalf. UTF-8 has no table: its bytes are
 * checked sequence by sequence with readUtf8 and written with appendUtf8. Bytes below 0x80 pass
 * through unchanged in every single-byte page.
 */
#include "platform/dbf/codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "platform/dbf/codepage_tables.h"

namespace rindle::dbf {
namespace {

// Null only for Utf8; decodeText and encodeText take that null as the sign to validate UTF-8
// instead of mapping bytes.
const char16_t* upperHalf(CodePage cp) {
    switch (cp) {
        case CodePage::Cp437:
            return tables::kCp437;
        case CodePage::Cp850:
            return tables::kCp850;
        case CodePage::Cp852:
            return tables::kCp852;
        case CodePage::Cp866:
            return tables::kCp866;
        case CodePage::Cp1250:
            return tables::kCp1250;
        case CodePage::Cp1251:
            return tables::kCp1251;
        case CodePage::Cp1252:
            return tables::kCp1252;
        case CodePage::Utf8:
            break;
    }
    return nullptr;
}

void appendUtf8(std::string& out, char32_t c) {
    // One to four bytes by range: U+00E9 is below 0x800 and gives 0xC3 0xA9, the lead byte
    // carrying the top five bits and the next byte the low six.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when the bytes
// there are not valid UTF-8 (overlong forms and surrogates included).
std::size_t readUtf8(std::string_view s, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t n;
    char32_t min;
    // The lead byte fixes the length and the smallest code point that length may carry; 0xC0 0x80
    // decodes to 0, below min 0x80, so that overlong form is rejected.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of `s` counts as invalid.
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

// Drops every white-space character, not only those at the ends, so "ANSI 1252" becomes
// "ANSI1252".
std::string upperAscii(std::string_view s) {
    std::string out;
    for (char ch : s) {
        if (std::isspace(static_cast<unsigned char>(ch))) continue;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

std::optional<CodePage> codePageFromLanguageDriver(unsigned char driver) {
    switch (driver) {
        case 0x01:
            return CodePage::Cp437;
        case 0x02:
            return CodePage::Cp850;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59:
            return CodePage::Cp1252;
        case 0x64:
            return CodePage::Cp852;
        case 0x26:
        case 0x65:
            return CodePage::Cp866;
        case 0xC8:
            return CodePage::Cp1250;
        case 0xC9:
            return CodePage::Cp1251;
        default:
            return std::nullopt;
    }
}

std::optional<CodePage> codePageFromCpg(std::string_view text) {
    std::string s = upperAscii(text);
    // Only the first matching prefix is removed, and "WINDOWS-" is tried before "WINDOWS", so
    // "windows-1251" leaves "1251" and "CP65001" leaves "65001", which gives Utf8.
    for (const char* prefix : {"ANSI", "WINDOWS-", "WINDOWS", "CP", "OEM", "IBM"}) {
        const std::string_view p(prefix);
        if (s.rfind(p, 0) == 0) {
            s.erase(0, p.size());
            break;
        }
    }
    if (s == "UTF-8" || s == "UTF8" || s == "65001") return CodePage::Utf8;
    if (s == "437") return CodePage::Cp437;
    if (s == "850") return CodePage::Cp850;
    if (s == "852") return CodePage::Cp852;
    if (s == "866") return CodePage::Cp866;
    if (s == "1250") return CodePage::Cp1250;
    if (s == "1251") return CodePage::Cp1251;
    if (s == "1252") return CodePage::Cp1252;
    return std::nullopt;
}

const char* codePageName(CodePage cp) {
    switch (cp) {
        case CodePage::Utf8:
            return "UTF-8";
        case CodePage::Cp437:
            return "cp437";
        case CodePage::Cp850:
            return "cp850";
        case CodePage::Cp852:
            return "cp852";
        case CodePage::Cp866:
            return "cp866";
        case CodePage::Cp1250:
            return "windows-1250";
        case CodePage::Cp1251:
            return "windows-1251";
        case CodePage::Cp1252:
            return "windows-1252";
    }
    return "?";
}

std::string decodeText(CodePage cp, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const char16_t* upper = upperHalf(cp);
    // UTF-8 table: valid sequences are copied as they are; each invalid byte becomes U+FFFD (bytes
    // EF BF BD), and decoding resumes at the next byte.
    if (!upper) {
        for (std::size_t i = 0; i < bytes.size();) {
            char32_t c;
            const std::size_t n = readUtf8(bytes.substr(i), c);
            if (n == 0) {
                appendUtf8(out, 0xFFFD);
                ++i;
            } else {
                out.append(bytes.substr(i, n));
                i += n;
            }
        }
        return out;
    }
    // Each byte from 0x80 upward maps through the table at index b - 0x80 and is written as UTF-8.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            appendUtf8(out, upper[b - 0x80]);
    }
    return out;
}

std::string encodeText(CodePage cp, std::string_view utf8, std::size_t width) {
    std::string out;
    const char16_t* upper = upperHalf(cp);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        std::size_t n = readUtf8(utf8.substr(i), c);
        if (n == 0) {  // not UTF-8: store a replacement rather than half a character
            // Skipping just the bad byte lets the rest of the text still be encoded.
            n = 1;
            c = 0xFFFD;
        }
        if (!upper) {
            std::string piece;
            appendUtf8(piece, c);
            // Whole characters only: with width 5 and "aé€", a (1 byte) and é (2) fit, but € (3)
            // would make 6, so the result stops at "aé".
            if (out.size() + piece.size() > width) break;
            out += piece;
        } else {
            if (out.size() + 1 > width) break;
            char stored = '?';
            if (c < 0x80) {
                stored = static_cast<char>(c);
            } else {
                // The first entry equal to the code point gives the byte 0x80 + k; with no match,
                // '?' is stored.
                for (int k = 0; k < 128; ++k) {
                    if (upper[k] == c) {
                        stored = static_cast<char>(0x80 + k);
                        break;
                    }
                }
            }
            out += stored;
        }
        i += n;
    }
    return out;
}

}  // namespace rindle::dbf

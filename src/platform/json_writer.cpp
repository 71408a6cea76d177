/*
 * Builds JSON text incrementally in one string. jsonQuote escapes text for a string literal: it
 * copies well-formed UTF-8 sequences intact and replaces each byte that starts no valid sequence
 * with U+FFFD. The writer keeps one flag per open object or array. beforeValue, called by each key
 * and scalar and by each begin call, uses that flag to place separating commas, and afterKey_
 * keeps a comma out from between a key and its value.
 */
#include "platform/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rindle::platform {
namespace {

// Length of a valid UTF-8 sequence at s[i], 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t c, min;
    if (b < 0x80) return 1;
    // The lead byte gives the sequence length, its payload bits and the smallest code point
    // allowed for that length, which rejects overlong forms; for example, C0 80 decodes to 0,
    // which is below 0x80.
    if ((b & 0xE0) == 0xC0)
        n = 2, c = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        n = 3, c = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
        n = 4, c = b & 0x07, min = 0x10000;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto x = static_cast<unsigned char>(s[i + k]);
        if ((x & 0xC0) != 0x80) return 0;
        c = (c << 6) | (x & 0x3F);
    }
    // Besides overlong forms, this rejects code points beyond U+10FFFF and surrogates; ED A0 80
    // decodes to 0xD800 and is refused.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string jsonQuote(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const char ch = s[i];
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else if (u < 0x80) {
                    out += ch;
                } else if (const std::size_t n = utf8Length(s, i)) {
                    out.append(s.substr(i, n));
                    i += n;
                    continue;
                } else {
                    // Only the one bad byte is replaced, and the following byte is tried as a
                    // fresh start.
                    out += "\xEF\xBF\xBD";
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

void JsonWriter::beforeValue() {
    // key() already handled the comma, so the value goes straight after the ':'.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // Outside any container nothing is tracked and no comma is written.
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // Must close an open container, because popping an empty stack is undefined.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ += jsonQuote(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view utf8) {
    beforeValue();
    out_ += jsonQuote(utf8);
    return *this;
}

JsonWriter& JsonWriter::number(double v) {
    // NaN and the infinities are written as null.
    if (!std::isfinite(v)) return null();
    beforeValue();
    // Both 0.0 and -0.0 compare equal to 0 and are written as "0".
    if (v == 0) {
        out_ += '0';
        return *this;
    }
    char buf[400];
    // to_chars without a precision gives the shortest form that round-trips. Fixed notation is
    // used below 1e21, so 0.1 gives "0.1", and general notation above, so 1e21 gives "1e+21".
    const auto fmt = std::fabs(v) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt);
    // If the conversion fails, nothing is appended.
    out_.append(buf, ec == std::errc() ? end : buf);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    beforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

}  // namespace rindle::platform

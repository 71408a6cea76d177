/*
 * Holds a tagged value that is a number, text or logical, and converts it to another kind on
 * demand. Text is read as a number through parseNumber, and numbers are printed through
 * shortestNumber. Logicals are read from numbers or from a few fixed spellings. valueEquals and
 * valueGreater compare against an integer only when the value is numeric, so a logical or null
 * value never matches.
 */
#include <cmath>

#include "platform/dbf/field_codec.h"
#include "platform/dbf/table.h"

namespace rindle::dbf {

Value Value::number(double v) {
    Value out;
    out.kind_ = Kind::Number;
    out.number_ = v;
    return out;
}

Value Value::text(std::string v) {
    Value out;
    out.kind_ = Kind::Text;
    out.text_ = std::move(v);
    return out;
}

Value Value::logical(bool v) {
    Value out;
    out.kind_ = Kind::Logical;
    out.logical_ = v;
    return out;
}

double Value::asNumber() const {
    switch (kind_) {
        case Kind::Number:
            return number_;
        case Kind::Text: {
            bool ok;
            const auto v = parseNumber(text_, ok);
            // parseNumber reports both a flag and an optional, and both must hold, so text that
            // does not parse, such as "abc", reads as 0 and raises no error.
            return ok && v ? *v : 0;
        }
        default:
            return 0;
    }
}

std::string Value::displayText() const {
    switch (kind_) {
        case Kind::Number:
            return shortestNumber(number_);
        case Kind::Text:
            return text_;
        case Kind::Logical:
            return logical_ ? "True" : "False";
        case Kind::Null:
            break;
    }
    return {};
}

bool Value::asLogical() const {
    switch (kind_) {
        case Kind::Logical:
            return logical_;
        case Kind::Number:
            // Any non-zero number counts as true, NaN included, since NaN != 0 holds.
            return number_ != 0;
        case Kind::Text:
            // Only these exact, case-sensitive spellings are true: "true", "Y" and " 1" are all
            // false.
            return text_ == "T" || text_ == "True" || text_ == "1";
        case Kind::Null:
            break;
    }
    return false;
}

namespace {
// The value as a number when it is one (a text holding a number counts); nullopt otherwise.
std::optional<double> numeric(const Value& v) {
    if (v.kind() == Value::Kind::Number) return v.asNumber();
    if (v.kind() == Value::Kind::Text) {
        bool ok;
        auto n = parseNumber(v.displayText(), ok);
        if (ok) return n;
    }
    return std::nullopt;
}
}  // namespace

bool valueEquals(const Value& v, long long n) {
    const auto x = numeric(v);
    // The integer is widened to double, so 3 equals the number 3.0 and the text "3", while a
    // logical or null value gives false and is not compared as 0.
    return x && *x == static_cast<double>(n);
}

bool valueGreater(const Value& v, long long n) {
    const auto x = numeric(v);
    return x && *x > static_cast<double>(n);
}

}  // namespace rindle::dbf

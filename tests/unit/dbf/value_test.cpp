/*
 * Checks how a Value renders itself as text, and how valueEquals and valueGreater compare null,
 * numbers, numeric text and logicals against an integer.
 */
#include <gtest/gtest.h>

#include "platform/dbf/table.h"

namespace rindle::dbf {
namespace {

TEST(Value, DisplayTextUsesTheShortestDecimalForm) {
    // Numbers print with no trailing ".0" and no exponent, so 1e10 gives eleven digits and
    // negative zero gives "0". Null gives empty text, and text keeps its leading blanks.
    const std::pair<Value, std::string> cases[] = {
        {Value::number(1.0), "1"},      {Value::number(2.5), "2.5"},
        {Value::number(-0.0), "0"},     {Value::number(1e10), "10000000000"},
        {Value::number(0.1), "0.1"},    {Value::number(-42), "-42"},
        {Value::logical(true), "True"}, {Value(), ""},
        {Value::text("  x"), "  x"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.displayText(), text);
}

TEST(Value, TestsTreatNullAsBelowEveryIntegerAndCompareNumbersByValue) {
    struct Case {
        Value v;
        long long n;
        bool equals, greater;
    };
    // Null is neither equal to nor greater than any integer, even -5. The text "7" compares as the
    // number 7, while "abc" and logical true match nothing.
    const Case cases[] = {
        {Value(), 0, false, false},
        {Value(), -5, false, false},
        {Value::number(3), 3, true, false},
        {Value::number(3.5), 3, false, true},
        {Value::number(-1), 0, false, false},
        {Value::text("7"), 7, true, false},
        {Value::text("abc"), 0, false, false},
        {Value::logical(true), 1, false, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(valueEquals(k.v, k.n), k.equals) << k.v.displayText() << " vs " << k.n;
        EXPECT_EQ(valueGreater(k.v, k.n), k.greater) << k.v.displayText() << " vs " << k.n;
    }
    EXPECT_EQ(Value::number(4).asNumber() + 1, 5);
    // A null value reads as 0 when taken as a number.
    EXPECT_EQ(Value().asNumber() + 1, 1);
}

}  // namespace
}  // namespace rindle::dbf

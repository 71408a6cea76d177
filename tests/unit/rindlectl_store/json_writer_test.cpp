/*
 * Checks jsonQuote's string escaping and the text JsonWriter's chained builder produces for
 * numbers and nested containers.
 */
#include "platform/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rindle::platform {
namespace {

TEST(JsonWriter, EscapesStringsAndKeepsUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"Ёж 日本 😀", "\"Ёж 日本 😀\""},
        {"bad\xC3(\xFF\xED\xA0\x80",
         "\"bad\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(jsonQuote(in), want);
}

TEST(JsonWriter, NumbersInShortestFormAndNesting) {
    JsonWriter w;
    w.beginObject().key("a").beginArray();
    // -0.0 must print as 0, 1e10 in full digits, 1e300 in exponent form, and both NaN and infinity
    // as null.
    for (double v :
         {1.0, -2.5, 0.1, 1e10, -0.0, 1e300, std::nan(""), std::numeric_limits<double>::infinity()})
        w.number(v);
    // Each key() is followed by exactly one value or container; empty containers print as {} and
    // [].
    w.endArray().key("b").beginObject().endObject().key("c").boolean(false).key("d").null();
    w.key("e").beginArray().beginObject().key("x").string("y").endObject().beginArray().endArray();
    w.endArray().endObject();
    EXPECT_EQ(w.str(),
              "{\"a\":[1,-2.5,0.1,10000000000,0,1e+300,null,null],\"b\":{},\"c\":false,"
              "\"d\":null,\"e\":[{\"x\":\"y\"},[]]}");
}

}  // namespace
}  // namespace rindle::platform

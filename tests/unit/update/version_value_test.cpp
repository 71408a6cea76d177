/*
 * Tests the update-check helpers. comparedValue cuts raw bytes down to the value that gets
 * compared. toInt32 turns such text into a 32-bit number or nothing. readComparedValue applies the
 * same cut to the head of a file and gives nullopt when the file is absent.
 */
#include "update/version_value.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace rindle::update {
namespace {

// The cut keeps at most four characters and ends right after a line feed. 11050 gives 1105, and
// 12, line feed, 34 gives 12 plus the line feed. 1105 followed by CR LF gives 1105, because the
// four-character limit is reached first.
TEST(ComparedValue, TakesAtMostFourCharactersAndStopsAfterALineFeed) {
    const struct {
        const char* bytes;
        const char* value;
    } cases[] = {
        {"1104", "1104"},   {"11050", "1105"},    {"1105\nrelease notes", "1105"},
        {"999\n", "999\n"}, {"12\n34", "12\n"},   {"\n1105", "\n"},
        {"", ""},           {"1105\r\n", "1105"}, {"1\r\n", "1\r\n"},
        {"<htm", "<htm"},   {"11004", "1100"},
    };
    for (const auto& c : cases) EXPECT_EQ(comparedValue(c.bytes), c.value) << c.bytes;
}

// Leading spaces or tabs and one sign are allowed. Anything after the digits gives nullopt,
// including a line feed the cut kept. A value outside the int32 range also gives nullopt.
TEST(ToInt32, AcceptsBlanksSignAndDigitsOnly) {
    const struct {
        const char* text;
        std::optional<std::int32_t> number;
    } cases[] = {
        {"1104", 1104},
        {"  12", 12},
        {"\t7", 7},
        {"+5", 5},
        {"-12", -12},
        {"0000", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"999\n", std::nullopt},
        {"12 ", std::nullopt},
        {"1\r\n", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"<htm", std::nullopt},
        {"0x1F", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(toInt32(c.text), c.number) << '"' << c.text << '"';
}

TEST(ReadComparedValue, ReadsTheHeadOfAFileAndReportsAMissingOne) {
    test::TempDir dir;
    test::writeFile(dir / "v.dat", "1105\nmore text that is never read");
    test::writeFile(dir / "empty.dat", "");
    EXPECT_EQ(readComparedValue(dir / "v.dat"), "1105");
    EXPECT_EQ(readComparedValue(dir / "empty.dat"), "");
    EXPECT_EQ(readComparedValue(dir / "missing.dat"), std::nullopt);
}

}  // namespace
}  // namespace rindle::update

/*
 * Checks three steps of bulk entry: splitting the memo into lines, pairing alternate lines as name
 * and address with a refusal text per pair, and the summary built from those pairs.
 */
#include "intercept/bulk_entry.h"

#include <gtest/gtest.h>

namespace rindle::intercept {
namespace {

using Lines = std::vector<std::string>;

TEST(BulkEntry, LinesAreTakenAsTheyAreWithoutAPhantomLastLine) {
    EXPECT_EQ(memoLines("Memo1"), (Lines{"Memo1"}));
    EXPECT_EQ(memoLines("a\n\nb\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(memoLines("a\r\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(memoLines(""), Lines{});
}

TEST(BulkEntry, PairsNameThenAddressAndCheckEachLikeTheDialog) {
    EXPECT_TRUE(parseBulkEntry("Memo1").empty());
    auto pairs = parseBulkEntry("One\nhttp://1\n\nhttp://2\nThree\n\nFour\nhttp://4\nlonely");
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].name, "One");
    EXPECT_EQ(pairs[0].address, "http://1");
    EXPECT_FALSE(pairs[0].refusal);
    EXPECT_EQ(pairs[1].refusal, "Input Name!!!");
    EXPECT_EQ(pairs[2].refusal, "Input Url!!!");
    EXPECT_EQ(pairs[3].address, "http://4");
    EXPECT_FALSE(pairs[3].refusal);
}

TEST(BulkEntry, SummaryListsEveryPairsOutcomeInOrder) {
    auto pairs = parseBulkEntry("A\nhttp://a\n\nhttp://b");
    EXPECT_EQ(bulkSummary(pairs, {"Ok", "Input Name!!!"}),
              "A (http://a): Ok\n (http://b): Input Name!!!");
}

}  // namespace
}  // namespace rindle::intercept

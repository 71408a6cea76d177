/*
 * Checks the refusal texts of the add-feed, directory-name and properties dialogs: each returns a
 * message when a required text is empty and nothing otherwise.
 */
#include "editing/dialog_checks.h"

#include <gtest/gtest.h>

namespace rindle::editing {
namespace {

TEST(DialogChecks, AddFeedNeedsANameOnlyWithoutTheFeedsTitleThenAnAddress) {
    struct Case {
        bool useTitle;
        const char* name;
        const char* url;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {false, "", "http://a", "Input Name!!!"}, {true, "", "http://a", std::nullopt},
        {false, "", "", "Input Name!!!"},  // the name is asked for first
        {false, "n", "", "Input Url!!!"},         {true, "", "", "Input Url!!!"},
        {false, " ", "http://", std::nullopt},  // blanks count, the bare prefix passes
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkAddFeed(c.useTitle, c.name, c.url), c.expected)
            << c.useTitle << " '" << c.name << "' '" << c.url << "'";
}

TEST(DialogChecks, DirectoryNameAndPropertiesRefuseOnlyEmptyTexts) {
    EXPECT_EQ(checkDirectoryName(""), "Input Name!!!");
    EXPECT_EQ(checkDirectoryName(" "), std::nullopt);
    // An empty title or an empty link gives the same message.
    EXPECT_EQ(checkProperties("", "l"), "Input Name or Link!!!");
    EXPECT_EQ(checkProperties("t", ""), "Input Name or Link!!!");
    EXPECT_EQ(checkProperties(" ", " "), std::nullopt);
}

}  // namespace
}  // namespace rindle::editing

// The UI command table: which row a command matches, in the order the rows are tested, and
// the argument forms of the rows that take numbers.
#include "app/ui_command_table.h"

#include <gtest/gtest.h>

namespace {

using rindle::app::matchUiRow;
using rindle::app::parseChildArgument;
using rindle::app::parseDecimal;
using rindle::app::UiCommand;
using rindle::app::UiCommandError;
using rindle::app::UiRow;

TEST(UiCommandTable, MatchesRowsInTheirTestOrder) {
    struct Case {
        UiCommand command;
        UiRow row;
    };
    const Case cases[] = {
        {UiCommand::make("CreateTreeRss", "Clear"), UiRow::CreateTreeRss},
        {UiCommand::make("CreateTreeRss", ""), UiRow::None},
        {UiCommand::make("CreateTreeRss", "clear"), UiRow::None},
        {UiCommand::make("AddTreeRss", "News"), UiRow::AddTreeRss},
        {UiCommand::make("AddTreeRssImageIndexIDImageCat", "1"), UiRow::DirectoryImage},
        {UiCommand::make("AddChildTreeRss", "0||C"), UiRow::AddChildTreeRss},
        {UiCommand::make("AddTreeRssImageIndex3130", "2"), UiRow::FeedImage},
        {UiCommand::make("ExpandFalse", "0"), UiRow::Expand},
        {UiCommand::byArgument("UpdateZorvex"), UiRow::UpdateNotice},
        {UiCommand::byArgument("start_refresh"), UiRow::StartRefresh},
        {UiCommand::make("Progress1", "3 / 10"), UiRow::RefreshCounter},
        {UiCommand::make("Progress2", "57"), UiRow::RefreshPercent},
        {UiCommand::make("Progress2"), UiRow::RefreshPercent},
        {UiCommand::make("Progress3", "Title"), UiRow::RefreshTitle},
        {UiCommand::make("close"), UiRow::RefreshClosed},
        // The command rows 1-6 are tested before the argument rows...
        {UiCommand::make("AddTreeRss", "UpdateZorvex"), UiRow::AddTreeRss},
        {UiCommand::make("ExpandFalse", "start_refresh"), UiRow::Expand},
        // ...and the argument rows before the command rows 9-12.
        {UiCommand::make("close", "start_refresh"), UiRow::StartRefresh},
        {UiCommand::make("Progress2", "UpdateZorvex"), UiRow::UpdateNotice},
        // A row 1 command with another argument is no row 1, so its argument decides.
        {UiCommand::make("CreateTreeRss", "UpdateZorvex"), UiRow::UpdateNotice},
        // An empty command name is compared as "".
        {UiCommand::make("", "start_refresh"), UiRow::StartRefresh},
        // Names are compared exactly.
        {UiCommand::make("addtreerss", "x"), UiRow::None},
        {UiCommand::make("Close"), UiRow::None},
        {UiCommand::make("close "), UiRow::None},
        {UiCommand::byArgument("updatezorvex"), UiRow::None},
        {UiCommand::byArgument(""), UiRow::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchUiRow(c.command), c.row)
            << (c.command.command ? *c.command.command : "(none)") << " / " << c.command.argument;
}

TEST(UiCommandTable, DecimalArgumentsAreWholeIntegers) {
    EXPECT_EQ(parseDecimal("57"), 57);
    EXPECT_EQ(parseDecimal("0"), 0);
    EXPECT_EQ(parseDecimal("-1"), -1);
    EXPECT_EQ(parseDecimal("+5"), 5);
    for (const char* bad : {"", " 5", "5 ", "5x", "x", "1.5", "+", "-", "99999999999"})
        EXPECT_THROW(parseDecimal(bad), UiCommandError) << bad;
    try {
        parseDecimal("abc");
        FAIL();
    } catch (const UiCommandError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(UiCommandTable, ChildArgumentSplitsAtTheFirstBarPair) {
    auto child = parseChildArgument("4||f3");
    EXPECT_EQ(child.parentIndex, 4);
    EXPECT_EQ(child.text, "f3");

    child = parseChildArgument("12||a||b|||c");
    EXPECT_EQ(child.parentIndex, 12);
    EXPECT_EQ(child.text, "a||b|||c");

    child = parseChildArgument("0||");
    EXPECT_EQ(child.parentIndex, 0);
    EXPECT_EQ(child.text, "");

    // No separator: the parent index is empty and fails like any non-number; a single bar is
    // no separator either.
    EXPECT_THROW(parseChildArgument("3"), UiCommandError);
    EXPECT_THROW(parseChildArgument("3|x"), UiCommandError);
    EXPECT_THROW(parseChildArgument("||x"), UiCommandError);
    EXPECT_THROW(parseChildArgument("a||x"), UiCommandError);
}

}  // namespace

#pragma once
// Which row of the UI command table a command matches, and the argument forms the rows use.
// The main window carries the rows out; deciding the row is kept here, apart from any widget,
// so the order of the tests can be checked without a window.
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/ui_command.h"

namespace rindle::app {

enum class UiRow {
    None = 0,
    CreateTreeRss = 1,    // "CreateTreeRss" / "Clear": empty the tree
    AddTreeRss = 2,       // "AddTreeRss" / title: top-level directory node
    DirectoryImage = 3,   // "AddTreeRssImageIndexIDImageCat" / index
    AddChildTreeRss = 4,  // "AddChildTreeRss" / "parent||text"
    FeedImage = 5,        // "AddTreeRssImageIndex3130" / index
    Expand = 6,           // "ExpandFalse" / index
    UpdateNotice = 7,     // (any) / "UpdateZorvex"
    StartRefresh = 8,     // (any) / "start_refresh"
    RefreshCounter = 9,   // "Progress1" / text
    RefreshPercent = 10,  // "Progress2" / number or ""
    RefreshTitle = 11,    // "Progress3" / text
    RefreshClosed = 12,   // "close"
};

// Rows 1-6 are tested against the command, then rows 7 and 8 against the argument alone, then
// rows 9-12 against the command; the first match wins. Row 1's argument is fixed: it matches
// only "CreateTreeRss" with "Clear".
UiRow matchUiRow(const UiCommand& command);

// A command argument that a row cannot use (not a decimal integer, no "||"). The window shows
// the message in an error box and the sender goes on.
class UiCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole decimal integer, optionally signed, nothing else: "57", "-1". Throws UiCommandError
// naming the text otherwise ("'x' is not a valid integer value").
int parseDecimal(std::string_view text);

struct ChildArgument {
    int parentIndex;
    std::string text;  // everything after the first "||", itself possibly holding "||"
};

// Splits "parent||text" at the first "||". A missing separator leaves an empty parent index,
// which fails like any other non-number.
ChildArgument parseChildArgument(std::string_view argument);

}  // namespace rindle::app

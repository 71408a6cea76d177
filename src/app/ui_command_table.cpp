#include "app/ui_command_table.h"

#include <array>
#include <charconv>
#include <utility>

namespace rindle::app {
namespace {

struct NamedRow {
    std::string_view name;
    UiRow row;
};

constexpr std::array kTreeRows{
    NamedRow{"CreateTreeRss", UiRow::CreateTreeRss},
    NamedRow{"AddTreeRss", UiRow::AddTreeRss},
    NamedRow{"AddTreeRssImageIndexIDImageCat", UiRow::DirectoryImage},
    NamedRow{"AddChildTreeRss", UiRow::AddChildTreeRss},
    NamedRow{"AddTreeRssImageIndex3130", UiRow::FeedImage},
    NamedRow{"ExpandFalse", UiRow::Expand},
};

constexpr std::array kArgumentRows{
    NamedRow{"UpdateZorvex", UiRow::UpdateNotice},
    NamedRow{"start_refresh", UiRow::StartRefresh},
};

constexpr std::array kRefreshRows{
    NamedRow{"Progress1", UiRow::RefreshCounter},
    NamedRow{"Progress2", UiRow::RefreshPercent},
    NamedRow{"Progress3", UiRow::RefreshTitle},
    NamedRow{"close", UiRow::RefreshClosed},
};

}  // namespace

UiRow matchUiRow(const UiCommand& command) {
    const std::string_view name = command.command ? std::string_view(*command.command) : "";
    for (const NamedRow& r : kTreeRows) {
        if (name != r.name) continue;
        // Row 1's argument is fixed: "CreateTreeRss" with anything but "Clear" is not row 1
        // and falls through to the argument rows.
        if (r.row == UiRow::CreateTreeRss && command.argument != "Clear") break;
        return r.row;
    }
    for (const NamedRow& r : kArgumentRows)
        if (command.argument == r.name) return r.row;
    for (const NamedRow& r : kRefreshRows)
        if (name == r.name) return r.row;
    return UiRow::None;
}

int parseDecimal(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && text.front() == '+') ++begin;
    auto [next, ec] = std::from_chars(begin, end, value);
    if (text.empty() || begin == end || ec != std::errc() || next != end)
        throw UiCommandError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

ChildArgument parseChildArgument(std::string_view argument) {
    const auto bar = argument.find("||");
    if (bar == std::string_view::npos) return {parseDecimal(""), {}};
    return {parseDecimal(argument.substr(0, bar)), std::string(argument.substr(bar + 2))};
}

}  // namespace rindle::app

#pragma once
// The refresh job: downloads feeds again (all of them, or those with one title), replaces
// their stored copies and records the time in UPDATETIME, reporting its progress to the
// window through UI commands. A feed that fails is passed over silently.
//
// The pass walks the feed table in order and sends, per record, "Progress1" (the counter),
// "Progress3" (the title line) and "Progress2" (the percentage), framed by "start_refresh"
// and "close". Downloads run ahead over a few parallel connections; parsing, storing copies,
// writing records and the commands stay in table order. A feed answered 304 Not Modified
// keeps its stored copy and counts as refreshed.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "app/ui_command.h"
#include "platform/date_time_text.h"
#include "platform/http/fetch.h"
#include "platform/prompter.h"
#include "store/catalogue.h"

namespace rindle::feeds {

// The refresh target meaning every feed of the table.
inline constexpr std::string_view kRefreshAll = "neskolko";

struct RefreshEnvironment {
    RefreshEnvironment(store::Catalogue& catalogue, app::UiCommandSink& sink,
                       platform::Prompter& prompter)
        : catalogue(catalogue), sink(sink), prompter(prompter) {}

    store::Catalogue& catalogue;  // its feed table open
    app::UiCommandSink& sink;
    platform::Prompter& prompter;  // for the stored-copy messages
    platform::Clock clock = platform::systemClock();
    // "Update: " and the date-time text, after each refreshed feed when the target is a
    // single title (the properties dialog's label).
    std::function<void(const std::string&)> onUpdateLabel;
    int maxConnections = 8;
    platform::http::FetchOptions fetchOptions = defaultRefreshFetchOptions();

    static platform::http::FetchOptions defaultRefreshFetchOptions();
};

struct RefreshSummary {
    int records = 0;      // records walked
    int selected = 0;     // records the target chose
    int refreshed = 0;    // of those, refreshed (304 answers included)
    int notModified = 0;  // of the refreshed, answered 304 and kept
    int failed = 0;
    std::vector<std::string> failures;  // "LINK: reason", in table order
};

// Runs one pass. Two passes never overlap, in this process or another: a second one waits
// for the first. Failures of single feeds are counted, never thrown; a table that cannot be
// read ends the pass early (still with "close").
RefreshSummary runRefreshJob(std::string target, RefreshEnvironment& environment);

// The progress texts of the record at `index` (from 0) of `count`.
std::string refreshCounterText(int index, int count);
std::string refreshTitleLine(const std::string& link);
std::string refreshPercentText(int index, int count);

}  // namespace rindle::feeds

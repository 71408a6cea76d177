#pragma once
// The interception setting (INTRSSFEED of the settings record: 1 on, anything else off) and
// where the press watch is installed and removed: start-up, the menu item, the add-feed
// starter's suspension and shutdown. The check mark itself belongs to the window; these
// functions take and give its state.
#include <functional>

#include "intercept/press_hook.h"
#include "platform/dbf/table.h"

namespace rindle::intercept {

// INTRSSFEED of the settings table's first record equals 1.
bool interceptionStored(dbf::Table& settings);
// Writes 1 or 0 into the first settings record (creating the record when the table has none).
void storeInterception(dbf::Table& settings, bool on);

class InterceptionSwitch {
public:
    // `unavailable` is called the first time the watch cannot be installed on this desktop,
    // once per run, so the window can say so once.
    InterceptionSwitch(PressHook& hook, std::function<void()> unavailable);

    // Start-up: returns the check mark; installs the watch when the stored setting is on.
    bool applyAtStartup(dbf::Table& settings);
    // The same from a setting already read; also how the add-feed starter's end reinstalls.
    bool applyStored(bool on);
    // The menu item "Interception Rss Feeds": flips the setting, stores it and installs or
    // removes the watch. Returns the new check mark.
    bool InterceptionRssFeeds1Click(bool checked, dbf::Table& settings);
    // The add-feed starter: no watch while the add-feed dialog and its worker run.
    void suspend(bool checked);
    void resume(bool checked);
    // Window destruction.
    void shutdown();

private:
    void install();

    PressHook& hook_;
    std::function<void()> unavailable_;
    bool toldUnavailable_ = false;
};

}  // namespace rindle::intercept

/*
 * Tests InterceptionSwitch, which ties a menu check mark to a stored setting and to a press hook,
 * and also tests the catalogue lookups feedLinkKnown and tableEmpty. The fixture builds an empty
 * catalogue in a temporary directory. It hands the switch a FakeHook that counts installs and
 * removals and can act as if no watch can be made. The tests drive the switch through startup,
 * menu clicks, suspend and resume around a dialog, and shutdown. They check both the hook's state
 * and the value that a fresh reader of the catalogue finds.
 */
#include "intercept/interception_switch.h"

#include <gtest/gtest.h>

#include "intercept/catalogue_lookup.h"
#include "store/catalogue.h"
#include "support/temp_dir.h"

namespace rindle::intercept {
namespace {

// A failed install still counts as an attempt. ever stays true after the first success, so
// everInstalled tells a watch made at some point from one never made.
struct FakeHook : PressHook {
    bool available = true;
    bool watching = false;
    bool ever = false;
    int installs = 0;
    int removals = 0;
    bool install() override {
        ++installs;
        if (!available) return false;
        watching = ever = true;
        return true;
    }
    void remove() override {
        ++removals;
        watching = false;
    }
    bool everInstalled() const override { return ever; }
};

class InterceptionSwitchTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so catalogue already holds the path when
    // createEmpty writes the files; open must come after them.
    InterceptionSwitchTest() {
        store::Catalogue::createEmpty(app.path());
        catalogue.open();
    }
    // The stored value as a fresh reader of the file sees it.
    bool storedOnDisk() {
        store::Catalogue reopened(app.path());
        reopened.open();
        return interceptionStored(reopened.settings());
    }

    test::TempDir app;
    store::Catalogue catalogue{app.path()};
    FakeHook hook;
    int toldUnavailable = 0;
    // Declared last so that hook and toldUnavailable exist before the switch refers to them. The
    // callback counts each report that no watch could be made.
    InterceptionSwitch sw{hook, [this] { ++toldUnavailable; }};
};

TEST_F(InterceptionSwitchTest, MenuItemFlipsStoresAndWatches) {
    EXPECT_FALSE(sw.applyAtStartup(catalogue.settings())) << "a new catalogue starts with it off";
    EXPECT_EQ(hook.installs, 0);

    // The argument is the check mark before the click and the return is the new mark: false in
    // gives true out and installs the hook.
    EXPECT_TRUE(sw.InterceptionRssFeeds1Click(false, catalogue.settings()));
    EXPECT_TRUE(hook.watching);
    EXPECT_TRUE(storedOnDisk());

    EXPECT_FALSE(sw.InterceptionRssFeeds1Click(true, catalogue.settings()));
    EXPECT_FALSE(hook.watching);
    catalogue.close();
    EXPECT_FALSE(storedOnDisk());
}

TEST_F(InterceptionSwitchTest, StartUpInstallsOnlyForTheStoredValueOne) {
    // Only the stored value 1 means on. The values 0 and 2 both start with no watch.
    for (auto [value, on] : {std::pair{1, true}, {0, false}, {2, false}}) {
        dbf::Cursor c(catalogue.settings());
        c.first();
        c.edit();
        c.set("INTRSSFEED", value);
        c.post();
        FakeHook fresh;
        // An empty callback, because this switch is never told that the hook is unavailable.
        InterceptionSwitch startup(fresh, {});
        EXPECT_EQ(startup.applyAtStartup(catalogue.settings()), on) << value;
        EXPECT_EQ(fresh.watching, on) << value;
        // shutdown removes a watch only if one was installed, so removals is 1 for value 1 and 0
        // for the others.
        startup.shutdown();
        EXPECT_EQ(fresh.removals, on ? 1 : 0) << "shutdown removes only a watch once installed";
    }
}

TEST_F(InterceptionSwitchTest, SuspensionFollowsTheCheckMarkAtEachEnd) {
    sw.InterceptionRssFeeds1Click(false, catalogue.settings());
    // Suspending with the mark on lifts the watch while the dialog is open.
    sw.suspend(true);
    EXPECT_FALSE(hook.watching);
    // Switched off while the add-feed dialog was open: the end installs nothing.
    bool checked = sw.InterceptionRssFeeds1Click(true, catalogue.settings());
    // resume follows the mark as it is now, not as it was at suspend.
    sw.resume(checked);
    EXPECT_FALSE(hook.watching);
    checked = sw.InterceptionRssFeeds1Click(checked, catalogue.settings());
    sw.suspend(checked);
    sw.resume(checked);
    EXPECT_TRUE(hook.watching);
}

TEST_F(InterceptionSwitchTest, ADesktopWithoutAWatchIsReportedOnceAndTheSettingStillSwitches) {
    // Every install fails, yet each click still flips and stores the mark.
    hook.available = false;
    EXPECT_TRUE(sw.InterceptionRssFeeds1Click(false, catalogue.settings()));
    EXPECT_TRUE(storedOnDisk());
    bool checked = sw.InterceptionRssFeeds1Click(true, catalogue.settings());
    checked = sw.InterceptionRssFeeds1Click(checked, catalogue.settings());
    sw.suspend(checked);
    sw.resume(checked);
    EXPECT_TRUE(checked);
    // Three install attempts: the two clicks to on and the resume. The click to off and the
    // suspend try none. The failure is reported only once.
    EXPECT_EQ(hook.installs, 3);
    EXPECT_EQ(toldUnavailable, 1);
}

TEST_F(InterceptionSwitchTest, KnownTestLooksAtEveryFeedLinkExactly) {
    EXPECT_TRUE(tableEmpty(catalogue.directories()));
    EXPECT_FALSE(feedLinkKnown(catalogue.feeds(), "http://example.org/a.rss"));
    dbf::Cursor c(catalogue.feeds());
    for (const char* link : {"http://example.org/a.rss", "http://example.org/b.xml"}) {
        c.append();
        c.set("LINK", link);
        c.post();
    }
    c.first();
    // The record stays in the table but is marked deleted, and feedLinkKnown passes over it.
    c.markDeleted();
    EXPECT_FALSE(feedLinkKnown(catalogue.feeds(), "http://example.org/a.rss")) << "deleted";
    EXPECT_TRUE(feedLinkKnown(catalogue.feeds(), "http://example.org/b.xml"));
    // Links are compared exactly, so a trailing slash or a changed letter case counts as a
    // different link.
    EXPECT_FALSE(feedLinkKnown(catalogue.feeds(), "http://example.org/b.xml/"));
    EXPECT_FALSE(feedLinkKnown(catalogue.feeds(), "http://example.org/B.xml"));
    EXPECT_FALSE(tableEmpty(catalogue.feeds()));
}

}  // namespace
}  // namespace rindle::intercept

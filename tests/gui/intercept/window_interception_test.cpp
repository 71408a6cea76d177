// Interception in the main window on a desktop that cannot be watched (the offscreen
// platform): the setting still switches and is stored, the window says once that it cannot
// watch, and a press reaches the look. The watch itself on X11 is tested end to end
// (tests/e2e/intercept.sh).
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <functional>

#include "editing/widgets/form3.h"
#include "editing/widgets/modal_runner.h"
#include "platform/x11/global_press.h"
#include "support/gui/main_window_fixture.h"

namespace rindle::app {
namespace {

using rindle::test::MainWindowFixture;

class WindowInterception : public MainWindowFixture {
protected:
    int cannotWatchSaid() {
        // The saying waits for the event loop.
        QTest::qWait(20);
        int n = 0;
        for (const std::string& text : prompter.shown())
            if (text.find("cannot watch on this desktop") != std::string::npos) ++n;
        return n;
    }
    std::string storedInterception() { return storedSetting(store::settings_col::INTRSSFEED); }
};

TEST_F(WindowInterception, StoredValueOneAloneTurnsItOnAtStartUp) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"0", false}, {"1", true}, {"2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setSetting("INTRSSFEED", c.stored);
        prompter.clear();
        TForm1& w = open();
        EXPECT_EQ(w.InterceptionRssFeeds1->isChecked(), c.on);
        EXPECT_EQ(cannotWatchSaid(), c.on ? 1 : 0);
        closeWindow();
    }
}

TEST_F(WindowInterception, MenuItemSwitchesAndStoresAndSaysOnceThatItCannotWatch) {
    setSetting("INTRSSFEED", "0");
    TForm1& w = open();
    ASSERT_FALSE(w.InterceptionRssFeeds1->isChecked());
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "1"}, {false, "0"}, {true, "1"}};
    for (const auto& [mark, stored] : expected) {
        // As the Tools menu does it: the item flips its own mark before the click arrives.
        w.InterceptionRssFeeds1->trigger();
        EXPECT_EQ(w.InterceptionRssFeeds1->isChecked(), mark);
        EXPECT_EQ(storedInterception(), stored);
    }
    EXPECT_EQ(cannotWatchSaid(), 1) << "said at the first switch-on only";
    const std::string said = prompter.shown().front();
    EXPECT_NE(said.find("offscreen"), std::string::npos) << said;

    // The handler called directly acts on the mark as it stands.
    w.InterceptionRssFeeds1Click();
    EXPECT_FALSE(w.InterceptionRssFeeds1->isChecked());
    EXPECT_EQ(storedInterception(), "0");
}

// Shows no dialog: runs `act` in its place, as a user would act while it is open.
class ActingRunner : public editing::ModalRunner {
public:
    explicit ActingRunner(std::function<void()> act) : act_(std::move(act)) {
        editing::setModalRunner(this);
    }
    ~ActingRunner() override { editing::setModalRunner(nullptr); }
    void run(QDialog&) override { act_(); }

private:
    std::function<void()> act_;
};

TEST_F(WindowInterception, ASwitchWhileTheAddFeedStarterHasTheWatchCountsAtItsEnd) {
    setSetting("INTRSSFEED", "1");
    TForm1& w = open();
    editing::TForm3 dialog;
    editing::Form3 = &dialog;
    bool markDuring = true;
    {
        // The user switches interception off while the add-feed dialog is up, then cancels.
        ActingRunner runner([&] {
            w.InterceptionRssFeeds1->trigger();
            markDuring = w.InterceptionRssFeeds1->isChecked();
        });
        w.AddFeedStarter();
    }
    editing::Form3 = nullptr;
    EXPECT_FALSE(markDuring);
    EXPECT_FALSE(w.InterceptionRssFeeds1->isChecked()) << "the starter's end keeps the switch";
    EXPECT_EQ(storedInterception(), "0");

    // Switched on again afterwards: stored and watched at once, as always.
    w.InterceptionRssFeeds1->trigger();
    EXPECT_TRUE(w.InterceptionRssFeeds1->isChecked());
    EXPECT_EQ(storedInterception(), "1");
}

TEST_F(WindowInterception, APressWhileTheTreeLoadsSaysPleaseWait) {
    setSetting("INTRSSFEED", "1");
    // The tree loader started by construction cannot end before the event loop serves it.
    window = std::make_unique<TForm1>(app.path(), "/bin/ls");
    ASSERT_TRUE(window->TreeThread.isSet());
    auto* press = window->findChild<platform::x11::GlobalPress*>();
    ASSERT_NE(press, nullptr);
    prompter.clear();
    Q_EMIT press->leftPressed();
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Loading... Please wait..."});
    EXPECT_FALSE(window->OfferFlag);

    // Idle, with the item checked: the look goes on to the address, and the offscreen desktop
    // has no primary selection, so nothing is offered.
    ASSERT_TRUE(waitIdle());
    prompter.clear();
    Q_EMIT press->leftPressed();
    EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace rindle::app

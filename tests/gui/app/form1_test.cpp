// The main window on the offscreen platform: construction, the UI command rows carried out
// from a worker thread, the window's own handlers, closing with workers still running.
#include "app/widgets/form1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/widgets/dropdown_button.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "support/gui/main_window_fixture.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::app {
namespace {

using namespace std::chrono_literals;

class MainWindow : public rindle::test::MainWindowFixture {
protected:
    void setInterception(int value) { setSetting("INTRSSFEED", std::to_string(value)); }

    // The window, with what its start-up showed forgotten.
    TForm1& open() {
        // The base fixture's open() may already have shown prompts during start-up, so they are
        // cleared here; every later check of prompter.shown() then sees only what the test itself
        // caused.
        TForm1& w = MainWindowFixture::open();
        prompter.clear();
        return w;
    }

    // Sends the commands from a thread of its own, as a worker does, while this (the
    // user-interface) thread serves them.
    void sendFromWorker(const std::vector<UiCommand>& commands) {
        // The flag is atomic because the worker thread sets it while the user-interface thread
        // polls it.
        std::atomic<bool> done{false};
        UiCommandSink& sink = window->uiCommands();
        // The lambda captures the sink, the commands and the flag by reference. join() below runs
        // before the function returns, so those references stay valid for the worker's whole life.
        std::thread worker([&] {
            for (const UiCommand& c : commands) sink.send(c);
            done = true;
        });
        // qWaitFor keeps processing events while it waits, so this thread can serve commands the
        // worker hands over. A bare join() here would not run the event loop. The wait gives up
        // after 20000 ms, and the test then fails.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
        worker.join();
    }

    // Renders the tree one line per node, in node order, as a text snapshot.
    std::vector<std::string> treeLines() {
        std::vector<std::string> lines;
        tree::CatalogueTree& t = *window->TreeView1;
        // Each line is indented two spaces per level below the top, followed by the text, the
        // image and selected image indexes, and " +" when expanded. A level-3 node "f2" with
        // images 31 and 30 that is not expanded renders as "    f2 31/30".
        for (int i = 0; i < t.nodeCount(); ++i)
            lines.push_back(std::string(2 * (t.level(i) - 1), ' ') + t.text(i) + " " +
                            std::to_string(t.imageIndex(i)) + "/" +
                            std::to_string(t.selectedImageIndex(i)) +
                            (t.isExpanded(i) ? " +" : ""));
        return lines;
    }
};

// Interception is switched on before opening, so the checked menu item at the end reflects the
// setting.
TEST_F(MainWindow, ConstructionSetsTitleUpdateDatAndHiddenPanels) {
    setInterception(1);
    TForm1& w = open();
    EXPECT_EQ(Form1, &w);
    EXPECT_EQ(w.WindowTitle, "Rindle v0.0 build 0");
    EXPECT_EQ(w.windowTitle().toStdString(), "Rindle v0.0 build 0");
    EXPECT_EQ(platform::applicationTitle(), "Rindle v0.0 build 0");
    EXPECT_EQ(rindle::test::readFile(app / "update.dat"), "0000");
    EXPECT_TRUE(w.InterceptionRssFeeds1->isChecked());
    EXPECT_EQ(w.size(), QSize(836, 570));
    // isVisibleTo(&w) checks the panels against the window itself, so the test works without
    // showing it.
    for (QWidget* panel : {w.sPanel1, w.sPanel2, w.sPanel4}) EXPECT_FALSE(panel->isVisibleTo(&w));
    EXPECT_EQ(w.sPanel2->geometry(), QRect(16, 16, 457, 353));
    EXPECT_EQ(w.Memo1->toPlainText(), "Memo1");
    EXPECT_EQ(w.DirImageIndex, 0);
    EXPECT_FALSE(w.OfferFlag);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MainWindow, InterceptionOffLeavesTheItemUnchecked) {
    setInterception(0);
    EXPECT_FALSE(open().InterceptionRssFeeds1->isChecked());
}

// The table file is removed before construction. The constructor then throws, and the global Form1
// stays null. update.dat is not written, so the file is written only after the tables load.
TEST_F(MainWindow, AMissingTableStopsConstruction) {
    std::filesystem::remove(app / "Data" / "db2.dbf");
    EXPECT_THROW(TForm1(app.path(), "/bin/ls"), dbf::TableError);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_FALSE(std::filesystem::exists(app / "update.dat"));
}

// Numeric arguments name nodes by creation index, and "parent||text" splits only at the first
// separator. "0||C" adds node 1 under A, and "1||f2" adds node 2 under C. The 3130 rows give 31/30
// image pairs, while the category-image row leaves C at 0/0. "4||f3||x" keeps "f3||x" as the
// child's text.
TEST_F(MainWindow, TreeRowsBuildTheWorkedExample) {
    TForm1& w = open();
    sendFromWorker({
        UiCommand::make("CreateTreeRss", "Clear"),
        UiCommand::make("AddTreeRss", "A"),
        UiCommand::make("AddChildTreeRss", "0||C"),
        UiCommand::make("AddTreeRssImageIndexIDImageCat", "1"),
        UiCommand::make("AddChildTreeRss", "1||f2"),
        UiCommand::make("AddTreeRssImageIndex3130", "2"),
        UiCommand::make("AddChildTreeRss", "0||f1"),
        UiCommand::make("AddTreeRssImageIndex3130", "3"),
        UiCommand::make("ExpandFalse", "0"),
        UiCommand::make("AddTreeRss", "B"),
        UiCommand::make("AddChildTreeRss", "4||f3||x"),
        UiCommand::make("AddTreeRssImageIndex3130", "5"),
    });
    EXPECT_EQ(treeLines(), (std::vector<std::string>{"A 0/0 +", "  C 0/0", "    f2 31/30",
                                                     "  f1 31/30", "B 0/0", "  f3||x 31/30"}));
    // The caption shows the text of the last child added.
    EXPECT_EQ(w.sLabelFX2->text(), "loading f3||x");
    EXPECT_TRUE(prompter.shown().empty());

    // "CreateTreeRss" with another argument leaves the tree; with "Clear" it empties it.
    sendFromWorker({UiCommand::make("CreateTreeRss", "")});
    // An empty argument leaves all six nodes.
    EXPECT_EQ(w.TreeView1->nodeCount(), 6);
    sendFromWorker({UiCommand::make("CreateTreeRss", "Clear")});
    EXPECT_EQ(w.TreeView1->nodeCount(), 0);
}

// Six rows are sent and three fail. Each failure shows one prompt, and the rows after it are still
// carried out.
TEST_F(MainWindow, AFailingCommandShowsAnErrorAndTheSenderGoesOn) {
    TForm1& w = open();
    sendFromWorker({
        UiCommand::make("AddTreeRss", "A"),
        UiCommand::make("AddChildTreeRss", "7||lost"),  // no node 7
        UiCommand::make("AddChildTreeRss", "no separator"),
        UiCommand::make("Progress2", "5x"),
        UiCommand::make("AddChildTreeRss", "0||kept"),
        UiCommand::make("Progress2", "57"),
    });
    const auto shown = prompter.shown();
    // shown[0] comes from the row naming the absent node 7. Its wording is not checked.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "'' is not a valid integer value");
    EXPECT_EQ(shown[2], "'5x' is not a valid integer value");
    // Neither failing AddChildTreeRss row adds a node. Only "kept" joins A.
    EXPECT_EQ(treeLines(), (std::vector<std::string>{"A 0/0", "  kept 0/0"}));
    // Row 4 sets the caption before the failing step; nothing after it happens.
    EXPECT_EQ(w.sLabelFX2->text(), "loading kept");
    // The last row still reaches the gauge, so the worker's sender carries on after each error.
    EXPECT_EQ(w.sGauge2->value(), 57);
}

TEST_F(MainWindow, RefreshRows) {
    TForm1& w = open();
    w.sPanel4->show();
    // "neskolko" is the target value that refresh-all sets, as the add-feed tests check.
    w.RefreshTarget = "neskolko";
    // start_refresh resets the gauge from 57 to 0 and shows its text and the progress label.
    sendFromWorker({UiCommand::make("Progress2", "57"), UiCommand::byArgument("start_refresh")});
    EXPECT_EQ(w.sGauge2->value(), 0);
    EXPECT_TRUE(w.sGauge2->isTextVisible());
    EXPECT_TRUE(w.sLabelFX4->isVisibleTo(&w));

    sendFromWorker({UiCommand::make("Progress1", "3 of 10"), UiCommand::make("Progress2", "57"),
                    UiCommand::make("Progress3", "Some feed")});
    EXPECT_EQ(w.sLabelFX4->text(), "3 of 10");
    EXPECT_EQ(w.sGauge2->value(), 57);
    EXPECT_EQ(w.sLabelFX3->text(), "Some feed");
    // A Progress2 row with no argument sets the gauge to 0.
    sendFromWorker({UiCommand::make("Progress2")});
    EXPECT_EQ(w.sGauge2->value(), 0);

    // The target now equals the current feed caption.
    w.RefreshTarget = "Some feed";
    sendFromWorker({UiCommand::make("close", "start_refresh")});  // row 8, not row 12
    EXPECT_FALSE(w.sGauge2->isTextVisible());
    EXPECT_FALSE(w.sLabelFX4->isVisibleTo(&w));
    EXPECT_NE(w.sLabelFX3->text(), "Refresh complete");

    // "close" after the stop button already emptied the slot.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The job blocks on the shared future, so its thread is still running when the slot is
    // emptied.
    ASSERT_TRUE(w.RefreshThread.start([released](const WorkerSlot::Ticket&) { released.wait(); }));
    w.RefreshThread.clear();
    sendFromWorker({UiCommand::make("close")});
    EXPECT_FALSE(w.RefreshThread.isSet());
    // Even with the slot already empty, close sets the gauge to 100 and shows the completion
    // caption, and it leaves the slot unset.
    EXPECT_EQ(w.sGauge2->value(), 100);
    EXPECT_EQ(w.sLabelFX3->text(), "Refresh complete");
    // Lets the blocked job return so its thread can end.
    release.set_value();

    sendFromWorker({UiCommand::byArgument("UpdateZorvex")});
    EXPECT_TRUE(w.sPanel1->isVisibleTo(&w));
}

// A stopped refresh job must not empty the slot that a newer job now holds, though it still
// updates the caption.
TEST_F(MainWindow, AGivenUpRefreshJobsCloseLeavesANewerRefreshRunning) {
    TForm1& w = open();
    std::promise<void> oldGo, newGo;
    std::shared_future<void> oldGoF = oldGo.get_future().share(),
                             newGoF = newGo.get_future().share();
    std::atomic<bool> oldDone{false};
    UiCommandSink& sink = w.uiCommands();
    // Each job captures the sink by reference and its own shared future by value. Each waits until
    // the test lets it send close.
    ASSERT_TRUE(w.RefreshThread.start([&, oldGoF](const WorkerSlot::Ticket&) {
        oldGoF.wait();
        sink.send(UiCommand::make("close"));
        oldDone = true;
    }));
    // clear() gives up the old job without ending its thread, which is what lets a second start()
    // succeed while the old thread still runs.
    w.RefreshThread.clear();  // the stop button
    ASSERT_TRUE(w.RefreshThread.start([&, newGoF](const WorkerSlot::Ticket&) {
        newGoF.wait();
        sink.send(UiCommand::make("close"));
    }));
    oldGo.set_value();
    // Waiting through qWaitFor lets this thread serve the old job's close while the event loop
    // runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldDone.load(); }, 20000));
    EXPECT_TRUE(w.RefreshThread.isSet());
    EXPECT_EQ(w.sLabelFX3->text(), "Refresh complete");
    newGo.set_value();
    // The newer job's own close empties the slot.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.RefreshThread.isSet(); }, 20000));
}

TEST_F(MainWindow, CommandsSentOnTheUserInterfaceThreadRunAtOnce) {
    TForm1& w = open();
    // A send from the user-interface thread runs at once. The label changes with no event loop
    // turn in between.
    w.uiCommands().send(UiCommand::make("Progress3", "direct"));
    EXPECT_EQ(w.sLabelFX3->text(), "direct");
}

TEST_F(MainWindow, EscapePressesTheVisibleCloseButton) {
    TForm1& w = open();
    w.show();
    // Key clicks reach the window only once it is active, so the test activates it and waits
    // before pressing Escape.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.sPanel4->show();
    w.sPanel1->show();
    // sPanel4 is closed first, although sPanel1 was shown after it. A second press then closes
    // sPanel1.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.sPanel4->isVisible());
    EXPECT_TRUE(w.sPanel1->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.sPanel1->isVisible());
    // With both hidden, Escape does nothing to the panels.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.sPanel1->isVisible());
    EXPECT_FALSE(w.sPanel4->isVisible());
}

TEST_F(MainWindow, SmallButtonsAndTheBulkPanelsClose) {
    TForm1& w = open();
    w.sPanel1->show();
    w.sBitBtn3->click();
    EXPECT_FALSE(w.sPanel1->isVisibleTo(&w));
    w.sPanel4->show();
    w.sBitBtn6->click();
    EXPECT_FALSE(w.sPanel4->isVisibleTo(&w));
    w.sPanel2->show();
    w.Memo1->setPlainText("name\nhttp://127.0.0.1/feed");
    // sBitBtn5 hides the bulk panel and keeps the memo text. The add-feed tests show sBitBtn4Click
    // empties it.
    w.sBitBtn5->click();
    EXPECT_FALSE(w.sPanel2->isVisibleTo(&w));
    EXPECT_EQ(w.Memo1->toPlainText(), "name\nhttp://127.0.0.1/feed");
}

TEST_F(MainWindow, TimerRunsTheLoadingGaugeRound) {
    TForm1& w = open();
    // Stopping the timer keeps its ticks out of the test, so only the direct Timer1Timer calls
    // move the gauge.
    w.Timer1->stop();
    w.sGauge1->setValue(98);
    w.Timer1Timer();
    EXPECT_EQ(w.sGauge1->value(), 99);
    w.Timer1Timer();
    // The gauge wraps from 99 to 0 instead of reaching 100. The interval is 1 afterwards.
    EXPECT_EQ(w.sGauge1->value(), 0);
    EXPECT_EQ(w.Timer1->interval(), 1);
}

TEST_F(MainWindow, BusyCheckRefusesWhileAWorkerRuns) {
    TForm1& w = open();
    EXPECT_FALSE(w.BusyCheck());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The add-feed job holds its slot until release; finish() then lets waitFor report completion.
    ASSERT_TRUE(w.AddFeedThread.start([released](const WorkerSlot::Ticket& t) {
        released.wait();
        t.finish();
    }));
    EXPECT_TRUE(w.BusyCheck());
    // BusyCheck returns true while the job runs and shows a single wait prompt.
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Loading... Please wait..."});
    release.set_value();
    EXPECT_TRUE(w.AddFeedThread.waitFor(5s));
    // The update checker takes no part in the busy check.
    ASSERT_TRUE(w.UpdateThread.start([](const WorkerSlot::Ticket& t) { t.finish(); }));
    w.UpdateThread.waitFor(5s);
    EXPECT_FALSE(w.BusyCheck());
}

// FormClose waits on the workers. Here the update checker is held and the add-feed job ends at
// once.
TEST_F(MainWindow, ClosingWaitsForWorkersAndGivesUpTheStuckOnes) {
    TForm1& w = open();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(w.UpdateThread.start([released](const WorkerSlot::Ticket& t) {
        released.wait();
        t.finish();
    }));
    ASSERT_TRUE(w.AddFeedThread.start([](const WorkerSlot::Ticket& t) { t.finish(); }));
    const auto started = std::chrono::steady_clock::now();
    w.FormClose();
    const auto waited = std::chrono::steady_clock::now() - started;
    // The close took at least 1.9 s, and both slots are empty afterwards.
    EXPECT_GE(waited, 1900ms);  // the stuck update checker's wait ran out
    EXPECT_FALSE(w.UpdateThread.isSet());
    EXPECT_FALSE(w.AddFeedThread.isSet());
    // Frees the stuck thread after the window has given it up.
    release.set_value();
}

TEST_F(MainWindow, MenusCarryTheirItems) {
    TForm1& w = open();
    // Captions are compared with mnemonic ampersands removed, and separators are written as "-".
    auto captions = [](QMenu* menu) {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().remove('&').toStdString());
        return texts;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(captions(w.PopupMenu1), (V{"Add Rss/Atom", "Refresh", "-", "Create Group",
                                         "Add XML file", "-", "Interception Rss Feeds", "Skins"}));
    EXPECT_EQ(captions(w.PopupMenu2),
              (V{"Add Rss/Atom", "-", "Create Directory", "Create Subdirectory", "Delete",
                 "Refresh feed", "-", "Properties"}));
    EXPECT_EQ(captions(w.PopupMenu3), (V{"About", "-", "Exit"}));
    EXPECT_EQ(captions(w.PopupMenu4), (V{"About"}));
    EXPECT_TRUE(w.InterceptionRssFeeds1->isCheckable());
    EXPECT_EQ(w.RzTrayIcon1->contextMenu(), w.PopupMenu3);
    EXPECT_EQ(w.sSpeedButton2->text().remove('&'), "Tools");
    EXPECT_EQ(w.sSpeedButton1->text().remove('&'), "Help");
    // Every button, progress bar and plain text edit among the window's children must have an
    // accessible name. The object name is printed on failure.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QProgressBar*>(c) ||
                             qobject_cast<QPlainTextEdit*>(c);
        if (control) {
            EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        }
    }
}

TEST_F(MainWindow, DropDownButtonsOpenTheirMenusFromTheArrowOnly) {
    TForm1& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (DropDownButton* button : {w.sSpeedButton2, w.sSpeedButton1}) {
        QSignalSpy opened(button, &DropDownButton::menuRequested);
        // A press and release near the left edge (x = 4) count as a plain click and do not request
        // the menu.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        EXPECT_EQ(opened.count(), 0);
        // The menu runs modally; it is closed from the event loop as soon as it shows.
        QMenu* seen = nullptr;
        // The zero-delay timer fires inside the menu's own modal event loop. It records the active
        // popup and closes it so that mousePress can return.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (seen) seen->close();
        });
        // A press within 4 pixels of the right edge is on the arrow. It emits menuRequested once
        // and opens the button's own drop-down menu.
        QTest::mousePress(button, Qt::LeftButton, {},
                          QPoint(button->width() - 4, button->height() / 2));
        EXPECT_EQ(opened.count(), 1);
        EXPECT_EQ(seen, button->dropDownMenu());
    }
    // A right click opens the Tools menu, not the Help menu.
    QMenu* seen = nullptr;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (seen) seen->close();
    });
    // A right click on Tools opens PopupMenu1. The same click on Help emits nothing.
    QTest::mouseClick(w.sSpeedButton2, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(seen, w.PopupMenu1);
    QSignalSpy help(w.sSpeedButton1, &DropDownButton::menuRequested);
    QTest::mouseClick(w.sSpeedButton1, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(help.count(), 0);
}

}  // namespace
}  // namespace rindle::app

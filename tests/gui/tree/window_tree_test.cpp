// The tree and the feed pane in the real main window, over a temporary application directory.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/form1.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "tree/widgets/catalogue_tree.h"
#include "tree/widgets/feed_view.h"

namespace rindle::tree {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The same shipped stylesheet as in the feed pane tests, copied into the Feeds directory of the
// application directory that each test creates.
const fs::path kStylesheet =
    fs::path(RINDLE_TEST_DATA_DIR) / ".." / ".." / "data" / "Feeds" / "feeds.xsl";

class WindowTree : public ::testing::Test {
protected:
    // An empty catalogue is created first, and the scripted prompter is installed so that any
    // message box the window raises is recorded instead of shown.
    WindowTree() {
        store::Catalogue::createEmpty(app.path());
        fs::copy_file(kStylesheet, app.path() / "Feeds" / "feeds.xsl");
        platform::setBoxPrompter(&prompter);
    }
    // The window is closed only after its workers are idle, then destroyed, and only then is the
    // prompter removed; a test that never called open leaves nothing to close.
    ~WindowTree() override {
        if (window) {
            waitIdle();
            window->FormClose();
            window.reset();
        }
        platform::setBoxPrompter(nullptr);
    }

    // Records are written before the window opens (it packs the tables exclusively).
    void dir(int id, const std::string& title, int level, int parent, int top, int open = 0) {
        // Each call opens the catalogue afresh and appends one record; level goes to COUNT, parent
        // to ID_K and top to ID_OSN, and open is the saved expansion flag.
        store::Catalogue cat(app.path());
        cat.open();
        rindle::test::appendDirectory(cat.directories(), {id, title, level, parent, top, open});
    }
    // With a stored copy whose channel title is `channel` (none when empty).
    void feed(int id, const std::string& title, int dirId, const std::string& channel = {}) {
        store::Catalogue cat(app.path());
        cat.open();
        rindle::test::appendFeed(cat.feeds(), id, title, dirId,
                                 "http://127.0.0.1:9/" + std::to_string(id));
        // With no channel title the record still names \Feeds\<id>.xml, but no file is written,
        // which leaves a feed without a stored copy.
        if (channel.empty()) return;
        // The copy declares windows-1251 and names feeds.xsl, so showing it goes through the
        // shipped stylesheet.
        test::writeFile(app.path() / "Feeds" / (std::to_string(id) + ".xml"),
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                        "<?xml-stylesheet type=\"text/xsl\" href=\"feeds.xsl\"?>\n"
                        "<rss version=\"2.0\"><channel><title>" +
                            channel + "</title></channel></rss>");
    }

    void open() {
        window = std::make_unique<app::TForm1>(app.path());
        // Pages load asynchronously: a spy made now still sees the start page arrive.
        QSignalSpy loaded(&pane(), &FeedView::pageLoaded);
        window->show();
        // Idle means the tree loader and the other two workers have ended, so the tree is complete
        // before any test reads it.
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Tests that watch the pane start once the start page is in.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Argument 1 of pageLoaded is the URL; only the start page's path ends the wait,
                // whatever loads came before it.
                for (const auto& args : loaded)
                    if (args.at(1).toUrl().path() == QLatin1String("/start.html")) return true;
                return false;
            },
            20000));
    }
    // True once none of the three worker slots is set, false after 20 seconds.
    bool waitIdle() {
        return QTest::qWaitFor(
            [&] {
                return !window->TreeThread.isSet() && !window->AddFeedThread.isSet() &&
                       !window->RefreshThread.isSet();
            },
            20000);
    }
    CatalogueTree& tree() { return *window->TreeView1; }
    FeedView& pane() { return *window->CppWebBrowser1; }

    // Lines in tree order, indented by level; directories are bracketed and expanded nodes end in
    // +, so [A]+ is an open top-level directory.
    Texts lines() {
        Texts out;
        for (int i = 0; i < tree().nodeCount(); ++i)
            out.push_back(std::string(static_cast<size_t>(2 * (tree().level(i) - 1)), ' ') +
                          (tree().isDirectory(i) ? "[" + tree().text(i) + "]" : tree().text(i)) +
                          (tree().isExpanded(i) ? "+" : ""));
        return out;
    }
    Texts openClose() {
        // Reads db2.dbf from disk in record order, so the saved flags are seen as any other reader
        // of the file would see them.
        dbf::Table table(app.path() / "Data" / "db2.dbf");
        table.open();
        Texts out;
        dbf::Cursor c(table);
        for (bool ok = c.first(); ok; ok = c.next())
            out.push_back(c.text(store::dir_col::TITLE) + "=" + c.text(store::dir_col::OPENCLOSE));
        return out;
    }
    QPoint pointOf(int index) {
        QTreeWidgetItem* item = tree().node(index);
        // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on
        // it.
        tree().scrollToItem(item);
        return tree().visualItemRect(item).center();
    }
    void click(int index, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(tree().viewport(), button, modifiers, pointOf(index));
    }
    // Clicks and waits until the pane finished loading a page.
    QString clickAndWaitForPage(int index) {
        // As in open, the spy is made before the click so that a quick load is not missed.
        QSignalSpy loaded(&pane(), &FeedView::pageLoaded);
        click(index);
        if (!loaded.wait(20000)) return "(no page)";
        return loaded.last().at(2).toString();
    }
    void expandAll(bool on) {
        for (int i = 0; i < tree().nodeCount(); ++i) tree().node(i)->setExpanded(on);
    }

    test::TempDir app;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::TForm1> window;
};

TEST_F(WindowTree, BuildsTheWorkedExampleWithImagesStateAndRecordIds) {
    // The expected tree follows from these records: C (level 2, parent 1) goes under A, f2 under C
    // and f1 under A, and within A the subdirectory comes before the feed; only A was saved open,
    // so only A ends in +.
    dir(1, "A", 1, 0, 0, 1);
    dir(2, "B", 1, 0, 0);
    dir(3, "C", 2, 1, 1);
    feed(1, "f1", 1);
    feed(2, "f2", 3);
    feed(3, "f3", 2);
    open();
    EXPECT_EQ(lines(), (Texts{"[A]+", "  [C]", "    f2", "  f1", "[B]", "  f3"}));
    // Feed nodes carry the two feed images and no directory id; directory nodes carry their record
    // ids, so C at index 1 has id 3.
    EXPECT_EQ(tree().selectedImageIndex(2), CatalogueTree::FeedSelectedImageIndex);
    EXPECT_EQ(tree().imageIndex(2), CatalogueTree::FeedImageIndex);
    EXPECT_EQ(tree().directoryId(0), 1);
    EXPECT_EQ(tree().directoryId(1), 3);
    EXPECT_EQ(tree().directoryId(4), 2);
    EXPECT_EQ(tree().directoryId(2), std::nullopt);
    // The panel sPanel3 stays hidden and no box was shown during a normal start.
    EXPECT_FALSE(window->sPanel3->isVisible());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(WindowTree, SaveExpansionStateWritesWhatTheTreeShows) {
    // Two subdirectories titled "Same" at level 3 under one top-level directory.
    dir(1, "Top", 1, 0, 0);
    dir(2, "X", 2, 1, 1);
    dir(3, "Y", 2, 1, 1);
    dir(4, "Same", 3, 2, 1);
    dir(5, "Same", 3, 3, 1, 1);
    open();
    ASSERT_EQ(lines(), (Texts{"[Top]", "  [X]", "    [Same]", "  [Y]", "    [Same]+"}));

    // After these two changes only X is open, and the Same under Y at index 4, which was saved
    // open, is now closed.
    tree().node(1)->setExpanded(true);
    tree().node(4)->setExpanded(false);
    // The flags are written in record order: Top, X, Y, then the two Same records 4 and 5.
    store::SaveExpansionState(window->Dbf2, tree());
    EXPECT_EQ(openClose(), (Texts{"Top=0", "X=1", "Y=0", "Same=0", "Same=0"}));

    // Now the first Same is open under a collapsed X; its own flag is saved as 1 even though its
    // parent is closed, and record 5 stays 0.
    tree().node(2)->setExpanded(true);
    tree().node(1)->setExpanded(false);
    store::SaveExpansionState(window->Dbf2, tree());
    // Each "Same" node writes its own record.
    EXPECT_EQ(openClose(), (Texts{"Top=0", "X=0", "Y=0", "Same=1", "Same=0"}));
}

TEST_F(WindowTree, ClickingAFeedShowsItsStoredCopyAndADirectoryChangesNothing) {
    dir(1, "News", 1, 0, 0, 1);
    dir(2, "Other", 1, 0, 0, 1);
    feed(1, "Daily", 1, "First copy");
    feed(2, "Weekly", 1, "Weekly channel");
    feed(3, "Daily", 2, "Later copy");  // same title, later record
    feed(4, "Gone", 2);                 // no stored copy
    open();
    ASSERT_EQ(lines(), (Texts{"[News]+", "  Daily", "  Weekly", "[Other]+", "  Daily", "  Gone"}));

    // Index 2 is Weekly, whose copy 2.xml holds its own channel title.
    EXPECT_EQ(clickAndWaitForPage(2).toStdString(), "Weekly channel");
    EXPECT_EQ(pane().currentUrl(), QUrl("rindle:/2.xml"));

    // Either "Daily" node shows the copy of the later record.
    EXPECT_EQ(clickAndWaitForPage(1).toStdString(), "Later copy");
    EXPECT_EQ(pane().currentUrl(), QUrl("rindle:/3.xml"));

    // Gone has no file, so the pane shows its own page for a missing copy.
    EXPECT_EQ(clickAndWaitForPage(5).toStdString(), "This feed has no stored copy");

    EXPECT_EQ(clickAndWaitForPage(2).toStdString(), "Weekly channel");
    QSignalSpy loaded(&pane(), &FeedView::pageLoaded);
    // A left click on the directory News and a right click on the directory Other start no load
    // within half a second, and the pane keeps 2.xml.
    click(0);
    click(3, Qt::RightButton);  // selects the directory, no click
    EXPECT_FALSE(loaded.wait(500));
    EXPECT_EQ(pane().currentUrl(), QUrl("rindle:/2.xml"));
    // The right press still moved the selection to Other.
    EXPECT_EQ(tree().selectedIndex(), 3);
}

TEST_F(WindowTree, PressOnEmptySpaceClearsTheSelection) {
    dir(1, "News", 1, 0, 0);
    feed(1, "Daily", 1, "First copy");
    open();
    // A right press selects the directory row without showing anything.
    click(0, Qt::RightButton);
    EXPECT_EQ(tree().selectedIndex(), 0);
    // A point 40 pixels below the only row lies on empty viewport, as itemAt returning null
    // confirms.
    const QPoint below = tree().visualItemRect(tree().node(0)).bottomLeft() + QPoint(5, 40);
    QSignalSpy loaded(&pane(), &FeedView::pageLoaded);
    ASSERT_EQ(tree().itemAt(below), nullptr);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, below);
    // Pressing there leaves no node selected, which selectedIndex reports as -1, and it loads
    // nothing.
    EXPECT_EQ(tree().selectedIndex(), -1);
    EXPECT_FALSE(loaded.wait(300)) << loaded.last().at(1).toUrl().toString().toStdString();
}

TEST_F(WindowTree, KeysWaitWhileAWorkerRunsAndActOtherwise) {
    dir(1, "News", 1, 0, 0, 1);
    feed(1, "One", 1);
    feed(2, "Two", 1);
    open();
    // Index 1 is the feed One, so Down moves the selection to Two at index 2.
    tree().selectIndex(1);

    // A loader that is still running: every key is answered with the busy message.
    std::atomic<bool> release{false};
    // The worker spins until release is set and then calls finish, which keeps TreeThread set
    // meanwhile so the window sees a loader still running.
    ASSERT_TRUE(window->TreeThread.start([&](const app::WorkerSlot::Ticket& ticket) {
        while (!release) QThread::msleep(5);
        ticket.finish();
    }));
    QTest::keyClick(&tree(), Qt::Key_F5);
    QTest::keyClick(&tree(), Qt::Key_Down);
    EXPECT_EQ(prompter.shown(), (Texts{"Loading... Please wait...", "Loading... Please wait..."}));
    // The F5 that was answered with the busy message did not start a refresh.
    EXPECT_FALSE(window->RefreshThread.isSet());
    EXPECT_EQ(tree().selectedIndex(), 2);  // the arrow still moved the selection
    release = true;
    ASSERT_TRUE(waitIdle());
    prompter.clear();

    // U in either case, with or without Shift, shows the bulk entry panel.
    for (auto mods : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        // The panel is hidden before each key press so that each case has to show it again.
        window->sPanel2->hide();
        QTest::keyClick(&tree(), Qt::Key_U, mods);
        EXPECT_TRUE(window->sPanel2->isVisible());
    }

    // Delete (with Shift too) asks before deleting; answered Cancel, nothing goes.
    prompter.answerNext(false);
    QTest::keyClick(&tree(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(prompter.shown(), Texts{"Are you sure?"});
    // The directory and both feeds remain.
    EXPECT_EQ(tree().nodeCount(), 3);
    prompter.clear();

    // F5 refreshes all feeds.
    window->RefreshTarget = "Two";
    QTest::keyClick(&tree(), Qt::Key_F5);
    EXPECT_EQ(window->RefreshTarget, "neskolko");
    EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace rindle::tree

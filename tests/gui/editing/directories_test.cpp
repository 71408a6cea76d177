// Directory creation, deletion and properties through the real window.
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "editing_window.h"
#include "store/catalogue.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::editing::test {
namespace {

namespace dcol = store::dir_col;
namespace fcol = store::feed_col;

TEST_F(EditingWindow, CreateDirectoryAsksAgainForAnEmptyNameAndRefusesADuplicate) {
    open();
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        EXPECT_EQ(form.windowTitle(), "Create Directory");
        // An empty name is refused with a prompt while the dialog stays open. Enter after typing a
        // name accepts it.
        form.sBitBtn1->click();  // empty: refused, the dialog stays
        EXPECT_EQ(form.Answer, "No");
        form.RzEdit1->setText("News");
        QTest::keyClick(form.RzEdit1, Qt::Key_Return);
    });
    w().sBitBtn2Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), Texts{"Input Name!!!"});
    EXPECT_EQ(treeLines(), Texts{"News"});

    prompter.clear();
    dialogs.then(nameDialog("News"));
    w().sBitBtn2Click();
    ASSERT_TRUE(waitIdle());
    // A second directory with the same name is refused, and the table still has one row.
    EXPECT_EQ(prompter.shown(), Texts{"Directory already exist"});
    EXPECT_EQ(column(false, dcol::TITLE), Texts{"News"});
}

TEST_F(EditingWindow, SubdirectoryGoesBelowTheSelectionAndNotBelowAFeed) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    addFeed(1, "LWN", 2, "http://lwn");
    open();
    select("News/Tech");
    dialogs.then(nameDialog("Linux"));
    w().CreateSubdirectory1Click();
    ASSERT_TRUE(waitIdle());
    // The new directory becomes row 3 below Tech. Its ID_K, ID_OSN and COUNT values are the third
    // entries checked here.
    EXPECT_EQ(column(false, dcol::ID_K), (Texts{"0", "1", "2"}));
    EXPECT_EQ(column(false, dcol::ID_OSN), (Texts{"0", "1", "1"}));
    EXPECT_EQ(column(false, dcol::COUNT), (Texts{"1", "2", "3"}));

    select("News/Tech/LWN");
    dialogs.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Create Subdirectory");
        EXPECT_EQ(dynamic_cast<TForm2&>(d).RzEdit1->text(), "");  // emptied for each opening
        nameDialog("Never")(d);
    });
    w().CreateSubdirectory1Click();
    ASSERT_TRUE(waitIdle());
    // With a feed selected, the new subdirectory is refused with a prompt that names the feed's
    // parent directory. The dialog's name field is emptied for each opening.
    EXPECT_EQ(prompter.shown(), Texts{"Feed!!! Parent: Tech"});
    EXPECT_EQ(column(false, dcol::ID).size(), 3u);
}

TEST_F(EditingWindow, EscapeInTheNameDialogCreatesNothing) {
    open();
    dialogs.then(cancelDialog());
    w().sBitBtn2Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(column(false, dcol::ID).empty());
    EXPECT_TRUE(prompter.shown().empty());
}

// News > A > X (3) and News > B > X (5), each X with a feed.
class SameNamedDirectories : public EditingWindow {
protected:
    // Two directories named X, ids 3 and 5, lie under different parents, so lookups by name alone
    // would be ambiguous.
    SameNamedDirectories() {
        addDir(1, "News", 1, 0, 0);
        addDir(2, "A", 2, 1, 1);
        addDir(3, "X", 3, 2, 1);
        addDir(4, "B", 2, 1, 1);
        addDir(5, "X", 3, 4, 1);
        addFeed(1, "first", 3, "http://1");
        addFeed(2, "second", 5, "http://2");
    }
};

TEST_F(SameNamedDirectories, DeleteActsOnTheSelectedDirectoryOnly) {
    open();
    select("News/B/X");
    // Delete1Click and DeleteSelectedNode both ask for confirmation. The first answer is Cancel
    // and the second OK.
    prompter.answerNext(false);  // Cancel first: nothing changes
    w().Delete1Click();
    EXPECT_EQ(column(false, dcol::ID).size(), 5u);

    prompter.answerNext(true);
    w().DeleteSelectedNode();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), (Texts{"Are you sure?", "Are you sure?", "Dir X deleted!!!"}));
    // Only X with id 5 goes, together with its feed row and Feeds/2.xml. The X under A and its
    // feed remain.
    EXPECT_EQ(column(false, dcol::ID), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(column(true, fcol::TITLE), Texts{"first"});
    EXPECT_TRUE(std::filesystem::exists(app_.path() / "Feeds" / "1.xml"));
    EXPECT_FALSE(std::filesystem::exists(app_.path() / "Feeds" / "2.xml"));
    EXPECT_EQ(treeLines(), (Texts{"News", "  A", "    X", "      first", "  B"}));
}

TEST_F(SameNamedDirectories, PropertiesOfADirectoryListItsOwnFeeds) {
    open();
    select("News/B/X");
    w().Properties1Click();
    // Only the feeds of the selected X are listed.
    EXPECT_EQ(prompter.shown(), Texts{"Dir: X\nFeeds in dir:\nsecond\n"});
}

TEST_F(SameNamedDirectories, ExpansionStateIsSavedPerDirectory) {
    open();
    // Every directory was stored expanded; collapse only the second X and reload.
    w().TreeView1->node(nodeAt("News/B/X"))->setExpanded(false);
    select("News/A/X");
    dialogs.then(nameDialog("New"));
    w().sBitBtn2Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(column(false, dcol::OPENCLOSE), (Texts{"1", "1", "1", "1", "0", "0"}));
}

TEST_F(EditingWindow, FeedPropertiesSaveRenameRefuseClashesAndAskForRefresh) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    addFeed(1, "A", 2, "http://a");
    addFeed(2, "B", 1, "http://b");
    open();
    select("News/Tech/A");

    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        EXPECT_EQ(form.RzEdit1->text(), "A");
        EXPECT_EQ(form.RzEdit2->text(), "http://a");
        EXPECT_EQ(form.RzLabel3->text(), "Update: old");
        EXPECT_EQ(form.ComboBox1->currentText(), "News\\Tech\\");
        EXPECT_FALSE(form.ComboBox1->isEnabled());
        form.RzEdit1->clear();
        // An empty name is refused and the dialog stays open. Renaming to B then clashes with the
        // other feed, so nothing is saved.
        form.RzBitBtn1->click();  // "Input Name or Link!!!", stays open
        form.RzEdit1->setText("B");
        QTest::keyClick(form.RzEdit2, Qt::Key_Return);
    });
    w().Properties1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), (Texts{"Input Name or Link!!!", "Title or Url already exist"}));
    EXPECT_EQ(column(true, fcol::TITLE), (Texts{"A", "B"}));

    prompter.clear();
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        form.RzEdit1->setText("A2");
        form.RzBitBtn1->click();
    });
    w().Properties1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(column(true, fcol::TITLE), (Texts{"A2", "B"}));
    EXPECT_GE(nodeAt("News/Tech/A2"), 0);

    // "Refresh this feed" with an edited title: the refresh takes the edited text and the edit
    // is not saved.
    select("News/Tech/A2");
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<TForm4&>(d);
        form.RzEdit1->setText("edited");
        QTest::keyClick(form.RzBitBtn3, Qt::Key_Return);
    });
    w().Properties1Click();
    // The refresh button starts a refresh of the edited title and does not save the edit.
    EXPECT_EQ(w().RefreshTarget, "edited");
    EXPECT_TRUE(w().sPanel4->isVisibleTo(&w()));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(column(true, fcol::TITLE), (Texts{"A2", "B"}));
}

TEST_F(EditingWindow, CommandsRefuseWhileAJobRuns) {
    addDir(1, "News", 1, 0, 0);
    open();
    std::atomic<bool> release{false};
    // A running refresh job holds its slot until release is set.
    ASSERT_TRUE(w().RefreshThread.start([&](const app::WorkerSlot::Ticket& t) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t.finish();
    }));
    select("News");
    w().sBitBtn1Click();
    w().sBitBtn2Click();
    w().CreateSubdirectory1Click();
    w().Properties1Click();
    w().DeleteSelectedNode();
    w().RzGroup1Items3Click();
    w().RzToolButton5Click();
    release = true;
    // Each of the seven commands is refused with the busy prompt, and the directory table is
    // unchanged.
    EXPECT_EQ(prompter.shown(), Texts(7, "Loading... Please wait..."));
    EXPECT_EQ(column(false, dcol::ID), Texts{"1"});
}

}  // namespace
}  // namespace rindle::editing::test

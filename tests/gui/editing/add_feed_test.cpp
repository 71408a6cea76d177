// "Add Rss/Atom", the local XML file import and the bulk entry panel, with feeds served on
// 127.0.0.1 and the add-feed job on its worker thread.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "editing_window.h"
#include "store/catalogue.h"
#include "support/http_server.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::editing::test {
namespace {

namespace fcol = store::feed_col;
using rindle::test::HttpServer;

// Builds a minimal RSS 2.0 document with a channel title, description, language and one item. The
// /broken route instead serves an unclosed channel.
std::string rss(const std::string& title) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>" + title +
           "</title><description>about</description><language>en</language><item><title>i"
           "</title></item></channel></rss>";
}

// Answers once `open` is set (the server's own thread waits, not the test).
HttpServer::Handler gated(std::atomic<bool>& open, std::string body) {
    // The handler keeps a reference to the flag, so the flag must outlive the server's use of the
    // handler. It polls every 5 ms on the server's thread.
    return [&open, body](const HttpServer::Request&) {
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return HttpServer::Response::text(body);
    };
}

class AddFeedTest : public EditingWindow {
protected:
    AddFeedTest() {
        // Three routes are registered: /feed and /other answer with the titles "Served" and
        // "Other", and /broken serves an unclosed document.
        server.serve("/feed", HttpServer::Response::text(rss("Served")));
        server.serve("/other", HttpServer::Response::text(rss("Other")));
        server.serve("/broken", HttpServer::Response::text("<rss><channel>"));
        // Sets up the directories News and Tech, with Tech below News, so tests can select
        // "News/Tech".
        addDir(1, "News", 1, 0, 0);
        addDir(2, "Tech", 2, 1, 1);
    }
    HttpServer server;
};

TEST_F(AddFeedTest, AddsIntoTheSelectedDirectoryThenRefusesTheSameAddress) {
    open();
    // With a directory selected, the dialog shows that directory's backslash path with the box
    // disabled, and Label1 holds the directory's id, 2.
    select("News/Tech");
    const std::string url = server.url("/feed");
    dialogs.then([&](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        EXPECT_EQ(form.windowTitle(), "Add Rss/Atom/Blog");
        EXPECT_EQ(form.RzEdit2->text(), "http://");
        EXPECT_EQ(form.ComboBox1->currentText(), "News\\Tech");
        EXPECT_FALSE(form.ComboBox1->isEnabled());
        EXPECT_EQ(form.Label1->text(), "2");
        addFeedDialog("Mine", url)(d);
    });
    w().sBitBtn1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), Texts{"Ok"});
    EXPECT_EQ(column(true, fcol::TITLE), Texts{"Mine"});
    EXPECT_EQ(column(true, fcol::ID_DIR), Texts{"2"});
    EXPECT_EQ(column(true, fcol::LINK), Texts{url});
    // The saved feed file refers to a feeds.xsl stylesheet.
    EXPECT_NE(rindle::test::readFile(app_.path() / "Feeds" / "1.xml").find("feeds.xsl"),
              std::string::npos);
    EXPECT_GE(nodeAt("News/Tech/Mine"), 0);
    EXPECT_FALSE(w().sPanel3->isVisibleTo(&w()));

    // Nothing selected: the box offers the top-level directories, the first preselected.
    prompter.clear();
    w().TreeView1->selectIndex(-1);
    dialogs.then([&](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        EXPECT_TRUE(form.ComboBox1->isEnabled());
        EXPECT_EQ(form.ComboBox1->count(), 1);
        EXPECT_EQ(form.ComboBox1->currentText(), "News");
        addFeedDialog("Again", url)(d);
    });
    w().sBitBtn1Click();
    ASSERT_TRUE(waitIdle());
    // The same address is refused a second time even under another name, and no row is added.
    EXPECT_EQ(prompter.shown(), Texts{"The file already exists!"});
    EXPECT_EQ(column(true, fcol::TITLE), Texts{"Mine"});
    EXPECT_EQ(form3().RzEdit2->text(), "http://");  // reset by the job
}

TEST_F(AddFeedTest, NotLoadedShowsTheDialogAgainWithTheEntriesKept) {
    open();
    select("News");
    const std::string url = server.url("/broken");
    dialogs.then(addFeedDialog("Mine", url));
    dialogs.then([&](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        // When loading fails the dialog is opened again with both fields kept, and Escape then
        // ends the add.
        EXPECT_EQ(form.Answer, "No");  // set again by the activation
        EXPECT_EQ(form.RzEdit1->text(), "Mine");
        EXPECT_EQ(form.RzEdit2->text(), QString::fromStdString(url));
        QTest::keyClick(form.RzEdit1, Qt::Key_Escape);
    });
    w().sBitBtn1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), Texts{"Error! Not loaded!"});
    EXPECT_TRUE(column(true, fcol::ID).empty());
}

TEST_F(AddFeedTest, FeedTitleTakenWhenTickedAndTopLevelByTitle) {
    open();
    dialogs.then([&](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        form.CheckBox1->setChecked(true);
        EXPECT_FALSE(form.RzEdit1->isEnabled());
        form.RzEdit2->setText(QString::fromStdString(server.url("/feed")));
        // With the box ticked, the name field is disabled and the title comes from the feed
        // itself. Nothing is selected, so the feed goes into directory 1, News.
        QTest::keyClick(form.CheckBox1, Qt::Key_Return);
    });
    w().sBitBtn1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(column(true, fcol::TITLE), Texts{"Served"});
    EXPECT_EQ(column(true, fcol::ID_DIR), Texts{"1"});
    // Unticks the box that was left ticked on the dialog.
    form3().CheckBox1->setChecked(false);
}

TEST_F(EditingWindow, AddWithoutDirectoriesOffersCreateDirectory) {
    open();
    dialogs.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Create Directory");
        cancelDialog()(d);
    });
    w().sBitBtn1Click();
    dialogs.then(cancelDialog());
    w().RzGroup1Items3Click();
    // Both the Add button and the file import cancel the offered Create Directory and show the
    // same prompt.
    EXPECT_EQ(prompter.shown(), Texts(2, "Not found directory!!!"));
    EXPECT_TRUE(dialogs.filters.empty());  // no file was asked for
}

// The first job is stopped while it hangs on its download. It later finishes and writes its row,
// yet leaves the second job's slot registered.
TEST_F(AddFeedTest, StoppedJobRunsOnWithoutTouchingTheNewerJobsSlot) {
    std::atomic<bool> openFirst{false}, openSecond{false};
    server.route("/slow1", gated(openFirst, rss("One")));
    server.route("/slow2", gated(openSecond, rss("Two")));
    open();
    select("News");
    dialogs.then([&](QDialog& d) {
        addFeedDialog("One", server.url("/slow1"))(d);
        // Runs inside the starter's wait loop, once the job hangs on its download.
        QTimer::singleShot(0, &w(), [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.hits("/slow1") == 1; }, 10000));
            EXPECT_TRUE(w().sPanel3->isVisibleTo(&w()));
            // sSpeedButton3 is the stop button. It clears the slot and hides sPanel3, so
            // sBitBtn1Click returns while the first job still waits on the server.
            w().sSpeedButton3->click();
        });
    });
    w().sBitBtn1Click();  // returns once stopped, the job still hanging
    EXPECT_FALSE(w().AddFeedThread.isSet());
    EXPECT_FALSE(w().sPanel3->isVisibleTo(&w()));
    EXPECT_TRUE(prompter.shown().empty());

    select("News");
    dialogs.then([&](QDialog& d) {
        addFeedDialog("Two", server.url("/slow2"))(d);
        QTimer::singleShot(0, &w(), [&] {
            openFirst = true;  // the detached job finishes while the newer one is registered
            EXPECT_TRUE(QTest::qWaitFor([&] { return column(true, fcol::ID).size() == 1; }, 10000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.hits("/slow2") == 1; }, 10000));
            EXPECT_TRUE(w().AddFeedThread.isSet());
            openSecond = true;
        });
    });
    w().sBitBtn1Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), Texts{"Ok"});
    EXPECT_EQ(column(true, fcol::TITLE), (Texts{"One", "Two"}));
    // The stopped job's row is saved first, so the two feeds take ids 1 and 2 in finishing order.
    EXPECT_EQ(column(true, fcol::ID), (Texts{"1", "2"}));
}

TEST_F(AddFeedTest, LocalFileImportChecksTheFileFirst) {
    const auto broken = app_.path() / "broken.xml";
    const auto good = app_.path() / "good.rss";
    rindle::test::writeFile(broken, "<rss><channel>");
    rindle::test::writeFile(good, rss("Local"));
    open();
    dialogs.file = QString::fromStdString(broken.string());
    w().RzGroup1Items3Click();
    // A broken file gets one prompt before any dialog opens, and no feed is added.
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_FALSE(prompter.shown()[0].empty());
    EXPECT_EQ(dialogs.filters.back(), "XML files (*.xml);;Rss files (*.rss);;Any files (*)");

    prompter.clear();
    select("News/Tech");
    dialogs.file = QString::fromStdString(good.string());
    dialogs.then([&](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        EXPECT_EQ(form.RzEdit1->text(), "");
        // The dialog takes the file path as the address and leaves the name empty.
        EXPECT_EQ(form.RzEdit2->text(), QString::fromStdString(good.string()));
        EXPECT_EQ(form.ComboBox1->currentText(), "News\\Tech");
        EXPECT_FALSE(form.ComboBox1->isEnabled());
        form.RzEdit1->setText("Local feed");
        form.RzBitBtn1->click();
    });
    w().RzGroup1Items3Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(prompter.shown(), Texts{"Ok"});
    EXPECT_EQ(column(true, fcol::LINK), Texts{good.string()});
    EXPECT_EQ(column(true, fcol::ID_DIR), Texts{"2"});

    // With no file chosen, no dialog opens and no prompt is shown.
    dialogs.file.reset();  // cancelled: nothing else happens
    prompter.clear();
    w().RzGroup1Items3Click();
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AddFeedTest, BulkEntryAddsEveryAcceptedPairAndSumsUp) {
    open();
    select("News");
    const std::string one = server.url("/feed"), other = server.url("/other");
    w().sPanel2->show();
    w().Memo1->setPlainText(QString::fromStdString("One\n" + one + "\n\nhttp://x\nTwo\n" + other +
                                                   "\nDup\n" + one + "\nleft over"));
    w().sBitBtn4Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(
        prompter.shown(),
        (Texts{"Input Name!!!", "One (" + one + "): Ok\n (http://x): Input Name!!!\nTwo (" + other +
                                    "): Ok\nDup (" + one + "): The file already exists!"}));
    // Only the two accepted pairs are stored, both in the selected News directory. The panel is
    // hidden and the memo emptied.
    EXPECT_EQ(column(true, fcol::TITLE), (Texts{"One", "Two"}));
    EXPECT_EQ(column(true, fcol::ID_DIR), (Texts{"1", "1"}));
    EXPECT_FALSE(w().sPanel2->isVisibleTo(&w()));
    EXPECT_TRUE(w().Memo1->toPlainText().isEmpty());
}

TEST_F(AddFeedTest, BulkEntryWithoutADirectorySelectedDropsThePairs) {
    addFeed(1, "LWN", 2, "http://lwn");
    open();
    select("News/Tech/LWN");
    w().sPanel2->show();
    w().Memo1->setPlainText("A\nhttp://a");
    // A feed is selected, not a directory, so Create Directory is offered. Cancelling it drops the
    // pairs and empties the memo, and only the preset feed remains.
    dialogs.then(cancelDialog());
    w().sBitBtn4Click();
    EXPECT_EQ(prompter.shown(), Texts{"Not found directory!!!"});
    EXPECT_EQ(dialogs.shown, std::vector<QString>{"Create Directory"});
    EXPECT_TRUE(w().Memo1->toPlainText().isEmpty());
    EXPECT_EQ(column(true, fcol::ID).size(), 1u);

    // The Close button keeps the text.
    w().sPanel2->show();
    w().Memo1->setPlainText("kept");
    w().sBitBtn5->click();
    EXPECT_FALSE(w().sPanel2->isVisibleTo(&w()));
    EXPECT_EQ(w().Memo1->toPlainText(), "kept");
}

TEST_F(AddFeedTest, RefreshAllAndOneFeedWithThePanel) {
    addFeed(1, "A", 2, server.url("/feed"));
    addFeed(2, "B", 2, server.url("/other"));
    open();
    w().RzToolButton5Click();
    // Refresh-all sets the "neskolko" target and shows sPanel4. Both stored update times then move
    // off "old".
    EXPECT_EQ(w().RefreshTarget, "neskolko");
    EXPECT_TRUE(w().sPanel4->isVisibleTo(&w()));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w().sLabelFX3->text(), "Refresh complete");
    const auto times = column(true, fcol::UPDATETIME);
    EXPECT_NE(times[0], "old");
    EXPECT_NE(times[1], "old");

    select("News/Tech");  // a directory: nothing
    w().Refreshallfeeds1Click();
    // With a directory selected, the single-feed refresh starts no job.
    EXPECT_FALSE(w().RefreshThread.isSet());
    select("News/Tech/B");
    w().Refreshallfeeds1Click();
    EXPECT_EQ(w().RefreshTarget, "B");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(server.hits("/feed"), 1);
    // Only B is fetched again, so /other has two hits and /feed one.
    EXPECT_EQ(server.hits("/other"), 2);

    w().sSpeedButton4Click();
    EXPECT_FALSE(w().sPanel4->isVisibleTo(&w()));
}

}  // namespace
}  // namespace rindle::editing::test

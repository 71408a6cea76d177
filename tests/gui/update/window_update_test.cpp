// The update check as the main window starts it: the version file of the configured host
// compared with update.dat ("0000" for an executable without version information), the
// notice panel with its link to the product page, and nothing at all without a host.
#include <gtest/gtest.h>

#include <QTest>

#include "look/widgets/web_link.h"
#include "support/gui/main_window_fixture.h"
#include "support/http_server.h"

namespace rindle::app {
namespace {

constexpr const char* kVersionPath = "/products/rindle/update.dat";

class WindowUpdate : public test::MainWindowFixture {
protected:
    WindowUpdate() {
        look::WebLink::setOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
    }
    ~WindowUpdate() override { look::WebLink::setOpener(nullptr); }

    void useHost(const std::string& host) {
        test::writeFile(app / "rindle.conf", "update_host=" + host + "\n");
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }

    test::HttpServer server;
    std::vector<QString> opened;
};

TEST_F(WindowUpdate, ANewerPublishedVersionShowsTheNoticeWithItsLink) {
    const struct {
        const char* published;
        bool notice;
    } cases[] = {{"0001", true},
                 {"9999\nnotes", true},
                 {"0000", false},
                 {"-1", false},
                 {"<html>Not Found</html>", false}};
    useHost(host());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published);
        server.serve(kVersionPath, test::HttpServer::Response::text(c.published, "text/plain"));
        TForm1& w = open();
        EXPECT_EQ(w.sPanel1->isVisibleTo(&w), c.notice);
        EXPECT_EQ(test::readFile(app / "updateinet.dat"), c.published);
        closeWindow();
    }
    EXPECT_EQ(server.hits(kVersionPath), 5);
    EXPECT_TRUE(prompter.shown().empty()) << "no failure of the check says anything";
}

TEST_F(WindowUpdate, TheNoticeLinkOpensTheProductPageAndItsCloseButtonHidesIt) {
    server.serve(kVersionPath, test::HttpServer::Response::text("1105", "text/plain"));
    useHost(host());
    TForm1& w = open();
    ASSERT_TRUE(w.sPanel1->isVisibleTo(&w));
    EXPECT_EQ(w.sLabelFX1->text(), "Program new version");
    EXPECT_EQ(w.sWebLabel1->text(), "download new version");
    w.show();
    QTest::mouseClick(w.sWebLabel1, Qt::RightButton);
    EXPECT_TRUE(opened.empty());
    QTest::mousePress(w.sWebLabel1, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QString>{
                          QString::fromStdString("http://" + host() + "/products/rindle/")});
    QTest::mouseClick(w.sBitBtn3, Qt::LeftButton);
    EXPECT_FALSE(w.sPanel1->isVisibleTo(&w));
}

// A check that outlasts the closing wait is given up, but the window it works for has to
// stay while it runs: the program then ends without destroying its windows.
TEST_F(WindowUpdate, ACheckStillRunningAfterClosingKeepsTheWindowUntilItEnds) {
    auto stalling = std::make_unique<test::HttpServer>();
    stalling->serve(kVersionPath, test::HttpServer::Response::stall());
    useHost("127.0.0.1:" + std::to_string(stalling->port()));
    window = std::make_unique<TForm1>(app.path(), "/bin/ls");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TreeThread.isSet(); }, 20000));
    ASSERT_TRUE(window->UpdateThread.isSet());

    window->FormClose();
    EXPECT_FALSE(window->UpdateThread.isSet()) << "given up after the closing wait";
    EXPECT_FALSE(window->EndWorkers()) << "the check still runs";

    stalling.reset();  // the host goes away: the check ends
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->EndWorkers(); }, 20000));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(WindowUpdate, WithoutAHostNothingIsFetchedOrShown) {
    TForm1& w = open();
    EXPECT_FALSE(w.UpdateThread.isSet());
    EXPECT_FALSE(w.sPanel1->isVisibleTo(&w));
    EXPECT_FALSE(std::filesystem::exists(app / "updateinet.dat"));
    w.show();
    QTest::mousePress(w.sWebLabel1, Qt::LeftButton);
    EXPECT_TRUE(opened.empty()) << "no host, no page";
}

}  // namespace
}  // namespace rindle::app

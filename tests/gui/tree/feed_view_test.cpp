/*
 * Runs FeedView against a temporary Feeds directory that holds a copy of the program's own
 * feeds.xsl. A stored XML file is requested with navigateToFile, turned into a page by the
 * stylesheet its processing instruction names, and shown under a rindle URL relative to that
 * directory. Each finished load raises pageLoaded, whose third argument is the page title. The
 * tests check that scripts in a transformed page do not run, that links to sibling files load,
 * that large pages come through, and that missing, outside and unstyled files each give a page of
 * the view's own.
 */
#include "tree/widgets/feed_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace rindle::tree {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

// The stylesheet shipped with the program, found from the test data directory; the fixture copies
// it into Feeds so that pages can refer to it by its bare name.
const fs::path kStylesheet =
    fs::path(RINDLE_TEST_DATA_DIR) / ".." / ".." / "data" / "Feeds" / "feeds.xsl";

class FeedViewTest : public ::testing::Test {
protected:
    // The view is created over the Feeds directory before any test file exists, and it is shown so
    // the engine has a surface to render on and to take clicks.
    FeedViewTest() {
        fs::create_directories(feeds());
        fs::copy_file(kStylesheet, feeds() / "feeds.xsl");
        view = std::make_unique<FeedView>(nullptr, feeds());
        view->resize(800, 600);
        view->show();
    }
    fs::path feeds() const { return dir.path() / "Feeds"; }

    // Waits for the next finished load; its title.
    QString waitForPage() {
        QSignalSpy loaded(view.get(), &FeedView::pageLoaded);
        // After 20 seconds without a load, the sentinel text takes the place of the title, so a
        // failing test shows a readable mismatch instead of hanging.
        if (!loaded.wait(20000)) return "(no page)";
        return loaded.last().at(2).toString();
    }
    QString show(const fs::path& file) {
        // The spy is made before navigating, since a load that finished before it existed would be
        // missed.
        QSignalSpy loaded(view.get(), &FeedView::pageLoaded);
        view->navigateToFile(file);
        if (!loaded.wait(20000)) return "(no page)";
        return loaded.last().at(2).toString();
    }

    test::TempDir dir;
    std::unique_ptr<FeedView> view;
};

TEST_F(FeedViewTest, ShowsAStoredCopyThroughItsStylesheetWithoutRunningScript) {
    // The link fills the whole viewport height, so the click at (100, 100) below lands on it
    // whatever the layout.
    writeFile(feeds() / "page.xsl", R"(<xsl:stylesheet version="1.0"
 xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:output method="html"/>
<xsl:template match="/"><html><head><title><xsl:value-of select="rss/channel/title"/></title>
<script>document.title = 'script ran';</script></head>
<body><a href="second.html" style="display:block;height:100vh">next</a></body></html>
</xsl:template></xsl:stylesheet>)");
    writeFile(feeds() / "1.xml",
              "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"page.xsl\"?>\n"
              "<rss version=\"2.0\"><channel><title>Transformed here</title></channel></rss>");
    writeFile(feeds() / "second.html",
              "<html><head><title>Second page</title></head><body>ok</body></html>");
    EXPECT_EQ(show(feeds() / "1.xml").toStdString(), "Transformed here");
    // The URL names the file by its path inside Feeds, not by its place on disk.
    EXPECT_EQ(view->currentUrl(), QUrl("rindle:/1.xml"));
    QTest::qWait(200);  // a script, had it run, would have changed the title by now
    EXPECT_EQ(view->title().toStdString(), "Transformed here");

    // A link followed in the pane: a sibling file served as it is.
    QSignalSpy loaded(view.get(), &FeedView::pageLoaded);
    ASSERT_NE(view->engineView(), nullptr);
    QWidget* surface = view->engineView()->focusProxy();  // the render surface
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(loaded.last().at(2).toString().toStdString(), "Second page");
    // The followed link resolves against the rindle URL, so the sibling page is served through the
    // same scheme.
    EXPECT_EQ(view->currentUrl(), QUrl("rindle:/second.html"));
}

TEST_F(FeedViewTest, OurFeedsStylesheetMakesThePage) {
    // An Atom document instead of RSS, with escaped HTML in its content, checks that the shipped
    // stylesheet reads the title of this kind too.
    writeFile(feeds() / "7.xml",
              "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"feeds.xsl\"?>\n"
              "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atom in the pane</title>"
              "<entry><title>E</title><content type=\"html\">&lt;p&gt;x&lt;/p&gt;</content>"
              "</entry></feed>");
    EXPECT_EQ(show(feeds() / "7.xml").toStdString(), "Atom in the pane");
}

TEST_F(FeedViewTest, PagesLargerThanTwoMegabytesAreShown) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"feeds.xsl\"?>\n"
        "<rss version=\"2.0\"><channel><title>Большая лента</title>";
    const std::string words = "Съешь же ещё этих мягких французских булок, да выпей чаю. ";
    // Items are added until the document reaches 3 MiB; the Cyrillic text also checks that UTF-8
    // survives the transformation.
    for (int i = 0; xml.size() < (3u << 20); ++i)
        xml += "<item><title>Новость " + std::to_string(i) + "</title><description>" + words +
               words + words + words + "</description></item>";
    xml += "</channel></rss>";
    writeFile(feeds() / "2.xml", xml);
    EXPECT_EQ(show(feeds() / "2.xml").toStdString(), "Большая лента");
}

TEST_F(FeedViewTest, MissingOrOutsideFilesGiveAPageOfOurs) {
    EXPECT_EQ(show(feeds() / "404.xml").toStdString(), "This feed has no stored copy");
    EXPECT_EQ(view->currentUrl(), QUrl("rindle:/404.xml"));

    // A file one level above Feeds is refused whether it is asked for by path or through a
    // percent-encoded .. segment in a rindle URL.
    writeFile(dir.path() / "secret.html", "<title>Secret</title>");
    EXPECT_EQ(show(dir.path() / "secret.html").toStdString(), "Not available");
    view->load(QUrl("rindle:/%2E%2E/secret.html"));
    EXPECT_EQ(waitForPage().toStdString(), "Not available");

    // Without an xml-stylesheet instruction the file cannot be transformed, and it gets a page
    // distinct from the missing-file one.
    writeFile(feeds() / "3.xml", "<rss><channel><title>No stylesheet</title></channel></rss>");
    EXPECT_EQ(show(feeds() / "3.xml").toStdString(), "This feed cannot be shown");
}

}  // namespace
}  // namespace rindle::tree

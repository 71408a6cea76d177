/*
 * Tests runRefreshJob end to end against a local HTTP server. The tests cover which records a
 * target selects, the commands sent to the sink, what lands in each stored copy and record, and
 * how failures, conditional requests and concurrency behave. progressOf and framed build the
 * expected command stream: a start command, then three commands for every table record in table
 * order whether it is selected or not, then close. Each test sets up feeds and server routes,
 * calls refresh(), then checks the summary, the server's hit and request logs, the fields and the
 * copy files.
 */
#include "feeds/refresh_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "feeds/stored_copy.h"
#include "refresh_fixture.h"

namespace rindle::test {
namespace {

using app::UiCommand;
using store::feed_col::DESC;
using store::feed_col::LANGUAGE;
using store::feed_col::LBDATE;
using store::feed_col::TITLE;
using store::feed_col::UPDATETIME;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

using RefreshJob = RefreshFixture;

std::vector<UiCommand> progressOf(int index, int count, const std::string& link,
                                  const std::string& percent) {
    // The position shown is one-based, so index 0 of 3 reads "1 from 3". The caller passes the
    // percent already worked out.
    return {UiCommand::make("Progress1", std::to_string(index + 1) + " from " +
                                             std::to_string(count) + "\nplease wait..."),
            UiCommand::make("Progress3", "Refreshing: " + link),
            UiCommand::make("Progress2", percent)};
}

std::vector<UiCommand> framed(std::vector<std::vector<UiCommand>> perRecord) {
    // Every run opens with start_refresh and ends with close, even when the table is empty.
    std::vector<UiCommand> all{UiCommand::byArgument("start_refresh")};
    for (auto& record : perRecord) all.insert(all.end(), record.begin(), record.end());
    all.push_back(UiCommand::make("close"));
    return all;
}

TEST_F(RefreshJob, ThreeFeedsReportEveryPositionAndRefreshOnlyUpdateTime) {
    std::vector<std::string> links;
    for (int id = 1; id <= 3; ++id) {
        const std::string path = "/feed" + std::to_string(id);
        server.serve(path, HttpServer::Response::text(rssFeed("F" + std::to_string(id))));
        links.push_back(server.url(path));
        addFeed(id, "Feed " + std::to_string(id), links.back());
    }
    server.setLatency(30ms);

    const feeds::RefreshSummary summary = refresh();

    EXPECT_EQ(sink.commands(),
              framed({progressOf(0, 3, links[0], "0"), progressOf(1, 3, links[1], "33"),
                      progressOf(2, 3, links[2], "66")}));
    EXPECT_EQ(summary.selected, 3);
    EXPECT_EQ(summary.refreshed, 3);
    EXPECT_EQ(summary.failed, 0);
    for (int id = 1; id <= 3; ++id) {
        // Only UPDATETIME changes. LBDATE, title, description and language keep what addFeed
        // wrote.
        EXPECT_EQ(field(id, UPDATETIME), timeText());
        EXPECT_EQ(field(id, LBDATE), kAddTime);
        EXPECT_EQ(field(id, TITLE), "Feed " + std::to_string(id));
        EXPECT_EQ(field(id, DESC), "desc Feed " + std::to_string(id));
        EXPECT_EQ(field(id, LANGUAGE), "ru");
        const std::string copy = readFile(copyPath(id));
        // The copy is not saved as downloaded. It begins with a windows-1251 declaration, a CRLF
        // and then the stylesheet instruction.
        EXPECT_THAT(copy, StartsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" +
                                     std::string(feeds::kStylesheetInstruction)));
        EXPECT_THAT(copy, HasSubstr("<title>F" + std::to_string(id) + "</title>"));
    }
    EXPECT_TRUE(labels.empty());  // the properties label belongs to single-title refreshes
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefreshJob, EmptyTableSendsStartAndCloseOnly) {
    const feeds::RefreshSummary summary = refresh();
    EXPECT_EQ(sink.commands(), framed({}));
    EXPECT_EQ(summary.selected, 0);
}

TEST_F(RefreshJob, TitleSharedByTwoFeedsRefreshesBoth) {
    server.serve("/a", HttpServer::Response::text(rssFeed("A")));
    server.serve("/b", HttpServer::Response::text(rssFeed("B")));
    server.serve("/c", HttpServer::Response::text(rssFeed("C")));
    addFeed(1, "News", server.url("/a"));
    addFeed(2, "Other", server.url("/b"));
    addFeed(3, "News", server.url("/c"));

    // Title matching selects both News records, and the Other record is neither fetched nor
    // touched.
    const feeds::RefreshSummary summary = refresh("News");

    EXPECT_EQ(summary.selected, 2);
    EXPECT_EQ(summary.refreshed, 2);
    EXPECT_EQ(server.hits("/a"), 1);
    EXPECT_EQ(server.hits("/b"), 0);
    EXPECT_EQ(server.hits("/c"), 1);
    EXPECT_EQ(field(1, UPDATETIME), timeText());
    EXPECT_EQ(field(2, UPDATETIME), kOldTime);
    EXPECT_EQ(readFile(copyPath(2)), oldCopy(2));
    EXPECT_EQ(field(3, UPDATETIME), timeText());
    // A title-targeted run sends one Update label for each feed it refreshes.
    EXPECT_THAT(labels, ElementsAre("Update: " + timeText(), "Update: " + timeText()));
    // Two frame commands plus three for each of the three records: 11 in all.
    EXPECT_EQ(sink.commands().size(), 2u + 3 * 3);  // every position is still reported
}

TEST_F(RefreshJob, UnknownTitleWalksTheTableAndDownloadsNothing) {
    server.serve("/a", HttpServer::Response::text(rssFeed("A")));
    addFeed(1, "News", server.url("/a"));
    addFeed(2, "Other", server.url("/a"));

    const feeds::RefreshSummary summary = refresh("Nobody");

    // With two records the percents are 0 and 50, even though nothing is downloaded.
    EXPECT_EQ(sink.commands(), framed({progressOf(0, 2, server.url("/a"), "0"),
                                       progressOf(1, 2, server.url("/a"), "50")}));
    EXPECT_EQ(summary.selected, 0);
    EXPECT_EQ(server.hits("/a"), 0);
    EXPECT_EQ(field(1, UPDATETIME), kOldTime);
    EXPECT_TRUE(labels.empty());
}

// Every way a download or its document can go wrong: the feed is passed over silently, its
// earlier copy and UPDATETIME stay, and the feeds around it are still refreshed.
TEST_F(RefreshJob, BadFeedsKeepTheirCopyAndTimeWhileOthersRefresh) {
    std::string closedPort;
    {
        // This server is destroyed at the end of the block, so its URL is left pointing at a port
        // with nothing listening.
        HttpServer gone;
        closedPort = gone.url("/feed");
    }
    HttpServer::Response stalled = HttpServer::Response::text(rssFeed("S"));
    stalled.stallAfter = 0;
    HttpServer::Response hugeChunked = HttpServer::Response::text(std::string(300000, ' '));
    hugeChunked.chunked = true;
    // The 300000-byte chunked body is larger than this 200000-byte cap, which is set before
    // refresh() reads it.
    maxBodyBytes = 200000;
    // Ten nested entity levels, each repeating the one before ten times. Starting from a's ten
    // characters, j would expand to ten to the tenth characters, about ten billion.
    const std::string bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
        "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g "
        "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i "
        "\"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
        "<!ENTITY j \"&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;\">]><rss><channel><title>&j;</title>"
        "</channel></rss>";
    // One failure each: broken XML, HTML, an empty body, a 404, a 500 carrying a valid feed, a
    // redirect to itself, a stall, an oversized body and entity expansion.
    const std::vector<std::pair<std::string, HttpServer::Response>> bad{
        {"/malformed", HttpServer::Response::text("<rss><channel><title>x</channel>")},
        {"/html", HttpServer::Response::text("<html><body><p>Oops<br></body></html>", "text/html")},
        {"/empty", HttpServer::Response::text("")},
        {"/missing", HttpServer::Response::withStatus(404, "<html>not here</html>")},
        {"/error", HttpServer::Response::withStatus(500, rssFeed("error page"))},
        {"/loop", HttpServer::Response::redirect("/loop")},
        {"/stall", stalled},
        {"/huge", hugeChunked},
        {"/bomb", HttpServer::Response::text(bomb)},
    };
    server.serve("/good", HttpServer::Response::text(rssFeed("G")));
    int id = 0;
    // Good feeds at both ends show the run carries on past every failure. IDs run from 1 to 13.
    addFeed(++id, "good", server.url("/good"));
    for (const auto& [path, response] : bad) {
        server.serve(path, response);
        addFeed(++id, path, server.url(path));
    }
    addFeed(++id, "dead", closedPort);
    // A local path that does not exist.
    addFeed(++id, "gone file", (dir.path() / "no-such-feed.xml").string());
    addFeed(++id, "good again", server.url("/good"));

    const auto start = std::chrono::steady_clock::now();
    const feeds::RefreshSummary summary = refresh();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);  // the stalls overlapped

    EXPECT_EQ(summary.selected, id);
    EXPECT_EQ(summary.refreshed, 2);
    // With id at 13: 13 selected, 2 refreshed and 11 failed.
    EXPECT_EQ(summary.failed, id - 2);
    for (int i = 2; i < id; ++i) {
        SCOPED_TRACE(field(i, TITLE));
        EXPECT_EQ(field(i, UPDATETIME), kOldTime);
        EXPECT_EQ(readFile(copyPath(i)), oldCopy(i));
    }
    EXPECT_EQ(field(1, UPDATETIME), timeText());
    EXPECT_EQ(field(id, UPDATETIME), timeText());
    // 2 + 3 × 13 = 41 commands, because failed records still report their position.
    EXPECT_EQ(sink.commands().size(), 2u + 3 * static_cast<std::size_t>(id));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefreshJob, StoredCopyNameOutsideFeedsIsRefused) {
    server.serve("/a", HttpServer::Response::text(rssFeed("A")));
    // The stored name climbs out of Feeds. The refusal counts as a failure, leaves UPDATETIME
    // alone and writes no file above the application directory or beside it.
    addFeed(1, "escape", server.url("/a"), "\\..\\outside.xml");
    addFeed(2, "fine", server.url("/a"));

    const feeds::RefreshSummary summary = refresh();

    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside.xml"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "outside.xml"));
    EXPECT_EQ(field(1, UPDATETIME), kOldTime);
    EXPECT_EQ(field(2, UPDATETIME), timeText());
    EXPECT_EQ(summary.failed, 1);
}

TEST_F(RefreshJob, LocalFileFeedIsReloadedFromItsPath) {
    const auto path = dir.path() / "imported.xml";
    writeFile(path, rssFeed("Local one"));
    // The link is a file path, not a URL.
    addFeed(1, "local", path.string());

    const feeds::RefreshSummary summary = refresh();

    EXPECT_EQ(summary.refreshed, 1);
    EXPECT_THAT(readFile(copyPath(1)), HasSubstr("Local one"));
    EXPECT_EQ(field(1, UPDATETIME), timeText());
    // No .validators file is written next to the copy of a file-based feed.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Feeds" / "1.validators"));
}

TEST_F(RefreshJob, NotModifiedKeepsTheCopyAndUpdatesTheTime) {
    const std::string etag = "\"rev-1\"";
    const std::string date = "Tue, 01 Oct 2024 10:00:00 GMT";
    // One route validates by ETag only and the other by Last-Modified only.
    server.serveConditional("/etag", rssFeed("E"), etag, "");
    server.serveConditional("/date", rssFeed("D"), "", date);
    addFeed(1, "by etag", server.url("/etag"));
    addFeed(2, "by date", server.url("/date"));

    ASSERT_EQ(refresh().refreshed, 2);
    const std::string firstE = readFile(copyPath(1));
    const std::string firstD = readFile(copyPath(2));
    EXPECT_THAT(firstE, HasSubstr("<title>E</title>"));
    // The first pass has no validators to send.
    EXPECT_TRUE(server.requests("/etag").back().header("If-None-Match").empty());

    // Moving the clock makes the second pass's UPDATETIME differ from the first.
    now += 1h;
    const feeds::RefreshSummary second = refresh();

    EXPECT_EQ(second.refreshed, 2);
    // A 304 counts as refreshed and as not modified. The copy is kept, yet UPDATETIME still moves.
    EXPECT_EQ(second.notModified, 2);
    EXPECT_EQ(server.requests("/etag").back().header("If-None-Match"), etag);
    EXPECT_EQ(server.requests("/date").back().header("If-Modified-Since"), date);
    EXPECT_EQ(readFile(copyPath(1)), firstE);
    EXPECT_EQ(readFile(copyPath(2)), firstD);
    EXPECT_EQ(field(1, UPDATETIME), timeText());
    EXPECT_EQ(field(2, UPDATETIME), timeText());
}

TEST_F(RefreshJob, ConditionalRequestOnlyWhenTheCopyIsThereForThatAddress) {
    const std::string etag = "\"rev-1\"";
    server.serveConditional("/feed", rssFeed("E"), etag, "");
    server.serveConditional("/moved", rssFeed("M"), etag, "");
    addFeed(1, "feed", server.url("/feed"));
    ASSERT_EQ(refresh().refreshed, 1);

    // The stored copy is gone: a 304 would leave the feed without one.
    std::filesystem::remove(copyPath(1));
    // With the copy gone, no If-None-Match is sent and the whole feed is downloaded again.
    EXPECT_EQ(refresh().notModified, 0);
    EXPECT_TRUE(server.requests("/feed").back().header("If-None-Match").empty());
    EXPECT_THAT(readFile(copyPath(1)), HasSubstr("<title>E</title>"));

    // The address changed (properties): the old address's validators say nothing about it.
    {
        dbf::Cursor cursor(catalogue->feeds());
        ASSERT_TRUE(cursor.locate(1));
        cursor.edit();
        cursor.set("LINK", server.url("/moved"));
        cursor.post();
    }
    // Validators belong to the address they came from, so a changed LINK starts without them.
    EXPECT_EQ(refresh().notModified, 0);
    EXPECT_TRUE(server.requests("/moved").back().header("If-None-Match").empty());
    EXPECT_THAT(readFile(copyPath(1)), HasSubstr("<title>M</title>"));
}

TEST_F(RefreshJob, ChangedFeedIsDownloadedWholeAfterItsValidatorsWereStored) {
    std::string body = rssFeed("v1");
    std::string etag = "\"1\"";
    // The route answers 304 only to the current ETag, so a stale ETag gets the full new body.
    server.route("/feed", [&](const HttpServer::Request& request) {
        if (request.header("If-None-Match") == etag) return HttpServer::Response::withStatus(304);
        return HttpServer::Response::text(body).header("ETag", etag);
    });
    addFeed(1, "feed", server.url("/feed"));
    ASSERT_EQ(refresh().refreshed, 1);

    body = rssFeed("v2");
    etag = "\"2\"";
    const feeds::RefreshSummary summary = refresh();

    EXPECT_EQ(summary.notModified, 0);
    EXPECT_EQ(server.requests("/feed").back().header("If-None-Match"), "\"1\"");
    EXPECT_THAT(readFile(copyPath(1)), HasSubstr("<title>v2</title>"));
    // The third pass gets a 304 because the ETag "2" from the second response was stored.
    EXPECT_EQ(refresh().notModified, 1);  // and the new validators were kept
}

TEST_F(RefreshJob, DownloadsRunSideBySideButResultsStayInTableOrder) {
    constexpr int kFeeds = 10;
    std::vector<std::string> links;
    for (int id = 1; id <= kFeeds; ++id) {
        const std::string path = "/f" + std::to_string(id);
        server.serve(path, HttpServer::Response::text(rssFeed(path)));
        links.push_back(server.url(path));
        addFeed(id, path, links.back());
    }
    // The first feed answers last.
    server.route("/f1", [](const HttpServer::Request&) {
        std::this_thread::sleep_for(300ms);
        return HttpServer::Response::text(rssFeed("/f1"));
    });
    server.setLatency(50ms);
    // With four connections, the server should see between 2 and 4 requests at once.
    maxConnections = 4;

    const feeds::RefreshSummary summary = refresh();

    EXPECT_EQ(summary.refreshed, kFeeds);
    EXPECT_GE(server.maxConcurrent(), 2);
    EXPECT_LE(server.maxConcurrent(), 4);
    std::vector<std::vector<UiCommand>> expected;
    for (int i = 0; i < kFeeds; ++i)
        expected.push_back(progressOf(i, kFeeds, links[static_cast<std::size_t>(i)],
                                      std::to_string(i * 100 / kFeeds)));
    EXPECT_EQ(sink.commands(), framed(expected));
}

TEST_F(RefreshJob, TwoPassesNeverOverlap) {
    for (int id = 1; id <= 4; ++id) {
        const std::string path = "/f" + std::to_string(id);
        server.serve(path, HttpServer::Response::text(rssFeed(path)));
        addFeed(id, path, server.url(path));
    }
    server.setLatency(100ms);
    maxConnections = 4;

    RecordingSink otherSink;
    // A second pass on another thread, with its own sink but the same catalogue and prompter.
    std::thread other([&] {
        feeds::RefreshEnvironment env(*catalogue, otherSink, prompter);
        env.maxConnections = 4;
        feeds::runRefreshJob("neskolko", env);
    });
    const feeds::RefreshSummary summary = refresh();
    other.join();

    EXPECT_EQ(summary.refreshed, 4);
    // The other pass also reports all four positions: 2 + 4 × 3 = 14.
    EXPECT_EQ(otherSink.commands().size(), 2u + 4 * 3);
    EXPECT_LE(server.maxConcurrent(), 4);  // eight at once if the passes had overlapped
    EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace rindle::test

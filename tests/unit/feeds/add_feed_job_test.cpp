/*
 * Runs the add-feed job against a real catalogue in a temporary directory. Sources are local files
 * or a loopback HTTP server, with a scripted prompter and a fixed clock. The job downloads the
 * address and refuses one already subscribed. Otherwise it writes a stored copy under Feeds, then
 * appends a record with the next ID. It reports Ok, Exists or NotLoaded, passing only Ok and
 * Exists to the settle callback. The tests reopen the catalogue to read what reached disk.
 */
#include "feeds/add_feed_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "feeds/stored_copy.h"
#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "support/http_server.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::feeds {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using store::feed_col::CHECKED, store::feed_col::DESC, store::feed_col::FILENAME,
    store::feed_col::ID, store::feed_col::ID_DIR, store::feed_col::LANGUAGE,
    store::feed_col::LBDATE, store::feed_col::LINK, store::feed_col::TITLE,
    store::feed_col::UPDATETIME;

// A UTF-8 feed with a Cyrillic item title, so the stored copy's conversion to windows-1251 can be
// checked.
const std::string kFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
    "<title>Feed Title</title><description>Feed description</description>"
    "<language>ru</language><item><title>Новость</title></item></channel></rss>";

struct FeedRow {
    std::vector<std::string> text;  // every column's display text, by position
};

// A real application directory with empty catalogue tables and feed sources as local files.
class AddFeedJobTest : public ::testing::Test {
protected:
    AddFeedJobTest() {
        store::Catalogue::createEmpty(app.path());
        catalogue.open();
    }

    std::string source(const std::string& name, const std::string& body) {
        fs::create_directories(app / "sources");
        test::writeFile(app / "sources" / name, body);
        return (app / "sources" / name).string();
    }
    void addDirectory(int id, const std::string& title, int count, int parent = 0, int top = 0) {
        rindle::test::appendDirectory(catalogue.directories(), {id, title, count, parent, top});
    }
    void addFeedRecord(int id, const std::string& link) {
        // Writes only ID, title and link, which is enough for the ID sequence and for the check on
        // subscribed addresses.
        dbf::Cursor c(catalogue.feeds());
        c.append();
        c.set("ID", id);
        c.set("TITLE", "old " + std::to_string(id));
        c.set("LINK", link);
        c.post();
    }
    AddFeedRequest byName(std::string name, std::string address) {
        AddFeedRequest r;
        r.name = std::move(name);
        r.address = std::move(address);
        // Requests default to the directory ID text "1", so tests that are not about directories
        // need no lookup.
        r.directoryBy = AddFeedRequest::DirectoryBy::Id;
        r.directoryId = "1";
        return r;
    }
    AddFeedResult run(AddFeedRequest request) {
        // The clock always returns the fixed now, and the callback records each outcome the job
        // settles with.
        AddFeedEnvironment env{catalogue, prompter, [this] { return now; },
                               [this](const AddFeedResult& r) { settled.push_back(r.outcome); }};
        return runAddFeedJob(std::move(request), env);
    }
    // The feed table as a fresh reader sees it: closed and opened again.
    std::vector<FeedRow> feedRows() {
        // Closing and reopening drops what the open tables hold, so the rows show what was written
        // to disk.
        catalogue.close();
        catalogue.open();
        std::vector<FeedRow> rows;
        dbf::Cursor c(catalogue.feeds());
        for (bool more = c.first(); more; more = c.next()) {
            FeedRow row;
            // Columns are read by position up to LINK, so any column after it is not captured.
            for (int i = 0; i <= LINK; ++i) row.text.push_back(c.text(i));
            rows.push_back(row);
        }
        return rows;
    }

    test::TempDir app;
    store::Catalogue catalogue{app.path()};
    test::ScriptedPrompter prompter;
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::from_time_t(1796119503);  // 2026-12-01 10:05:03 UTC
    std::vector<AddFeedOutcome> settled;
};

TEST_F(AddFeedJobTest, AddsTheFirstFeedWithIdOneAndEveryField) {
    addDirectory(3, "News", 1);
    const std::string address = source("a.xml", kFeed);
    AddFeedRequest request = byName("My name", address);
    request.directoryBy = AddFeedRequest::DirectoryBy::Title;
    request.directoryTitle = "News";

    AddFeedResult result = run(request);
    // The typed name is stored because useTitle is left unset, and directory 3 is found by its
    // top-level title News.
    ASSERT_EQ(result.outcome, AddFeedOutcome::Ok) << result.reason;
    EXPECT_EQ(outcomeText(result.outcome), "Ok");
    EXPECT_EQ(result.id, 1);
    EXPECT_EQ(settled, std::vector{AddFeedOutcome::Ok});

    const auto rows = feedRows();
    ASSERT_EQ(rows.size(), 1u);
    const auto& f = rows[0].text;
    const std::string when = platform::dateTimeText(now);
    EXPECT_EQ(f[ID], "1");
    EXPECT_EQ(f[TITLE], "My name");
    EXPECT_EQ(f[DESC], "Feed description");
    // Both the last-build date and the update time are the clock's now, in the catalogue's
    // date-time text.
    EXPECT_EQ(f[LBDATE], when);
    EXPECT_EQ(f[FILENAME], "\\Feeds\\1.xml");
    EXPECT_EQ(f[LANGUAGE], "ru");
    EXPECT_EQ(f[UPDATETIME], when);
    EXPECT_EQ(f[CHECKED], "True");
    EXPECT_EQ(f[ID_DIR], "3");
    EXPECT_EQ(f[LINK], address);

    const std::string stored = test::readFile(app / "Feeds" / "1.xml");
    // The stored copy starts with a windows-1251 declaration, a CRLF and the stylesheet
    // instruction, ahead of the feed's own root element.
    EXPECT_EQ(stored.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" +
                               std::string(kStylesheetInstruction) + "<rss",
                           0),
              0u);
    EXPECT_NE(stored.find("\xCD\xEE\xE2\xEE\xF1\xF2\xFC"), std::string::npos);  // Новость
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AddFeedJobTest, NewIdFollowsTheLastRecordInTableOrder) {
    addFeedRecord(1, "l1");
    addFeedRecord(2, "l2");
    addFeedRecord(5, "l5");
    AddFeedResult result = run(byName("n", source("a.xml", kFeed)));
    ASSERT_EQ(result.outcome, AddFeedOutcome::Ok) << result.reason;
    // IDs 1, 2 and 5 already exist, so the new ID is the last record's plus one, 6, which also
    // names the copy.
    EXPECT_EQ(result.id, 6);
    EXPECT_TRUE(fs::exists(app / "Feeds" / "6.xml"));
    EXPECT_EQ(feedRows().back().text[FILENAME], "\\Feeds\\6.xml");
}

TEST_F(AddFeedJobTest, AnAddressAlreadySubscribedExactlyIsRefusedAfterItsDownload) {
    const std::string address = source("a.xml", kFeed);
    addFeedRecord(1, address);
    addFeedRecord(2, (app / "sources" / "gone.xml").string());

    // The address matches record 1 exactly, so the job refuses after downloading, and the settle
    // callback still receives Exists.
    AddFeedResult exists = run(byName("n", address));
    EXPECT_EQ(exists.outcome, AddFeedOutcome::Exists);
    EXPECT_EQ(outcomeText(exists.outcome), "exists");
    EXPECT_EQ(settled, std::vector{AddFeedOutcome::Exists});
    EXPECT_EQ(feedRows().size(), 2u);
    // Neither a record nor a copy with the next ID, 3, is written.
    EXPECT_FALSE(fs::exists(app / "Feeds" / "3.xml"));

    // A subscribed address whose download fails reads "Not loaded", not "exists".
    EXPECT_EQ(run(byName("n", (app / "sources" / "gone.xml").string())).outcome,
              AddFeedOutcome::NotLoaded);

    // Another letter case is another address (a trailing slash: see the HTTP test).
    const std::string upper = source("A.xml", kFeed);
    // Addresses compare as exact strings, so one that differs only in letter case is accepted as
    // new.
    EXPECT_EQ(run(byName("n", upper)).outcome, AddFeedOutcome::Ok);
    EXPECT_EQ(feedRows().size(), 3u);
}

TEST_F(AddFeedJobTest, TitleAndDescriptionFollowTheUseTitleChoice) {
    struct Case {
        const char* label;
        bool useTitle;
        std::string feed;
        const char* title;
        const char* description;
    };
    // A feed with no description takes its title as the description. With useTitle, the feed's
    // title replaces the typed name. A feed with no title leaves both fields empty, and so does a
    // well-formed page that is not a feed.
    const std::vector<Case> cases = {
        {"typed name, feed without description", false,
         "<rss><channel><title>T</title></channel></rss>", "typed", "T"},
        {"feed's title", true,
         "<rss><channel><title>T</title><description>D</description></channel></rss>", "T", "D"},
        {"feed's title, feed without title or description", true,
         "<rss><channel><link>x</link></channel></rss>", "", ""},
        {"well-formed non-feed", true, "<html><head><title>Oops</title></head></html>", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        AddFeedRequest r = byName("typed", source(std::to_string(++n) + ".xml", c.feed));
        r.useTitle = c.useTitle;
        AddFeedResult result = run(r);
        ASSERT_EQ(result.outcome, AddFeedOutcome::Ok) << c.label << ": " << result.reason;
        const auto row = feedRows().back().text;
        EXPECT_EQ(row[TITLE], c.title) << c.label;
        EXPECT_EQ(row[DESC], c.description) << c.label;
    }
}

TEST_F(AddFeedJobTest, DirectoryIsFoundByTopLevelTitleOrTakenFromTheIdText) {
    addDirectory(1, "News", 1);
    addDirectory(2, "Tech", 2, 1, 1);
    addDirectory(4, "News", 1);
    struct Case {
        AddFeedRequest::DirectoryBy by;
        const char* text;
        const char* expected;
    };
    // A title lookup matches only top-level records, case-sensitively, and the later of two
    // matches wins; no match stores 1000. An ID text is stored as given.
    const std::vector<Case> cases = {
        {AddFeedRequest::DirectoryBy::Title, "News", "4"},     // the later record wins
        {AddFeedRequest::DirectoryBy::Title, "Tech", "1000"},  // not top-level
        {AddFeedRequest::DirectoryBy::Title, "", "1000"},
        {AddFeedRequest::DirectoryBy::Title, "news", "1000"},
        {AddFeedRequest::DirectoryBy::Id, "0", "0"},
        {AddFeedRequest::DirectoryBy::Id, "2", "2"},
    };
    int n = 0;
    for (const auto& c : cases) {
        AddFeedRequest r = byName("n", source(std::to_string(++n) + ".xml", kFeed));
        // Fills whichever field the chosen lookup reads.
        r.directoryBy = c.by;
        (c.by == AddFeedRequest::DirectoryBy::Title ? r.directoryTitle : r.directoryId) = c.text;
        ASSERT_EQ(run(r).outcome, AddFeedOutcome::Ok) << c.text;
        EXPECT_EQ(feedRows().back().text[ID_DIR], c.expected) << c.text;
    }
}

// Each of the entities b to k refers ten times to the one before it, and a is ten characters, so
// &k; would expand to 10^11 characters.
std::string billionLaughs() {
    std::string s = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'k'; ++e) {
        s += "<!ENTITY ";
        s += e;
        s += " \"";
        for (int i = 0; i < 10; ++i) s += std::string("&") + static_cast<char>(e - 1) + ";";
        s += "\">";
    }
    return s + "]><rss><channel><title>&k;</title></channel></rss>";
}

TEST_F(AddFeedJobTest, BadDocumentsAreNotLoadedAndWriteNothing) {
    // Each body must be refused before anything is written, with a non-empty reason.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not well-formed", "<rss><channel><title>x</channel></rss>"},
        {"HTML error page",
         "<html><head><title>500 Internal Server Error</title></head><body><p>Sorry&nbsp;"
         "<br></body></html>"},
        {"empty body", ""},
        {"entity bomb", billionLaughs()},
        {"unknown declared encoding",
         "<?xml version=\"1.0\" encoding=\"x-unknown-8\"?><rss><channel/></rss>"},
        {"bytes that are not text", std::string("\x00\x01\x02\xff", 4)},
    };
    int n = 0;
    for (const auto& [label, body] : cases) {
        AddFeedRequest r = byName("n", source(std::to_string(++n) + ".xml", body));
        r.useTitle = true;
        AddFeedResult result = run(r);
        EXPECT_EQ(result.outcome, AddFeedOutcome::NotLoaded) << label;
        EXPECT_EQ(outcomeText(result.outcome), "Not loaded");
        EXPECT_FALSE(result.reason.empty()) << label;
    }
    EXPECT_EQ(run(byName("n", (app / "no-such-file.xml").string())).outcome,
              AddFeedOutcome::NotLoaded);
    // A failed download writes no record and no copy, does not call the settle callback and shows
    // no prompt.
    EXPECT_TRUE(feedRows().empty());
    EXPECT_TRUE(settled.empty());
    EXPECT_FALSE(fs::exists(app / "Feeds" / "1.xml"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AddFeedJobTest, EntitiesNeitherLeakFilesNorBlowUpTheStoredCopy) {
    test::writeFile(app / "secret.txt", "TOP-SECRET");
    // An external entity naming a local file; the stored title "t" shows that the reference
    // expands to nothing.
    const std::string xxe = "<!DOCTYPE rss [<!ENTITY x SYSTEM \"file://" +
                            (app / "secret.txt").string() +
                            "\">]><rss><channel><title>t&x;</title><description>&x;"
                            "</description></channel></rss>";
    // A 100 KiB internal entity referenced 5000 times would expand to about 500 MB of description.
    std::string quadratic = "<!DOCTYPE rss [<!ENTITY big \"" + std::string(100 * 1024, 'B') +
                            "\">]><rss><channel><title>q</title><description>";
    for (int i = 0; i < 5000; ++i) quadratic += "&big;";
    quadratic += "</description></channel></rss>";

    AddFeedRequest a = byName("n", source("xxe.xml", xxe));
    a.useTitle = true;
    ASSERT_EQ(run(a).outcome, AddFeedOutcome::Ok);
    ASSERT_EQ(run(byName("n", source("quad.xml", quadratic))).outcome, AddFeedOutcome::Ok);

    const auto rows = feedRows();
    EXPECT_EQ(rows[0].text[TITLE], "t");
    EXPECT_EQ(test::readFile(app / "Feeds" / "1.xml").find("TOP-SECRET"), std::string::npos);
    // The stored copy stays under 1000 bytes, so the references are not expanded in it. With the
    // description left empty, the feed's title q becomes the description.
    EXPECT_LT(fs::file_size(app / "Feeds" / "2.xml"), 1000u);
    EXPECT_EQ(rows[1].text[DESC], "q");
}

TEST_F(AddFeedJobTest, AStoredCopyThatCannotBeWrittenFailsTheJobBeforeTheRecord) {
    // A non-empty directory at Feeds/temp.bak keeps the copy from being written, so the job
    // prompts once and stops before appending a record.
    fs::create_directories(app / "Feeds" / "temp.bak" / "blocked");
    AddFeedResult result = run(byName("n", source("a.xml", kFeed)));
    EXPECT_EQ(result.outcome, AddFeedOutcome::NotLoaded);
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Cannot open output file."});
    EXPECT_TRUE(feedRows().empty());

    fs::remove_all(app / "Feeds");  // no Feeds folder at all: the save fails
    EXPECT_EQ(run(byName("n", source("a.xml", kFeed))).outcome, AddFeedOutcome::NotLoaded);
    EXPECT_TRUE(feedRows().empty());
}

TEST_F(AddFeedJobTest, ATableErrorIsAFailureNotAnException) {
    const std::string address = source("a.xml", kFeed);
    // Closing the feed table under the job makes its table access fail, and the job turns that
    // into NotLoaded with a reason.
    catalogue.feeds().close();
    AddFeedResult result = run(byName("n", address));
    EXPECT_EQ(result.outcome, AddFeedOutcome::NotLoaded);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(feedRows().empty());
}

// The job lock keeps two jobs (one detached by the stop button, one new) from taking the same
// new ID or sharing the temporary file.
TEST_F(AddFeedJobTest, TwoJobsAtOnceGetDistinctIds) {
    std::vector<std::string> addresses;
    for (int i = 0; i < 6; ++i) addresses.push_back(source(std::to_string(i) + ".xml", kFeed));
    std::vector<AddFeedResult> results(addresses.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        threads.emplace_back([&, i] {
            test::ScriptedPrompter p;
            AddFeedEnvironment env{catalogue, p, [this] { return now; }, {}};
            results[i] = runAddFeedJob(byName("n", addresses[i]), env);
        });
    for (auto& t : threads) t.join();
    std::vector<std::string> ids;
    for (const auto& r : results) EXPECT_EQ(r.outcome, AddFeedOutcome::Ok) << r.reason;
    for (const auto& row : feedRows()) ids.push_back(row.text[ID]);
    // The IDs are 1 to 6 with no repeat, whatever order the threads ran in, and each ID has its
    // copy.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(fs::exists(app / "Feeds" / (std::to_string(i) + ".xml")));
}

TEST_F(AddFeedJobTest, DownloadsAnHttpAddressOverLoopback) {
    test::HttpServer server;
    server.serve("/feed", test::HttpServer::Response::text(kFeed));
    // The same path with and without a trailing slash is served as two separate addresses.
    server.serve("/feed/", test::HttpServer::Response::text(kFeed));
    server.serve("/missing", test::HttpServer::Response::withStatus(404, "<html>gone</html>"));
    AddFeedRequest r = byName("web", server.url("/feed"));
    r.useTitle = true;
    AddFeedResult ok = run(r);
    ASSERT_EQ(ok.outcome, AddFeedOutcome::Ok) << ok.reason;
    EXPECT_EQ(run(r).outcome, AddFeedOutcome::Exists);
    EXPECT_EQ(server.hits("/feed"), 2);  // refused only after the download
    // The trailing slash makes a different address, so it is accepted as a new feed.
    EXPECT_EQ(run(byName("web", server.url("/feed/"))).outcome, AddFeedOutcome::Ok);
    AddFeedResult missing = run(byName("web", server.url("/missing")));
    EXPECT_EQ(missing.outcome, AddFeedOutcome::NotLoaded);
    // A 404 response gives NotLoaded, and its reason names the status.
    EXPECT_NE(missing.reason.find("404"), std::string::npos) << missing.reason;
    const auto rows = feedRows();
    ASSERT_EQ(rows.size(), 2u);
    // With useTitle set, the first row takes the feed's own title rather than the typed name.
    EXPECT_EQ(rows[0].text[TITLE], "Feed Title");
    EXPECT_EQ(rows[0].text[LINK], server.url("/feed"));
    EXPECT_EQ(rows[1].text[LINK], server.url("/feed/"));
}

}  // namespace
}  // namespace rindle::feeds

/*
 * Runs runUpdateCheck against a local HttpServer that serves the published version file at
 * kVersionPath, with the local version in update.dat in a temporary application directory. A
 * completed download is stored as updateinet.dat and the heads of both files are compared, giving
 * an UpdateOutcome. A newer published version sends one UpdateZorvex command to the RecordingSink,
 * and a missing local file shows a message through the ScriptedPrompter. Tests cover the
 * comparison, redirects, download failures and a missing host.
 */
#include "update/update_checker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/http_server.h"
#include "support/recording_sink.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::update {
namespace {

constexpr const char* kVersionPath = "/products/rindle/update.dat";
using Response = test::HttpServer::Response;

class UpdateCheckTest : public ::testing::Test {
protected:
    // Points the check at the test server and caps the whole check at 3 s, so a failing case
    // cannot hang the test.
    UpdateCheckRequest request() const {
        UpdateCheckRequest r;
        r.appDir = app.path();
        r.host = "127.0.0.1:" + std::to_string(server.port());
        r.limits.total = std::chrono::milliseconds(3000);
        return r;
    }
    UpdateOutcome check() { return runUpdateCheck(request(), sink, prompter); }
    // True only if exactly one command, UpdateZorvex, was sent.
    bool noticeSent() const {
        return sink.commands() ==
               std::vector<app::UiCommand>{app::UiCommand::byArgument("UpdateZorvex")};
    }

    test::TempDir app;
    test::HttpServer server;
    test::RecordingSink sink;
    test::ScriptedPrompter prompter;
};

TEST_F(UpdateCheckTest, ComparesTheHeadsOfBothFiles) {
    const struct {
        const char* local;
        const char* published;
        UpdateOutcome outcome;
    } cases[] = {
        {"1104", "1105", UpdateOutcome::NoticeSent},
        {"1104", "1105\r\nchanges: faster refresh\n", UpdateOutcome::NoticeSent},
        {"1104", "1104", UpdateOutcome::UpToDate},
        {"1104", "1103", UpdateOutcome::UpToDate},
        {"1104", "11050", UpdateOutcome::NoticeSent},  // only 1105 is compared
        {"1104", "999\n", UpdateOutcome::NotComparable},
        {"1104", "", UpdateOutcome::NotComparable},
        {"1104", "  -1", UpdateOutcome::UpToDate},
        // Version 1.10.0.4: digits 11004, of which 1100 is compared.
        {"11004", "1101", UpdateOutcome::NoticeSent},
        {"11004", "1100", UpdateOutcome::UpToDate},
        {"", "1105", UpdateOutcome::NotComparable},
    };
    // Traced: 1105 against local 1104 sends one notice, while 1104 and 1103 do not. The head is
    // the first four characters, so "11050" compares as 1105 and local "11004" as 1100. "999\n"
    // and empty files are not comparable, while "  -1" counts as below 1104. Each case gets its
    // own sink so counts do not add up, and the published bytes are stored as updateinet.dat
    // whatever the outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " vs " + c.published);
        test::RecordingSink caseSink;
        test::writeFile(app / "update.dat", c.local);
        server.serve(kVersionPath, Response::text(c.published, "text/plain"));
        EXPECT_EQ(runUpdateCheck(request(), caseSink, prompter), c.outcome);
        EXPECT_EQ(caseSink.commands().size(), c.outcome == UpdateOutcome::NoticeSent ? 1u : 0u);
        EXPECT_EQ(test::readFile(app / "updateinet.dat"), c.published);
    }
    // None of the comparison outcomes asks the user anything.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(UpdateCheckTest, SendsTheNoticeAsTheNamelessCommandUpdateZorvex) {
    test::writeFile(app / "update.dat", "1104");
    server.serve(kVersionPath, Response::text("1105", "text/plain"));
    EXPECT_EQ(check(), UpdateOutcome::NoticeSent);
    EXPECT_TRUE(noticeSent());
    // Exactly one request, a GET, reaches the version path.
    ASSERT_EQ(server.requests(kVersionPath).size(), 1u);
    EXPECT_EQ(server.requests(kVersionPath)[0].method, "GET");
}

TEST_F(UpdateCheckTest, StoresAnErrorPageByteForByteAndStaysQuiet) {
    // Holds CR LF, a control byte and a byte above 0x7F, showing that a 404 body is stored
    // unchanged and is not read as a version.
    const std::string page = "<html><body>Not Found\r\n\x01\xff</body></html>";
    test::writeFile(app / "update.dat", "1104");
    server.serve(kVersionPath, Response::withStatus(404, page));
    EXPECT_EQ(check(), UpdateOutcome::NotComparable);
    EXPECT_EQ(test::readFile(app / "updateinet.dat"), page);
    EXPECT_TRUE(sink.commands().empty());
    EXPECT_TRUE(prompter.shown().empty());
}

// Statuses 300, 301 and 302 are followed as a chain through relative targets and one absolute URL
// from the server, and the final file is fetched once.
TEST_F(UpdateCheckTest, FollowsRedirects300To302Only) {
    test::writeFile(app / "update.dat", "1104");
    server.serve("/v/final", Response::text("1105", "text/plain"));
    server.serve("/v/two", Response::redirect("/v/final", 302));
    server.serve("/v/one", Response::redirect(server.url("/v/two"), 301));
    server.serve(kVersionPath, Response::redirect("/v/one", 300));
    EXPECT_EQ(check(), UpdateOutcome::NoticeSent);
    EXPECT_EQ(server.hits("/v/final"), 1);

    // Statuses 303, 307 and 308 end as not comparable without any request to the target.
    for (int status : {303, 307, 308}) {
        SCOPED_TRACE(status);
        test::RecordingSink caseSink;
        server.serve(kVersionPath, Response::redirect("/v/final", status).header("X-N", "1"));
        const int before = server.hits("/v/final");
        EXPECT_EQ(runUpdateCheck(request(), caseSink, prompter), UpdateOutcome::NotComparable);
        EXPECT_EQ(server.hits("/v/final"), before) << "not followed";
        EXPECT_TRUE(caseSink.commands().empty());
    }
}

TEST_F(UpdateCheckTest, EndsQuietlyWithoutANetworkOrWithinItsTimeLimit) {
    test::writeFile(app / "update.dat", "1104");
    server.serve(kVersionPath, Response::stall());
    auto r = request();
    r.limits.total = std::chrono::milliseconds(300);
    EXPECT_EQ(runUpdateCheck(r, sink, prompter), UpdateOutcome::DownloadFailed);

    // A redirect to the same path would repeat without end; the check gives up with a download
    // failure instead.
    server.serve(kVersionPath, Response::redirect(kVersionPath, 302));  // a redirect loop
    EXPECT_EQ(check(), UpdateOutcome::DownloadFailed);

    // Port 1 on loopback has no listener, so the connection is refused.
    r.host = "127.0.0.1:1";  // nothing listens there
    EXPECT_EQ(runUpdateCheck(r, sink, prompter), UpdateOutcome::DownloadFailed);
    EXPECT_TRUE(sink.commands().empty());
    EXPECT_TRUE(prompter.shown().empty());
    // None of the three failures leaves a stored copy.
    EXPECT_FALSE(std::filesystem::exists(app / "updateinet.dat"));
}

TEST_F(UpdateCheckTest, ReportsAMissingLocalVersionFile) {
    server.serve(kVersionPath, Response::text("1105", "text/plain"));
    EXPECT_EQ(check(), UpdateOutcome::FileMissing);
    EXPECT_EQ(prompter.shown(), std::vector<std::string>{"Cannot open input file."});
    EXPECT_TRUE(sink.commands().empty());
}

// An empty host is reported before any request is made.
TEST_F(UpdateCheckTest, WithoutAHostNothingIsFetched) {
    test::writeFile(app / "update.dat", "1104");
    server.serve(kVersionPath, Response::text("1105", "text/plain"));
    auto r = request();
    r.host.clear();
    EXPECT_EQ(runUpdateCheck(r, sink, prompter), UpdateOutcome::NoHost);
    EXPECT_EQ(server.hits(kVersionPath), 0);
    EXPECT_TRUE(sink.commands().empty());
}

}  // namespace
}  // namespace rindle::update

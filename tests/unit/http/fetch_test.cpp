/*
 * Runs fetch and fetchAll against a local HttpServer that records requests, hits, connections and
 * concurrency. Single fetches check the FetchResult fields: ok, status, body, the error text,
 * effectiveUrl after redirects, and the etag and lastModified validators that conditional requests
 * send back. The FetchOptions bounds are each exercised on their own, namely the redirect limit,
 * the stall timeout and the body cap, along with refusal of schemes other than http and https.
 * fetchAll must call back once per request, stay within its connection limit, reuse connections
 * and stop when cancelled.
 */
#include "platform/http/fetch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/http_server.h"

namespace rindle::platform::http {
namespace {

using test::HttpServer;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

const std::string kFeed = "<?xml version=\"1.0\"?><rss><channel><title>T</title></channel></rss>";

class FetchTest : public ::testing::Test {
protected:
    // globalInit runs once, before any test in the suite fetches.
    static void SetUpTestSuite() { globalInit(); }
    HttpServer server;
};

TEST_F(FetchTest, OkBodyArrivesWhole) {
    server.serve("/feed", HttpServer::Response::text(kFeed));
    FetchResult r = fetch(server.url("/feed"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.notModified);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, kFeed);
    EXPECT_EQ(r.effectiveUrl, server.url("/feed"));
}

TEST_F(FetchTest, GzipBodyIsDecoded) {
    std::string body = kFeed;
    while (body.size() < 200000) body += "<!-- filler Ж 新闻 -->";
    server.serveGzip("/gz", body);
    FetchResult r = fetch(server.url("/gz"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, body);
    // The server sends gzip because fetch offers it in Accept-Encoding.
    EXPECT_THAT(server.requests("/gz").at(0).header("Accept-Encoding"), HasSubstr("gzip"));
}

TEST_F(FetchTest, ErrorStatusesFailWithTheirNumberAndNoBody) {
    server.serve("/boom", HttpServer::Response::withStatus(500, "<html>oops</html>"));
    // /missing is never served, so it answers 404; in both cases the body is dropped and the error
    // holds only the status number.
    for (const auto& [path, status] : {std::pair{"/missing", 404L}, std::pair{"/boom", 500L}}) {
        FetchResult r = fetch(server.url(path));
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.error, "HTTP " + std::to_string(status));
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(FetchTest, RedirectChainIsFollowedToTheEnd) {
    // The chain mixes relative and absolute Location values and the codes 301, 302 and 307;
    // effectiveUrl is the address of the last hop.
    server.serve("/a", HttpServer::Response::redirect("/b", 301));
    server.serve("/b", HttpServer::Response::redirect(server.url("/c"), 302));
    server.serve("/c", HttpServer::Response::redirect("/feed", 307));
    server.serve("/feed", HttpServer::Response::text(kFeed));
    FetchResult r = fetch(server.url("/a"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, kFeed);
    EXPECT_EQ(r.effectiveUrl, server.url("/feed"));
}

TEST_F(FetchTest, RedirectsBeyondTheLimitFail) {
    server.serve("/loop", HttpServer::Response::redirect("/loop"));
    server.serve("/1", HttpServer::Response::redirect("/2"));
    server.serve("/2", HttpServer::Response::redirect("/3"));
    server.serve("/3", HttpServer::Response::text(kFeed));

    FetchResult loop = fetch(server.url("/loop"));
    EXPECT_FALSE(loop.ok);
    EXPECT_THAT(loop.error, HasSubstr("too many redirects"));
    EXPECT_EQ(server.hits("/loop"), 6);  // the first request and five redirects

    // /1 to /2 to /3 is two redirects, so a limit of 1 fails and 2 succeeds: the limit counts
    // redirects followed, not requests.
    FetchOptions tight;
    tight.maxRedirects = 1;
    EXPECT_FALSE(fetch(server.url("/1"), tight).ok);
    tight.maxRedirects = 2;
    EXPECT_TRUE(fetch(server.url("/1"), tight).ok);
}

TEST_F(FetchTest, StalledServerTimesOut) {
    // A stall in mid-body is noticed later than the stall time: libcurl averages the speed
    // over the last few seconds, and the bytes already received keep that average up.
    HttpServer::Response midBody = HttpServer::Response::text(std::string(5000, 'x'));
    // /half stalls part-way through its chunked body while /silent sends nothing; both must fail
    // with "timed out" and keep no partial body.
    midBody.stallAfter = 100;
    midBody.chunked = true;
    server.serve("/silent", HttpServer::Response::stall());
    server.serve("/half", midBody);

    FetchOptions options;
    options.stallTimeout = 1s;
    for (const char* path : {"/silent", "/half"}) {
        const auto start = std::chrono::steady_clock::now();
        FetchResult r = fetch(server.url(path), options);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(r.ok) << path;
        EXPECT_THAT(r.error, HasSubstr("timed out")) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        // Ten seconds leaves room for the averaging delay described above beyond the 1 s
        // stallTimeout.
        EXPECT_LT(took, 10s) << path;
    }
}

// A 200 KiB body exceeds a 64 KiB cap three ways: with a declared length, chunked without one, and
// gzip measured after decoding. A cap equal to the body size passes, so only a larger body fails,
// and the error gives the cap in KiB.
TEST_F(FetchTest, BodyOverTheCapFails) {
    const std::string big(200 * 1024, 'x');
    HttpServer::Response chunked = HttpServer::Response::text(big);
    chunked.chunked = true;
    server.serve("/sized", HttpServer::Response::text(big));
    server.serve("/chunked", chunked);
    server.serveGzip("/gzip", big);  // small on the wire, over the cap once decoded

    FetchOptions options;
    options.maxBodyBytes = 64 * 1024;
    for (const char* path : {"/sized", "/chunked", "/gzip"}) {
        FetchResult r = fetch(server.url(path), options);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.error, "body larger than 64 KiB") << path;
        EXPECT_TRUE(r.body.empty()) << path;
    }
    options.maxBodyBytes = big.size();
    EXPECT_TRUE(fetch(server.url("/chunked"), options).ok);
}

TEST_F(FetchTest, DefaultCapRefusesAnEndlessChunkedBody) {
    // 32u << 20 is 32 MiB, so one byte over the default cap is enough to fail, with the cap given
    // in MiB.
    HttpServer::Response huge = HttpServer::Response::text(std::string((32u << 20) + 1, 'x'));
    huge.chunked = true;
    server.serve("/huge", huge);
    FetchResult r = fetch(server.url("/huge"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "body larger than 32 MiB");
}

// The server is destroyed at the end of this block, closing its port; no response ever arrives, so
// status stays 0.
TEST_F(FetchTest, ClosedPortFailsAtOnce) {
    std::string url;
    {
        HttpServer gone;
        url = gone.url("/feed");
    }
    FetchResult r = fetch(url);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.error, HasSubstr("could not connect"));
}

// The scheme check applies both to the first URL and to a redirect target, and the error mentions
// "protocol".
TEST_F(FetchTest, OnlyHttpAndHttpsAreFetched) {
    server.serve("/to-file", HttpServer::Response::redirect("file:///etc/hostname"));
    for (const std::string& url :
         std::vector<std::string>{"file:///etc/hostname", "ftp://127.0.0.1/x",
                                  "gopher://127.0.0.1/", server.url("/to-file")}) {
        FetchResult r = fetch(url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_TRUE(r.body.empty()) << url;
        EXPECT_THAT(r.error, HasSubstr("protocol")) << url;
    }
}

// /both gives both validators on a plain fetch; /etag and /date then each get one, which must
// arrive as If-None-Match or If-Modified-Since exactly as given, with the other header empty. A
// 304 counts as ok with notModified set and no body, while a stale etag gets the full body.
TEST_F(FetchTest, ConditionalRequestsGetNotModified) {
    const std::string etag = "\"v1\"";
    const std::string date = "Tue, 01 Oct 2024 10:00:00 GMT";
    server.serveConditional("/both", kFeed, etag, date);
    server.serveConditional("/etag", kFeed, etag, "");
    server.serveConditional("/date", kFeed, "", date);

    FetchResult first = fetch(server.url("/both"));
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.etag, etag);
    EXPECT_EQ(first.lastModified, date);

    struct Case {
        const char* path;
        std::string etag, lastModified;
    };
    for (const Case& c : {Case{"/etag", etag, ""}, Case{"/date", "", date}}) {
        FetchOptions options;
        options.etag = c.etag;
        options.lastModified = c.lastModified;
        FetchResult r = fetch(server.url(c.path), options);
        EXPECT_TRUE(r.ok) << c.path << r.error;
        EXPECT_TRUE(r.notModified) << c.path;
        EXPECT_EQ(r.status, 304);
        EXPECT_TRUE(r.body.empty());
        const auto seen = server.requests(c.path).back();
        EXPECT_EQ(seen.header("If-None-Match"), c.etag);
        EXPECT_EQ(seen.header("If-Modified-Since"), c.lastModified);
    }

    FetchOptions stale;
    stale.etag = "\"v0\"";
    FetchResult changed = fetch(server.url("/etag"), stale);
    EXPECT_TRUE(changed.ok);
    EXPECT_FALSE(changed.notModified);
    EXPECT_EQ(changed.body, kFeed);
}

// A 304 that answers a request with no validators is treated as an error status, not as
// notModified.
TEST_F(FetchTest, NotModifiedWithoutAConditionalRequestFails) {
    server.serve("/odd", HttpServer::Response::withStatus(304));
    FetchResult r = fetch(server.url("/odd"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.notModified);
    EXPECT_EQ(r.error, "HTTP 304");
}

// Validators on redirect responses are ignored; only the final response's headers count, and the
// lower-case "etag" name still matches.
TEST_F(FetchTest, ValidatorsComeFromTheFinalResponseOnly) {
    server.serve("/hop", HttpServer::Response::redirect("/plain")
                             .header("ETag", "\"hop\"")
                             .header("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"));
    server.serve("/plain", HttpServer::Response::text(kFeed));
    server.serve("/hop2", HttpServer::Response::redirect("/tagged").header("ETag", "\"hop\""));
    server.serve("/tagged", HttpServer::Response::text(kFeed).header("etag", "\"final\""));

    FetchResult plain = fetch(server.url("/hop"));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.etag, "");
    EXPECT_EQ(plain.lastModified, "");

    FetchResult tagged = fetch(server.url("/hop2"));
    ASSERT_TRUE(tagged.ok);
    EXPECT_EQ(tagged.etag, "\"final\"");
}

// 24 feeds plus a 404 and a file URL, with 60 ms latency so transfers overlap; under a limit of 3
// the server must see two or three at once and at most three connections.
TEST_F(FetchTest, FetchAllKeepsToTheConnectionLimit) {
    constexpr int kCount = 24;
    std::vector<FetchRequest> requests;
    for (int i = 0; i < kCount; ++i) {
        const std::string path = "/f" + std::to_string(i);
        server.serve(path, HttpServer::Response::text("<feed n='" + std::to_string(i) + "'/>"));
        requests.push_back({server.url(path), {}});
    }
    requests.push_back({server.url("/missing"), {}});
    requests.push_back({"file:///etc/hostname", {}});
    server.setLatency(60ms);

    std::vector<int> calls(requests.size(), 0);
    std::vector<FetchResult> results(requests.size());
    // The callback gets the request's index, so results are stored by position whatever order
    // transfers finish in; failures are called back too.
    fetchAll(requests, 3, [&](std::size_t index, FetchResult r) {
        ++calls.at(index);
        results.at(index) = std::move(r);
    });

    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(calls[i], 1);
        EXPECT_TRUE(results[i].ok) << i << results[i].error;
        EXPECT_EQ(results[i].body, "<feed n='" + std::to_string(i) + "'/>");
    }
    EXPECT_EQ(calls[kCount], 1);
    EXPECT_EQ(results[kCount].error, "HTTP 404");
    EXPECT_EQ(calls[kCount + 1], 1);
    EXPECT_FALSE(results[kCount + 1].ok);
    EXPECT_LE(server.maxConcurrent(), 3);
    EXPECT_GE(server.maxConcurrent(), 2);  // it did run transfers side by side
    EXPECT_LE(server.connections(), 3);    // connections were kept alive and reused
}

// The cancel check turns true after the first callback; with a limit of 2 at most two /silent
// requests start, and fetchAll must return well before they time out, with no further callbacks.
TEST_F(FetchTest, FetchAllStopsWhenCancelled) {
    server.serve("/quick", HttpServer::Response::text(kFeed));
    server.serve("/silent", HttpServer::Response::stall());
    std::vector<FetchRequest> requests{{server.url("/quick"), {}}};
    for (int i = 0; i < 6; ++i) requests.push_back({server.url("/silent"), {}});

    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    fetchAll(
        requests, 2, [&](std::size_t, FetchResult) { ++calls; }, [&] { return calls >= 1; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // not the 20 s stall time-out
    EXPECT_EQ(calls, 1);
    EXPECT_LE(server.hits("/silent"), 2);
}

// The scheme match ignores case and needs "://"; file URLs, plain paths and the empty string are
// not HTTP.
TEST(IsHttpUrl, TellsAddressesFromPaths) {
    EXPECT_TRUE(isHttpUrl("http://example.org/feed"));
    EXPECT_TRUE(isHttpUrl("HTTPS://example.org/feed"));
    EXPECT_FALSE(isHttpUrl("/home/me/feed.xml"));
    EXPECT_FALSE(isHttpUrl("file:///home/me/feed.xml"));
    EXPECT_FALSE(isHttpUrl("http:/x"));
    EXPECT_FALSE(isHttpUrl(""));
}

}  // namespace
}  // namespace rindle::platform::http

#pragma once
// An HTTP/1.1 server for tests, in this process, on 127.0.0.1 at an ephemeral port, served by
// threads of its own (one per connection, keep-alive honoured). Tests add endpoints by path;
// the server counts hits per path, keeps every request's headers and the most requests it was
// answering at one time. Unknown paths answer 404. Destroying the server ends every
// connection promptly, stalled ones included.
//
//   HttpServer server;
//   server.serve("/feed", HttpServer::Response::text("<rss/>"));
//   server.serve("/old", HttpServer::Response::redirect("/feed", 301));
//   server.serve("/hang", HttpServer::Response::stall());
//   fetch(server.url("/feed"));
//   EXPECT_EQ(server.hits("/feed"), 1);
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rindle::test {

class HttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // as sent, query included
        std::string path;    // target without its query
        std::vector<std::pair<std::string, std::string>> headers;
        // The first header of that name (letter case ignored), "" when absent.
        std::string header(std::string_view name) const;
    };

    struct Response {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        bool chunked = false;  // Transfer-Encoding: chunked instead of Content-Length
        // Send the head and this many body bytes, then nothing until the client leaves or the
        // server stops (0 = the head only). Stall before the head with stall().
        std::optional<std::size_t> stallAfter;
        bool stallBeforeHead = false;

        static Response text(std::string body, std::string contentType = "application/xml");
        static Response withStatus(int code, std::string body = {});
        static Response redirect(std::string location, int code = 302);
        static Response stall();  // reads the request and never answers
        Response& header(std::string name, std::string value);
    };
    using Handler = std::function<Response(const Request&)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const;
    std::string url(const std::string& path) const;  // http://127.0.0.1:PORT + path

    // Endpoints, by path without query; a later one replaces an earlier one of that path.
    void route(const std::string& path, Handler handler);
    void serve(const std::string& path, Response response);
    // Serves `body` with these validators (either may be empty) and answers 304 without a body
    // when If-None-Match equals `etag` or If-Modified-Since equals `lastModified`.
    void serveConditional(const std::string& path, std::string body, std::string etag,
                          std::string lastModified);
    // Serves `body` gzip-encoded to requests that accept gzip, plain to the others.
    void serveGzip(const std::string& path, std::string body);
    // Wait before every answer (0 = none).
    void setLatency(std::chrono::milliseconds latency);

    int hits(const std::string& path) const;
    std::vector<Request> requests(const std::string& path) const;
    int maxConcurrent() const;  // most requests being answered at one time
    int connections() const;    // connections accepted so far

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A gzip member holding `data` in stored (uncompressed) deflate blocks: valid gzip for every
// decoder, without a compression library.
std::string gzipStored(std::string_view data);

}  // namespace rindle::test

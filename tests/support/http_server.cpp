/*
 * Runs a small HTTP/1.1 server on a loopback port that the system picks, for tests that fetch over
 * the network. One thread accepts connections and starts a thread for each connection. Each
 * connection thread reads requests in turn, records them by path, waits the configured latency and
 * writes the response that the path's route returns, keeping the connection open until either side
 * ends it. Routes, records and counters sit in the shared State under one mutex. When the server
 * is destroyed, a pipe wakes every blocked wait, which ends the threads before the destructor
 * joins them.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace rindle::test {

namespace {

// Case-insensitive equality, used to look up header names and to check Connection: close.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Drops spaces and tabs from both ends, and a carriage return from the end as well.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reason phrase for the status line; a code not listed gets the generic word Status.
const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Table-driven CRC-32 over the data, as gzipStored writes it into its trailer; the table is built
// once, on first use.
std::uint32_t crc32(std::string_view data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends v as four bytes, least significant first.
void putLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Wraps data in a gzip stream without compression: the ten-byte header, deflate stored blocks of
// at most 65535 bytes each, then the CRC and the length. For 70000 bytes the blocks hold 65535 and
// 4465 bytes, and only the second is marked final.
std::string gzipStored(std::string_view data) {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    std::size_t pos = 0;
    // A do-while, so empty data still gets one final, empty block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
        const bool last = pos + n == data.size();
        out.push_back(last ? '\x01' : '\x00');  // BFINAL, BTYPE 00 (stored)
        // LEN and then its ones' complement NLEN, each as two bytes with the least significant
        // first.
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(data.substr(pos, n));
        pos += n;
    } while (pos < data.size());
    putLe32(out, crc32(data));
    // The trailer holds the size modulo 2^32, as the cast gives.
    putLe32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

// Returns the first header whose name matches regardless of case, or an empty string when none
// does, so an absent header and an empty one read alike.
std::string HttpServer::Request::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (equalNoCase(k, name)) return v;
    return {};
}

// A text response with the default status and one Content-Type header.
HttpServer::Response HttpServer::Response::text(std::string body, std::string contentType) {
    Response r;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpServer::Response HttpServer::Response::withStatus(int code, std::string body) {
    Response r;
    r.status = code;
    r.body = std::move(body);
    return r;
}

// A redirect with a Location header and no body.
HttpServer::Response HttpServer::Response::redirect(std::string location, int code) {
    Response r;
    r.status = code;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

// A response that sends nothing at all and holds the connection until the client gives up.
HttpServer::Response HttpServer::Response::stall() {
    Response r;
    r.stallBeforeHead = true;
    return r;
}

// Adds a header and returns the response so that calls can be chained, as serveGzip does.
HttpServer::Response& HttpServer::Response::header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// State shared by the accept thread, the connection threads and the public methods; the fields
// from mutex onward are guarded by that mutex.
struct HttpServer::State {
    int listenFd = -1;
    // A pipe: writing to wakeWrite makes wakeRead readable, and every poll below watches wakeRead.
    int wakeRead = -1;
    int wakeWrite = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::map<std::string, std::vector<Request>> seen;
    std::chrono::milliseconds latency{0};
    // current counts the requests being handled now and most the highest value current has
    // reached; accepted counts connections.
    int current = 0;
    int most = 0;
    int accepted = 0;
    // Sockets still open, so that the destructor can shut them down and wake their readers.
    std::set<int> openFds;
    std::vector<std::thread> connectionThreads;

    void acceptLoop();
    void serveConnection(int fd);
    bool readRequest(int fd, std::string& buffer, Request& request);
    bool waitReadable(int fd);
    bool pause(std::chrono::milliseconds ms);
    void waitUntilClientLeaves(int fd);
    bool answer(int fd, const Request& request, const Response& response);
    Response dispatch(const Request& request);
};

// Blocks until fd has data or the peer closed it, returning true, or until the wake pipe fires or
// the server is stopping, returning false. The byte written to the pipe is never read, so after it
// every later wait returns false at once.
bool HttpServer::State::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    while (true) {
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[1].revents & POLLIN) || stopping) return false;
        if (fds[0].revents) return true;
    }
}

// Sleeps for ms unless the server stops first and returns false only when it is stopping; zero or
// negative ms returns at once.
bool HttpServer::State::pause(std::chrono::milliseconds ms) {
    if (ms.count() <= 0) return !stopping;
    pollfd fd{wakeRead, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + ms;
    while (!stopping) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
    return false;
}

// Reads and drops whatever the client sends until it closes its end, a receive fails, or the
// server stops.
void HttpServer::State::waitUntilClientLeaves(int fd) {
    char scratch[4096];
    while (waitReadable(fd)) {
        if (::recv(fd, scratch, sizeof scratch, 0) <= 0) return;
    }
}

// Reads one request from fd and keeps any bytes past it in buffer for the next call on the same
// connection. Returns false on a closed or failing socket, a stopping server, more than 1 MiB
// without the end of the head, or a request line without two spaces.
bool HttpServer::State::readRequest(int fd, std::string& buffer, Request& request) {
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > (1u << 20) || !waitReadable(fd)) return false;
        char chunk[16384];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    std::string_view head(buffer.data(), end);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    // The target lies between the first and the last space, so a target that contains spaces stays
    // whole.
    std::size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 <= sp1) return false;
    request = Request{};
    request.method = std::string(requestLine.substr(0, sp1));
    request.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    // The path drops the query, so /a?b=1 is routed and counted as /a.
    request.path = request.target.substr(0, request.target.find('?'));
    // Each line after the request line is a header; lines without a colon are skipped.
    while (lineEnd != std::string_view::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string_view line = head.substr(
            start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
    }
    // The head and its blank line are consumed here, and any body now sits at the front of buffer.
    buffer.erase(0, end + 4);
    // A request body (none expected) is read and dropped so keep-alive stays in step.
    std::size_t length = 0;
    if (std::string cl = request.header("Content-Length"); !cl.empty()) length = std::stoul(cl);
    while (buffer.size() < length) {
        if (!waitReadable(fd)) return false;
        char chunk[16384];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    buffer.erase(0, length);
    return true;
}

namespace {
// Sends everything, retrying after interrupts; MSG_NOSIGNAL makes a closed peer give an error
// instead of a signal.
bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

// Writes the response and returns whether the connection can take another request.
bool HttpServer::State::answer(int fd, const Request& request, const Response& response) {
    if (response.stallBeforeHead) {
        waitUntilClientLeaves(fd);
        return false;
    }
    // Answers for 304, 204 and HEAD get neither a body nor a length header.
    const bool noBody =
        response.status == 304 || response.status == 204 || request.method == "HEAD";
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto& [k, v] : response.headers) head += k + ": " + v + "\r\n";
    // Content-Length is the full body size even when stallAfter cuts the body short, so the client
    // waits for bytes that never come.
    if (!noBody) {
        if (response.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    head += "\r\n";
    if (!sendAll(fd, head)) return false;
    if (noBody) return true;

    std::string_view body = response.body;
    // With stallAfter set to 100, only the first 100 bytes of the body are sent.
    if (response.stallAfter) body = body.substr(0, *response.stallAfter);
    if (response.chunked) {
        // Chunks hold at most 16384 bytes, and each is preceded by its size in hex.
        for (std::size_t pos = 0; pos < body.size(); pos += 16384) {
            std::string_view piece = body.substr(pos, 16384);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            if (!sendAll(fd, size) || !sendAll(fd, piece) || !sendAll(fd, "\r\n")) return false;
        }
        // The terminating zero chunk is left out when stalling, so the body never ends.
        if (!response.stallAfter && !sendAll(fd, "0\r\n\r\n")) return false;
    } else if (!sendAll(fd, body)) {
        return false;
    }
    if (response.stallAfter) {
        waitUntilClientLeaves(fd);
        return false;
    }
    return true;
}

// The handler is copied out under the lock and run after the lock is released, so a slow handler
// does not block route changes or other connections.
HttpServer::Response HttpServer::State::dispatch(const Request& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex);
        auto it = routes.find(request.path);
        if (it != routes.end()) handler = it->second;
    }
    // An unknown path gets a 404 with the text not found.
    if (!handler) return Response::withStatus(404, "not found");
    return handler(request);
}

void HttpServer::State::serveConnection(int fd) {
    std::string buffer;
    Request request;
    // Handles requests on one connection until it closes, fails or asks to close, or until the
    // server stops.
    while (!stopping && readRequest(fd, buffer, request)) {
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(mutex);
            // The request is recorded before the latency wait and the answer, so hits counts even
            // requests whose answer stalls.
            seen[request.path].push_back(request);
            most = std::max(most, ++current);
            wait = latency;
        }
        // A false here means the server is stopping, and the request goes unanswered.
        bool keepAlive = pause(wait);
        if (keepAlive) keepAlive = answer(fd, request, dispatch(request));
        {
            std::lock_guard lock(mutex);
            --current;
        }
        if (!keepAlive || equalNoCase(request.header("Connection"), "close")) break;
    }
    // The fd is erased and closed under the mutex that the destructor holds while it shuts sockets
    // down, so it never shuts down a descriptor that is already closed.
    std::lock_guard lock(mutex);
    openFds.erase(fd);
    ::close(fd);
}

void HttpServer::State::acceptLoop() {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    while (!stopping) {
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        // A failed accept is skipped and the loop polls again.
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        ++accepted;
        // Heads and bodies go out in separate writes; without this Nagle's algorithm holds
        // the second one back for the client's delayed acknowledgement (40 ms a request).
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        openFds.insert(fd);
        // Connection threads are kept until the destructor joins them.
        connectionThreads.emplace_back([this, fd] { serveConnection(fd); });
    }
}

HttpServer::HttpServer() : state_(std::make_unique<State>()) {
    State& s = *state_;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("HttpServer: pipe failed");
    s.wakeRead = pipeFds[0];
    s.wakeWrite = pipeFds[1];
    s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s.listenFd < 0) throw std::runtime_error("HttpServer: socket failed");
    int one = 1;
    ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Bound to the loopback address only.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s.listenFd, 128) != 0 ||
        ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(s.listenFd);
        throw std::runtime_error("HttpServer: cannot listen on 127.0.0.1");
    }
    s.port = ntohs(addr.sin_port);
    // The thread captures State by reference; State stays on the heap until the destructor has
    // joined all threads.
    s.acceptThread = std::thread([&s] { s.acceptLoop(); });
}

HttpServer::~HttpServer() {
    State& s = *state_;
    // Stopping is set before the wake byte is written, so any loop that wakes up sees it.
    s.stopping = true;
    [[maybe_unused]] ssize_t w = ::write(s.wakeWrite, "x", 1);
    {
        std::lock_guard lock(s.mutex);
        // Shutting down the open sockets ends receives and polls blocked on them.
        for (int fd : s.openFds) ::shutdown(fd, SHUT_RDWR);
    }
    // The accept thread is joined first, so no new connection threads appear during the joins
    // below.
    s.acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(s.mutex);
        // Threads are moved out under the lock and joined without it, since each connection thread
        // takes the mutex as it ends.
        threads.swap(s.connectionThreads);
    }
    for (auto& t : threads) t.join();
    ::close(s.listenFd);
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
}

int HttpServer::port() const { return state_->port; }

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

// A second route for the same path replaces the first.
void HttpServer::route(const std::string& path, Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->routes[path] = std::move(handler);
}

void HttpServer::serve(const std::string& path, Response response) {
    // Every request gets a copy of the same response.
    route(path, [response = std::move(response)](const Request&) { return response; });
}

void HttpServer::serveConditional(const std::string& path, std::string body, std::string etag,
                                  std::string lastModified) {
    // Answers 304 when If-None-Match equals the ETag or If-Modified-Since equals the date string
    // exactly, and the text otherwise; each validator that is set goes out with either answer.
    route(path, [=](const Request& request) {
        const bool etagMatches = !etag.empty() && request.header("If-None-Match") == etag;
        const bool dateMatches =
            !lastModified.empty() && request.header("If-Modified-Since") == lastModified;
        Response r = etagMatches || dateMatches ? Response::withStatus(304) : Response::text(body);
        if (!etag.empty()) r.header("ETag", etag);
        if (!lastModified.empty()) r.header("Last-Modified", lastModified);
        return r;
    });
}

void HttpServer::serveGzip(const std::string& path, std::string body) {
    // Encoded once, when the route is set.
    const std::string encoded = gzipStored(body);
    route(path, [=](const Request& request) {
        // Any Accept-Encoding that contains gzip gets the encoded body; every other request gets
        // the plain text.
        if (request.header("Accept-Encoding").find("gzip") == std::string::npos)
            return Response::text(body);
        return Response::text(encoded).header("Content-Encoding", "gzip");
    });
}

// Applies to requests read after the change.
void HttpServer::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard lock(state_->mutex);
    state_->latency = latency;
}

// Counts the requests received for path, answered or not; 0 for a path never requested.
int HttpServer::hits(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->seen.find(path);
    return it == state_->seen.end() ? 0 : static_cast<int>(it->second.size());
}

// Copies of the requests recorded for path, in the order they were recorded.
std::vector<HttpServer::Request> HttpServer::requests(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->seen.find(path);
    return it == state_->seen.end() ? std::vector<Request>{} : it->second;
}

int HttpServer::maxConcurrent() const {
    std::lock_guard lock(state_->mutex);
    return state_->most;
}

int HttpServer::connections() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

}  // namespace rindle::test

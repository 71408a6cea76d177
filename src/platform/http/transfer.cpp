/*
 * Configures one libcurl easy handle for a web-only GET and collects the response through two
 * static callbacks that get the Transfer back as their user pointer. onHeader clears the
 * validators and the body at each status line, so only the final response of a redirect chain
 * counts. onBody appends incoming bytes under the byte cap. finish turns libcurl's code and the
 * response status into a FetchResult with a readable error.
 */
#include "platform/http/transfer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "rindle_version.h"

namespace rindle::platform::http::detail {

namespace {

// Leading spaces and tabs are stripped, and any trailing whitespace, which removes the CR LF that
// ends each header line libcurl passes in.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The value of a "Name: value" header line when the name matches, letter case ignored.
bool headerValue(std::string_view line, std::string_view name, std::string& out) {
    // The name must be followed directly by ':', so "ETag: x" matches while "ETag : x" and
    // "ETag-Extra: x" do not.
    if (!startsWithNoCase(line, name) || line.size() <= name.size() || line[name.size()] != ':')
        return false;
    out = std::string(trim(line.substr(name.size() + 1)));
    return true;
}

template <typename T>
void setOpt(CURL* easy, CURLoption option, T value) {
    // A failure throws with libcurl's message. fetch and fetchAll turn that exception from the
    // constructor into a failed result.
    CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("curl_easy_setopt: ") + curl_easy_strerror(code));
}

// Picks the largest unit that divides the count exactly: 32 << 20 gives "32 MiB", 2048 gives "2
// KiB" and 1536 gives "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

Transfer::Transfer(const std::string& url, const FetchOptions& options)
    : options_(options), url_(url) {
    CURL* e = easy_.get();
    setOpt(e, CURLOPT_URL, url.c_str());
    // Only the web: a feed address must never read local files or talk other protocols,
    // neither directly nor through a redirect.
    setOpt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    setOpt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOpt(e, CURLOPT_FOLLOWLOCATION, 1L);
    setOpt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    setOpt(e, CURLOPT_ACCEPT_ENCODING, "");  // every coding libcurl decodes
    setOpt(e, CURLOPT_NOSIGNAL, 1L);         // transfers run on worker threads
    setOpt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    setOpt(e, CURLOPT_USERAGENT, "Rindle/" RINDLE_VERSION_STRING);
    setOpt(e, CURLOPT_CONNECTTIMEOUT_MS,
           static_cast<long>(std::chrono::milliseconds(options.connectTimeout).count()));
    // Aborts when fewer than 1 byte per second arrives for stallTimeout seconds. A zero or
    // negative setting leaves this check off.
    if (options.stallTimeout.count() > 0) {
        setOpt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        setOpt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    }
    if (options.totalTimeout.count() > 0)
        setOpt(e, CURLOPT_TIMEOUT_MS,
               static_cast<long>(std::chrono::milliseconds(options.totalTimeout).count()));
    // The declared length is refused early; a chunked body has none, so onBody checks too.
    setOpt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    // The callbacks are static and receive this through the data pointers, which is why the object
    // must not move after construction.
    setOpt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    setOpt(e, CURLOPT_WRITEDATA, this);
    setOpt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    setOpt(e, CURLOPT_HEADERDATA, this);
    // The buffer starts zeroed, so it reads as empty unless libcurl writes a message into it.
    setOpt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    setOpt(e, CURLOPT_PRIVATE, this);

    // The header list is a member, so it lives as long as the handle that points at it.
    if (!options.etag.empty()) requestHeaders_.append("If-None-Match: " + options.etag);
    if (!options.lastModified.empty())
        requestHeaders_.append("If-Modified-Since: " + options.lastModified);
    if (!requestHeaders_.empty()) setOpt(e, CURLOPT_HTTPHEADER, requestHeaders_.get());
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Checked before appending. With a 32 MiB cap, a body 100 bytes short of it and a 200-byte
    // chunk, the chunk is refused and overCap_ tells finish to report the size.
    if (t->body_.size() + n > t->options_.maxBodyBytes) {
        t->overCap_ = true;
        return 0;  // anything but n ends the transfer with CURLE_WRITE_ERROR
    }
    t->body_.append(data, n);
    return n;
}

size_t Transfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    std::string_view line(data, n);
    // Every response of a redirect chain passes through here; only the last one's validators
    // describe the body we keep.
    if (startsWithNoCase(line, "HTTP/")) {
        t->etag_.clear();
        t->lastModified_.clear();
        t->body_.clear();
    } else if (!headerValue(line, "ETag", t->etag_)) {
        headerValue(line, "Last-Modified", t->lastModified_);
    }
    // Returning the full count accepts the line; any other count would abort the transfer.
    return n;
}

FetchResult Transfer::finish(CURLcode code) {
    FetchResult r;
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &r.status);
    char* effective = nullptr;
    curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &effective);
    r.effectiveUrl = effective ? effective : url_;
    r.etag = etag_;
    r.lastModified = lastModified_;

    // Detail is added only when libcurl wrote into the buffer, giving for example "host not found:
    // " followed by that text.
    const std::string detail = errorBuffer_[0] ? std::string(": ") + errorBuffer_ : std::string();
    if (code != CURLE_OK) {
        switch (code) {
            case CURLE_UNSUPPORTED_PROTOCOL:
                r.error = "unsupported protocol (only http and https are fetched)" + detail;
                break;
            case CURLE_URL_MALFORMAT:
                r.error = "malformed address" + detail;
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
                r.error = "host not found" + detail;
                break;
            case CURLE_COULDNT_CONNECT:
                r.error = "could not connect" + detail;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                r.error = "timed out" + detail;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                r.error = "too many redirects" + detail;
                break;
            case CURLE_FILESIZE_EXCEEDED:
                // Raised by the declared-length check, so no libcurl detail is appended.
                r.error = "body larger than " + sizeText(options_.maxBodyBytes);
                break;
            case CURLE_BAD_CONTENT_ENCODING:
                r.error = "cannot decode the body" + detail;
                break;
            default:
                // onBody's refusal surfaces here as a write error, and overCap_ turns it into the
                // size message.
                r.error = overCap_ ? "body larger than " + sizeText(options_.maxBodyBytes)
                                   : std::string(curl_easy_strerror(code)) + detail;
        }
        // On failure the body is dropped and ok stays false, but the status, URL and validators
        // are still reported.
        return r;
    }
    if (r.status >= 200 && r.status < 300) {
        r.ok = true;
        r.body = std::move(body_);
    } else if (r.status == 304 && (!options_.etag.empty() || !options_.lastModified.empty())) {
        r.ok = true;
        r.notModified = true;
    } else {
        // Any other final status, such as 404, gives "HTTP 404".
        r.error = "HTTP " + std::to_string(r.status);
    }
    return r;
}

}  // namespace rindle::platform::http::detail

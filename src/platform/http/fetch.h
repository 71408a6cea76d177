#pragma once
// HTTP transfers with libcurl: one request at a time (fetch) or many in parallel
// (fetchAll), with redirects, compression, time-outs, a size cap and conditional GET.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rindle::platform::http {

struct FetchOptions {
    long maxRedirects = 5;
    std::chrono::seconds connectTimeout{10};
    std::chrono::seconds stallTimeout{20};  // no byte for this long ends the transfer
    std::chrono::seconds totalTimeout{0};   // 0 = no overall limit
    std::size_t maxBodyBytes = std::size_t{32} << 20;
    // Conditional GET: sent as If-None-Match / If-Modified-Since when not empty.
    std::string etag;
    std::string lastModified;
};

struct FetchResult {
    bool ok = false;           // a 2xx body arrived whole, or 304 when notModified
    bool notModified = false;  // 304 to a conditional request
    long status = 0;           // final HTTP status, 0 when none arrived
    std::string body;
    std::string error;  // why it failed, for people ("HTTP 404", "timed out", ...)
    std::string etag;   // validators of the final response
    std::string lastModified;
    std::string effectiveUrl;
};

// Call once before any thread uses the functions below (curl_global_init).
void globalInit();

FetchResult fetch(const std::string& url, const FetchOptions& options = {});

// Fetches all requests with at most `maxConnections` transfers at once, started in index
// order. `onDone` is called on the calling thread as each transfer ends, with the request's
// index, in completion order. When `cancelled` is given and returns true (it is asked between
// rounds of work), the transfers still running are dropped and requests not yet started are
// never started; neither gets an onDone call.
struct FetchRequest {
    std::string url;
    FetchOptions options;
};
void fetchAll(const std::vector<FetchRequest>& requests, int maxConnections,
              const std::function<void(std::size_t index, FetchResult result)>& onDone,
              const std::function<bool()>& cancelled = {});

// True for http:// and https:// sources (letter case ignored); everything else is a path.
bool isHttpUrl(const std::string& source);

}  // namespace rindle::platform::http

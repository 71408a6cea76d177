/*
 * Fetches a URL with libcurl into a capped in-memory body, following 300 to 302 redirects itself
 * up to maxRedirects under one deadline for the whole chain. Only after the chain ends is the last
 * body written to dest, whatever its status. Failures are reported in DownloadResult.error,
 * exceptions included.
 */
#include "update/version_download.h"

#include <fstream>

#include "platform/http/curl_handles.h"
#include "platform/http/fetch.h"
#include "rindle_version.h"

namespace rindle::update {

namespace {

struct Body {
    std::string bytes;
    std::size_t cap = 0;
    bool overCap = false;
};

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<Body*>(userdata);
    const size_t n = size * count;
    // Returning less than n makes curl abort the transfer with a write error; overCap marks that
    // this was the cause.
    if (body->bytes.size() + n > body->cap) {
        body->overCap = true;
        return 0;
    }
    body->bytes.append(data, n);
    return n;
}

// Only 300, 301 and 302; 303, 307 and 308 end the chain like any other status.
bool isFollowed(long status) { return status >= 300 && status <= 302; }

}  // namespace

DownloadResult downloadToFile(const std::string& url, const std::filesystem::path& dest,
                              const DownloadLimits& limits) {
    DownloadResult result;
    try {
        platform::http::globalInit();
        platform::http::CurlEasy easy;
        CURL* e = easy.get();
        Body body;
        body.cap = limits.maxBodyBytes;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // Each request, a followed Location included, may use only http or https.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // only 300-302 are followed, below
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Rindle/" RINDLE_VERSION_STRING);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);

        // One deadline for all hops: with total 30000 ms and a first hop taking 12000 ms, the
        // second gets about 18000 ms.
        const auto deadline = std::chrono::steady_clock::now() + limits.total;
        std::string current = url;
        for (int hop = 0;; ++hop) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.error = "timed out";
                return result;
            }
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
            curl_easy_setopt(e, CURLOPT_URL, current.c_str());
            // Cleared each hop, so only the last response's body is stored.
            body.bytes.clear();
            errorBuffer[0] = '\0';
            const CURLcode code = curl_easy_perform(e);
            if (code != CURLE_OK) {
                // An over-cap abort takes precedence over curl's own message, which takes
                // precedence over the generic text of the code.
                result.error = body.overCap     ? "body too large"
                               : errorBuffer[0] ? errorBuffer
                                                : curl_easy_strerror(code);
                return result;
            }
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
            char* location = nullptr;
            // curl reports the Location even with automatic following off; the string belongs to
            // curl and changes with the next request, so it is copied into current before the loop
            // goes on.
            curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
            if (!isFollowed(result.status) || !location) break;
            // hop counts the redirects already followed: with maxRedirects 5, five are followed
            // and a sixth redirect response fails.
            if (hop == limits.maxRedirects) {
                result.error = "too many redirects";
                return result;
            }
            current = location;
        }

        // The status is not checked: an error page is stored as the version file. The file is
        // truncated even for an empty body.
        std::ofstream out(dest, std::ios::binary | std::ios::trunc);
        out.write(body.bytes.data(), static_cast<std::streamsize>(body.bytes.size()));
        out.close();
        if (!out) {
            result.error = "cannot write " + dest.string();
            return result;
        }
        result.ok = true;
    } catch (const std::exception& ex) {
        result.error = ex.what();
    }
    return result;
}

}  // namespace rindle::update

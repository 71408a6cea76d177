#pragma once
// One HTTP transfer as fetch and fetchAll drive it: the easy handle with every option set,
// the body and validators being received, and the result once libcurl reports the end.
// Internal to platform/http.
#include <curl/curl.h>

#include <string>

#include "platform/http/curl_handles.h"
#include "platform/http/fetch.h"

namespace rindle::platform::http::detail {

class Transfer {
public:
    // Sets every option on a fresh easy handle. The object must not move afterwards: libcurl
    // keeps pointers to it for the callbacks.
    Transfer(const std::string& url, const FetchOptions& options);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_.get(); }
    // Builds the outcome from libcurl's code for the finished transfer.
    FetchResult finish(CURLcode code);

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    CurlEasy easy_;
    CurlHeaderList requestHeaders_;
    FetchOptions options_;
    std::string url_;
    std::string body_;
    std::string etag_;
    std::string lastModified_;
    bool overCap_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace rindle::platform::http::detail

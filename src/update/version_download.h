#pragma once
// The GET of the published version file. It behaves like the plain HTTP client the check was
// designed around: redirects with the status 300, 301 or 302 are followed to their Location,
// any other status ends the chain, and the body of the last response is stored whatever its
// status (an error page included). Unlike that client it never waits without limit.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace rindle::update {

struct DownloadLimits {
    std::chrono::milliseconds total{30000};  // the whole chain of requests
    std::chrono::milliseconds connect{10000};
    std::size_t maxBodyBytes = 64 * 1024;  // a version file is a line of text
    int maxRedirects = 5;
};

struct DownloadResult {
    bool ok = false;  // a response arrived and its body was stored
    long status = 0;  // status of the last response
    std::string error;
};

DownloadResult downloadToFile(const std::string& url, const std::filesystem::path& dest,
                              const DownloadLimits& limits = {});

}  // namespace rindle::update

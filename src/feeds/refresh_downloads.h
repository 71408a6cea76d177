#pragma once
// The refresh job's downloads, run ahead of it on a thread of their own over a few parallel
// connections, and taken back one at a time in the job's own (table) order.
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/fetch.h"

namespace rindle::feeds {

class RefreshDownloads {
public:
    // Starts downloading at once. At most `window` finished downloads wait to be taken while
    // the next one wanted is among them, so a slow taker holds the downloads back instead of
    // piling up bodies; a slow download never blocks the others.
    RefreshDownloads(std::vector<platform::http::FetchRequest> requests, int maxConnections,
                     std::size_t window = 32);
    // Drops what is still running and waits for the download thread.
    ~RefreshDownloads();
    RefreshDownloads(const RefreshDownloads&) = delete;
    RefreshDownloads& operator=(const RefreshDownloads&) = delete;

    // The result of request `index`, waiting for it when needed. Each index is taken at most
    // once, in increasing order (indexes may be skipped).
    platform::http::FetchResult take(std::size_t index);

private:
    void run(int maxConnections);

    std::vector<platform::http::FetchRequest> requests_;
    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, platform::http::FetchResult> finished_;
    std::size_t wanted_ = 0;
    bool cancelled_ = false;
    bool allDone_ = false;
    std::thread thread_;
};

}  // namespace rindle::feeds

#include "feeds/refresh_downloads.h"

#include <exception>

namespace rindle::feeds {

namespace http = platform::http;

RefreshDownloads::RefreshDownloads(std::vector<http::FetchRequest> requests, int maxConnections,
                                   std::size_t window)
    : requests_(std::move(requests)), window_(window == 0 ? 1 : window) {
    thread_ = std::thread([this, maxConnections] { run(maxConnections); });
}

RefreshDownloads::~RefreshDownloads() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RefreshDownloads::run(int maxConnections) {
    auto onDone = [this](std::size_t index, http::FetchResult result) {
        std::unique_lock lock(mutex_);
        finished_.emplace(index, std::move(result));
        changed_.notify_all();
        // Hold back only while the taker has work waiting: if the result it wants is still
        // being downloaded, waiting here could never end.
        changed_.wait(lock, [this] {
            return cancelled_ || finished_.size() < window_ || !finished_.contains(wanted_);
        });
    };
    auto cancelled = [this] {
        std::lock_guard lock(mutex_);
        return cancelled_;
    };
    std::string failure;
    try {
        http::fetchAll(requests_, maxConnections, onDone, cancelled);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "download failed";
    }
    std::lock_guard lock(mutex_);
    // Whatever did not come back (a failure of the transfer machinery itself) fails alone.
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (i < wanted_ || finished_.contains(i)) continue;
        http::FetchResult r;
        r.effectiveUrl = requests_[i].url;
        r.error = failure.empty() ? "download did not finish" : failure;
        finished_.emplace(i, std::move(r));
    }
    allDone_ = true;
    changed_.notify_all();
}

http::FetchResult RefreshDownloads::take(std::size_t index) {
    std::unique_lock lock(mutex_);
    wanted_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return finished_.contains(index) || allDone_; });
    auto it = finished_.find(index);
    if (it == finished_.end()) {
        http::FetchResult r;
        r.error = "no such download";
        return r;
    }
    http::FetchResult result = std::move(it->second);
    finished_.erase(it);
    // Results before the one taken are never wanted again.
    finished_.erase(finished_.begin(), finished_.lower_bound(index));
    wanted_ = index + 1;
    changed_.notify_all();
    return result;
}

}  // namespace rindle::feeds

/*
 * Runs HTTP transfers set up by detail::Transfer, either as one blocking curl_easy_perform or as a
 * batch over one multi handle. Both paths first run the one-time libcurl global setup. Both turn a
 * transfer that cannot be set up into a failed FetchResult and do not throw. fetchAll keeps a
 * sliding window of active transfers in ActiveTransfers, keyed by easy handle, and moves each
 * finished transfer into a local queue. It then refills the window before handing the queue to
 * onDone. isHttpUrl only checks the scheme prefix.
 */
#include "platform/http/fetch.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/http/curl_handles.h"
#include "platform/http/transfer.h"

namespace rindle::platform::http {

void globalInit() {
    static std::once_flag once;
    // Concurrent first callers wait for the single run. If curl_global_init fails, the exception
    // propagates and the flag stays unset, so a later call tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
    });
}

FetchResult fetch(const std::string& url, const FetchOptions& options) {
    globalInit();
    std::unique_ptr<detail::Transfer> transfer;
    try {
        // The constructor sets every option and can throw. The message then becomes the result's
        // error, with the requested URL, and no transfer runs.
        transfer = std::make_unique<detail::Transfer>(url, options);
    } catch (const std::exception& e) {
        FetchResult r;
        r.effectiveUrl = url;
        r.error = e.what();
        return r;
    }
    // The Transfer lives on the heap, so its address stays fixed while libcurl holds pointers to
    // it for the callbacks.
    return transfer->finish(curl_easy_perform(transfer->easy()));
}

namespace {

// The transfers added to a multi handle, removed again whatever way fetchAll ends.
class ActiveTransfers {
public:
    explicit ActiveTransfers(CURLM* multi) : multi_(multi) {}
    ~ActiveTransfers() {
        // Runs before the map destroys the Transfers and their easy handles, so each handle leaves
        // the multi handle before it is cleaned up.
        for (auto& [easy, entry] : byHandle_) curl_multi_remove_handle(multi_, easy);
    }
    ActiveTransfers(const ActiveTransfers&) = delete;
    ActiveTransfers& operator=(const ActiveTransfers&) = delete;

    void add(std::size_t index, std::unique_ptr<detail::Transfer> transfer) {
        CURL* easy = transfer->easy();
        CURLMcode code = curl_multi_add_handle(multi_, easy);
        if (code != CURLM_OK)
            throw std::runtime_error(std::string("curl_multi_add_handle: ") +
                                     curl_multi_strerror(code));
        byHandle_.emplace(easy, Entry{index, std::move(transfer)});
    }
    // Detaches a finished transfer and returns its index and outcome.
    std::pair<std::size_t, FetchResult> finish(CURL* easy, CURLcode code) {
        auto it = byHandle_.find(easy);
        if (it == byHandle_.end()) throw std::logic_error("fetchAll: unknown transfer");
        // The handle is detached before finish reads its info, and the entry is erased only after
        // the result is built.
        curl_multi_remove_handle(multi_, easy);
        std::pair<std::size_t, FetchResult> done{it->second.index,
                                                 it->second.transfer->finish(code)};
        byHandle_.erase(it);
        return done;
    }
    std::size_t size() const { return byHandle_.size(); }

private:
    struct Entry {
        std::size_t index;
        std::unique_ptr<detail::Transfer> transfer;
    };
    CURLM* multi_;
    std::unordered_map<CURL*, Entry> byHandle_;
};

}  // namespace

void fetchAll(const std::vector<FetchRequest>& requests, int maxConnections,
              const std::function<void(std::size_t index, FetchResult result)>& onDone,
              const std::function<bool()>& cancelled) {
    if (requests.empty()) return;
    globalInit();
    // Zero or a negative count becomes 1. For example, maxConnections 0 runs the requests one at a
    // time.
    const std::size_t limit = static_cast<std::size_t>(std::max(1, maxConnections));
    CurlMulti multi;
    // The same cap applies in total and per host, so a batch aimed at one server still uses up to
    // limit connections.
    curl_multi_setopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(limit));
    curl_multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(limit));
    // Declared after multi, so it is destroyed first and removes every handle before
    // curl_multi_cleanup runs, even when fetchAll throws.
    ActiveTransfers active(multi.get());

    // Requests start in index order and never more than `limit` at once, so results come
    // back roughly in order and finished bodies do not pile up waiting for a connection.
    std::size_t next = 0;
    std::vector<std::pair<std::size_t, FetchResult>> finished;
    auto startMore = [&] {
        while (active.size() < limit && next < requests.size()) {
            const std::size_t index = next++;
            try {
                active.add(index, std::make_unique<detail::Transfer>(requests[index].url,
                                                                     requests[index].options));
            } catch (const std::exception& e) {
                FetchResult r;
                r.effectiveUrl = requests[index].url;
                r.error = e.what();
                finished.emplace_back(index, std::move(r));
            }
        }
    };

    auto stopAsked = [&] { return cancelled && cancelled(); };
    startMore();
    // A non-empty finished queue keeps the loop alive even when nothing is running, for example
    // when every setup failed.
    while ((active.size() > 0 || !finished.empty()) && !stopAsked()) {
        if (active.size() > 0) {
            int running = 0;
            CURLMcode code = curl_multi_perform(multi.get(), &running);
            // A multi-handle failure leaves fetchAll as an exception, and results still queued are
            // not delivered.
            if (code != CURLM_OK)
                throw std::runtime_error(std::string("curl_multi_perform: ") +
                                         curl_multi_strerror(code));
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
                // Messages other than CURLMSG_DONE are skipped.
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                CURLcode result = msg->data.result;
                finished.push_back(active.finish(easy, result));
            }
        }
        // Refill the connections before handing results over, so a slow onDone does not
        // leave them idle.
        startMore();
        for (auto& [index, result] : finished) {
            // Cancellation is checked before each callback. Returning here drops the remaining
            // queued results, and ActiveTransfers detaches the transfers still running.
            if (stopAsked()) return;
            onDone(index, std::move(result));
        }
        finished.clear();
        // Waits up to 1000 ms for socket activity so the loop does not spin. The wait is skipped
        // when nothing is active.
        if (active.size() > 0) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
}

bool isHttpUrl(const std::string& source) {
    auto hasPrefix = [&](std::string_view prefix) {
        return source.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), source.begin(), [](char p, char c) {
                   return p == std::tolower(static_cast<unsigned char>(c));
               });
    };
    return hasPrefix("http://") || hasPrefix("https://");
}

}  // namespace rindle::platform::http

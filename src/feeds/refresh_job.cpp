/*
 * Runs one refresh pass over the feed table. readEntries first snapshots every record's filename,
 * link, whether the target selects it and any stored validators. startDownloads then queues a
 * request for each selected http link in RefreshDownloads. run walks the table again in the same
 * order with a fresh cursor, sending progress commands and refreshing each selected record as its
 * own unit. A unit takes its download (or loads a local file), stores the copy, updates the
 * validators file and stamps UPDATETIME, and its outcome is tallied into the caller's
 * RefreshSummary. runRefreshJob allows one pass at a time, through a process-wide mutex and a
 * directory flock.
 */
#include "feeds/refresh_job.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "feeds/feed_reader.h"
#include "feeds/refresh_downloads.h"
#include "feeds/refresh_validators.h"
#include "feeds/stored_copy.h"
#include "platform/xml/load.h"
#include "platform/xml/parser_setup.h"

namespace rindle::feeds {

namespace {

namespace fs = std::filesystem;
namespace http = platform::http;
namespace xml = platform::xml;
using app::UiCommand;
using store::feed_col::FILENAME;
using store::feed_col::LINK;
using store::feed_col::TITLE;

// A function-local static, built on first use and shared by every runRefreshJob call in this
// process.
std::mutex& refreshJobMutex() {
    static std::mutex mutex;
    return mutex;
}

// Keeps refresh passes of other processes (rindlectl beside the window) out while this one
// runs: an exclusive flock on the Feeds directory, released when the descriptor closes.
class FeedsDirectoryLock {
public:
    // If the directory cannot be opened, fd_ stays negative, no lock is taken and the destructor
    // closes nothing.
    explicit FeedsDirectoryLock(const fs::path& feedsDir)
        : fd_(::open(feedsDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            // The wait is retried only when a signal interrupts it (EINTR); any other error leaves
            // the loop without the lock.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FeedsDirectoryLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FeedsDirectoryLock(const FeedsDirectoryLock&) = delete;
    FeedsDirectoryLock& operator=(const FeedsDirectoryLock&) = delete;

private:
    int fd_;
};

// What the pass needs of one record, read before the downloads start.
struct FeedEntry {
    std::string filename;
    std::string link;
    bool selected = false;
    fs::path validatorsFile;                   // empty when FILENAME leads outside Feeds
    std::optional<StoredValidators> previous;  // sent as a conditional request
    std::optional<std::size_t> download;       // index among the downloads (http LINKs)
};

enum class Outcome { Refreshed, NotModified, Failed };
struct UnitResult {
    Outcome outcome;
    std::string reason;
};

UnitResult failed(std::string reason) { return {Outcome::Failed, std::move(reason)}; }

// Yields one entry per record in table order, unselected ones included, so that run can pair entry
// i with the i-th record of its own cursor walk. With any target other than kRefreshAll, only
// records whose TITLE equals it exactly are selected.
std::vector<FeedEntry> readEntries(dbf::Table& feeds, const std::string& target,
                                   const fs::path& appDir) {
    const bool all = target == kRefreshAll;
    std::vector<FeedEntry> entries;
    dbf::Cursor cursor(feeds);
    for (bool more = cursor.first(); more; more = cursor.next()) {
        FeedEntry e;
        e.filename = cursor.text(FILENAME);
        e.link = cursor.text(LINK);
        e.selected = all || cursor.text(TITLE) == target;
        if (e.selected && http::isHttpUrl(e.link)) {
            const fs::path copy = ResolveStoredCopy(appDir, e.filename);
            e.validatorsFile = validatorsPathFor(copy);
            std::error_code ec;
            // Validators only describe a copy we still have.
            if (!e.validatorsFile.empty() && fs::is_regular_file(copy, ec)) {
                auto stored = readValidators(e.validatorsFile);
                // Validators taken for a different LINK, or carrying neither an ETag nor a
                // Last-Modified, are dropped, so the request goes out unconditional.
                if (stored && stored->url == e.link && !stored->empty()) e.previous = stored;
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// downloads_ is filled by startDownloads before the walk; refreshFeed then takes each result by
// the entry's download index.
class Pass {
public:
    Pass(std::string target, RefreshEnvironment& env, RefreshSummary& summary)
        : target_(std::move(target)), env_(env), summary_(summary) {}

    void run() {
        dbf::Table& feeds = env_.catalogue.feeds();
        std::vector<FeedEntry> entries = readEntries(feeds, target_, env_.catalogue.appDir());
        startDownloads(entries);

        // count is the number of entries read at the start, while the percentage below divides by
        // the table's current recordCount.
        const int count = static_cast<int>(entries.size());
        summary_.records = count;
        dbf::Cursor cursor(feeds);
        bool onRecord = cursor.first();
        for (int i = 0; i < count; ++i) {
            const FeedEntry& e = entries[static_cast<std::size_t>(i)];
            env_.sink.send(UiCommand::make("Progress1", refreshCounterText(i, count)));
            env_.sink.send(UiCommand::make("Progress3", refreshTitleLine(e.link)));
            env_.sink.send(
                UiCommand::make("Progress2", refreshPercentText(i, feeds.recordCount())));
            // Unselected records still send their three progress commands but are not tallied.
            if (e.selected) tally(e, refreshRecord(e, cursor, onRecord));
            // Once the cursor runs past the end, onRecord stays false, and every later selected
            // entry fails as "the record changed during the refresh".
            onRecord = onRecord && cursor.next();
        }
    }

private:
    // Download indices are assigned densely in entry order. For example, entries 0 (local file), 1
    // (http) and 2 (http) get no index, 0 and 1. Without previous validators, both conditional
    // headers are set empty.
    void startDownloads(std::vector<FeedEntry>& entries) {
        std::vector<http::FetchRequest> requests;
        for (FeedEntry& e : entries) {
            if (!e.selected || !http::isHttpUrl(e.link)) continue;
            http::FetchRequest request{e.link, env_.fetchOptions};
            request.options.etag = e.previous ? e.previous->etag : std::string();
            request.options.lastModified = e.previous ? e.previous->lastModified : std::string();
            e.download = requests.size();
            requests.push_back(std::move(request));
        }
        // When no selected link is http, downloads_ stays empty; refreshFeed only dereferences it
        // for entries that have a download index.
        if (!requests.empty()) downloads_.emplace(std::move(requests), env_.maxConnections);
    }

    // A NotModified result counts in both refreshed and notModified, and a failure only in failed.
    void tally(const FeedEntry& e, const UnitResult& result) {
        ++summary_.selected;
        if (result.outcome == Outcome::Failed) {
            ++summary_.failed;
            summary_.failures.push_back(e.link + ": " + result.reason);
            return;
        }
        ++summary_.refreshed;
        if (result.outcome == Outcome::NotModified) ++summary_.notModified;
    }

    // One record as one unit: any failure abandons it, leaving what it had not yet replaced.
    UnitResult refreshRecord(const FeedEntry& e, dbf::Cursor& cursor, bool onRecord) {
        // The live record must still match the snapshot in LINK and FILENAME; otherwise the
        // download made for it is never taken.
        try {
            if (!onRecord || cursor.text(LINK) != e.link || cursor.text(FILENAME) != e.filename)
                return failed("the record changed during the refresh");
            return refreshFeed(e, cursor);
        } catch (const std::exception& ex) {
            return failed(ex.what());
        } catch (...) {
            return failed("unexpected failure");
        }
    }

    UnitResult refreshFeed(const FeedEntry& e, dbf::Cursor& cursor) {
        xml::LoadResult loaded;
        std::optional<StoredValidators> received;
        if (e.download) {
            http::FetchResult fetched = downloads_->take(*e.download);
            // A 304 keeps the stored copy only while that file still exists. Any new validators
            // from the reply are saved, and the time is stamped.
            if (fetched.ok && fetched.notModified) {
                std::error_code ec;
                const fs::path copy = ResolveStoredCopy(env_.catalogue.appDir(), e.filename);
                if (!copy.empty() && fs::is_regular_file(copy, ec)) {
                    keepValidators(e, fetched);
                    stampUpdateTime(cursor);
                    return {Outcome::NotModified, {}};
                }
                // The copy went away since the pass began: take the feed whole.
                http::FetchOptions whole = env_.fetchOptions;
                // This fetch runs with the environment's options, without the etag and
                // lastModified that startDownloads added, so the server should send the body.
                fetched = http::fetch(e.link, whole);
            }
            // A 304 reply to that second fetch, or a failed one, counts as a failure.
            if (!fetched.ok || fetched.notModified)
                return failed(fetched.error.empty() ? "download failed" : fetched.error);
            // The document gets the fetch's effective URL when one was reported, else the LINK.
            loaded = xml::loadFromMemory(
                fetched.body, fetched.effectiveUrl.empty() ? e.link : fetched.effectiveUrl);
            // The validators are recorded under the LINK rather than the effective URL, because
            // readEntries matches them against LINK on the next pass.
            received = StoredValidators{e.link, fetched.etag, fetched.lastModified};
        } else {
            loaded = LoadFeedDocument(e.link);  // a local file
        }
        if (!loaded.ok()) return failed(loaded.error);

        StoreResult stored =
            StoreFeedCopy(loaded.document, env_.catalogue.appDir(), e.filename, env_.prompter);
        // The document is unloaded right after storing, before the outcome is decided.
        loaded.document.unload();
        if (!stored.ok) {
            // The copy on disk may be anything now; never let it be kept by a later 304.
            removeValidators(e.validatorsFile);
            return failed(stored.error);
        }
        // Local files have no received validators, so they never get a validators file.
        // writeValidators also does nothing when validatorsFile is empty.
        if (received) writeValidators(e.validatorsFile, *received);
        stampUpdateTime(cursor);
        return {Outcome::Refreshed, {}};
    }

    // An empty header in the 304 keeps the old value. The file is rewritten only when some value
    // actually changed.
    void keepValidators(const FeedEntry& e, const http::FetchResult& fetched) {
        StoredValidators kept = *e.previous;
        if (!fetched.etag.empty()) kept.etag = fetched.etag;
        if (!fetched.lastModified.empty()) kept.lastModified = fetched.lastModified;
        if (kept != *e.previous) writeValidators(e.validatorsFile, kept);
    }

    // If set or post throws, the edit is cancelled and the exception rethrown, so refreshRecord
    // reports the unit as failed.
    void stampUpdateTime(dbf::Cursor& cursor) {
        cursor.edit();
        try {
            cursor.set("UPDATETIME", platform::dateTimeText(env_.clock()));
            cursor.post();
        } catch (...) {
            cursor.cancel();
            throw;
        }
        // The update label is sent only when the target is a single title, never on a refresh of
        // all feeds.
        if (target_ != kRefreshAll && env_.onUpdateLabel)
            env_.onUpdateLabel("Update: " + platform::dateTimeText(env_.clock()));
    }

    const std::string target_;
    RefreshEnvironment& env_;
    RefreshSummary& summary_;
    std::optional<RefreshDownloads> downloads_;
};

}  // namespace

http::FetchOptions RefreshEnvironment::defaultRefreshFetchOptions() {
    http::FetchOptions options;
    // Bodies are capped at the size the XML loader accepts.
    options.maxBodyBytes = xml::kMaxDocumentBytes;
    // A server trickling a byte now and then must not hold the whole pass for ever.
    options.totalTimeout = std::chrono::seconds(120);
    return options;
}

std::string refreshCounterText(int index, int count) {
    return std::to_string(index + 1) + " from " + std::to_string(count) + "\nplease wait...";
}

std::string refreshTitleLine(const std::string& link) { return "Refreshing: " + link; }

std::string refreshPercentText(int index, int count) {
    // Integer percentage; for example, index 2 of 3 gives "66", and a count of 0 gives "0".
    return std::to_string(count > 0 ? index * 100 / count : 0);
}

RefreshSummary runRefreshJob(std::string target, RefreshEnvironment& environment) {
    // The in-process mutex is taken before the directory flock, so threads of this process queue
    // on the mutex.
    std::lock_guard inProcess(refreshJobMutex());
    FeedsDirectoryLock otherProcesses(environment.catalogue.appDir() / kFeedsFolder);
    xml::prepareThread();
    http::globalInit();

    RefreshSummary summary;
    environment.sink.send(UiCommand::byArgument("start_refresh"));
    // Pass catches failures of single records itself; what reaches here comes from reading the
    // table. The summary then keeps whatever was tallied before it.
    try {
        Pass(std::move(target), environment, summary).run();
    } catch (const std::exception&) {
        // The feed table could not be read: the pass ends here, the window is still told.
    }
    environment.sink.send(UiCommand::make("close"));
    return summary;
}

}  // namespace rindle::feeds

/*
 * Runs the add-feed job in a fixed order: load the document, resolve the directory, read the
 * channel, refuse a subscribed address, store the copy, then append the record. runAddFeedJob
 * wraps this under addFeedJobMutex, calls onSettled for Ok and Exists, and turns any exception
 * into a NotLoaded result.
 */
#include "feeds/add_feed_job.h"

#include <exception>
#include <mutex>

#include "feeds/feed_reader.h"
#include "feeds/job_locks.h"
#include "feeds/stored_copy.h"
#include "platform/xml/parser_setup.h"

namespace rindle::feeds {

namespace {

using store::dir_col::COUNT;
using store::feed_col::LINK;

// The address is already subscribed when some record's LINK equals it exactly (same
// characters, same case, no normalisation).
bool isSubscribed(dbf::Table& feeds, const std::string& address) {
    // A linear scan over every record; the first exact match stops it.
    dbf::Cursor cursor(feeds);
    for (bool more = cursor.first(); more; more = cursor.next())
        if (cursor.text(LINK) == address) return true;
    return false;
}

void appendRecord(dbf::Table& feeds, const AddFeedRequest& request, long long id,
                  const std::string& title, const ChannelInfo& info, const std::string& when,
                  long long directoryByTitle) {
    dbf::Cursor cursor(feeds);
    cursor.append();
    cursor.set("ID", static_cast<double>(id));
    cursor.set("TITLE", title);
    cursor.set("DESC", info.description);
    cursor.set("LBDATE", when);
    cursor.set("FILENAME", StoredCopyFileName(id));
    cursor.set("LANGUAGE", info.language);
    cursor.set("UPDATETIME", when);
    cursor.set("CHECKED", true);
    // By title the looked-up number is written; by ID the request's text goes in unchanged.
    if (request.directoryBy == AddFeedRequest::DirectoryBy::Title)
        cursor.set("ID_DIR", static_cast<double>(directoryByTitle));
    else
        cursor.set("ID_DIR", std::string_view(request.directoryId));
    cursor.set("LINK", request.address);
    // The record appears in the table only after post.
    cursor.post();
}

AddFeedResult run(const AddFeedRequest& request, AddFeedEnvironment& env) {
    AddFeedResult result;
    platform::xml::LoadResult loaded = LoadFeedDocument(request.address);
    if (!loaded.ok()) {
        result.reason = loaded.error;
        return result;
    }
    // Read once so LBDATE and UPDATETIME get the same text.
    const std::string when = platform::dateTimeText(env.clock());
    long long directoryByTitle = 0;
    if (request.directoryBy == AddFeedRequest::DirectoryBy::Title)
        directoryByTitle = directoryIdByTitle(env.catalogue.directories(), request.directoryTitle);
    const ChannelInfo info = ReadChannelInfo(loaded.document);

    dbf::Table& feeds = env.catalogue.feeds();
    // Refused only after the download: an address that fails to load reads "Not loaded".
    if (isSubscribed(feeds, request.address)) {
        result.outcome = AddFeedOutcome::Exists;
        return result;
    }
    // With useTitle the feed's own title is used, which is empty when the feed has none.
    const std::string title = request.useTitle ? info.title : request.name;
    // The held job lock keeps a second add job from taking the same ID before this record is
    // posted.
    const long long id = store::nextId(feeds);
    StoreResult stored = StoreFeedCopy(loaded.document, env.catalogue.appDir(),
                                       StoredCopyFileName(id), env.prompter);
    // No record is appended when the copy could not be written, so every new record has its stored
    // file.
    if (!stored.ok) {
        result.reason = stored.error;
        return result;
    }
    appendRecord(feeds, request, id, title, info, when, directoryByTitle);
    result.outcome = AddFeedOutcome::Ok;
    result.id = id;
    return result;
}

}  // namespace

// NotLoaded, and any value outside the three, reads "Not loaded".
std::string_view outcomeText(AddFeedOutcome outcome) {
    switch (outcome) {
        case AddFeedOutcome::Ok:
            return "Ok";
        case AddFeedOutcome::Exists:
            return "exists";
        case AddFeedOutcome::NotLoaded:
            break;
    }
    return "Not loaded";
}

long long directoryIdByTitle(dbf::Table& directories, std::string_view title) {
    long long id = kNoDirectoryId;
    dbf::Cursor cursor(directories);
    // No early exit, so the last match wins: top-level "News" records with IDs 3 and 7 give 7;
    // none gives 1000.
    for (bool more = cursor.first(); more; more = cursor.next()) {
        if (cursor.text(COUNT) == "1" && cursor.text(store::dir_col::TITLE) == title)
            id = static_cast<long long>(cursor.number(store::dir_col::ID));
    }
    return id;
}

AddFeedResult runAddFeedJob(AddFeedRequest request, AddFeedEnvironment& environment) {
    // Held across onSettled as well, so the window reloads before another add job can change the
    // tables.
    std::lock_guard lock(addFeedJobMutex());
    platform::xml::prepareThread();
    AddFeedResult result;
    try {
        result = run(request, environment);
        // A storage failure also leaves the outcome NotLoaded, so onSettled is skipped then too.
        if (result.outcome != AddFeedOutcome::NotLoaded && environment.onSettled)
            environment.onSettled(result);
    } catch (const std::exception& e) {
        // A table error, or a failure while the window settled: the job's failure path.
        result = AddFeedResult{AddFeedOutcome::NotLoaded, e.what(), 0};
    } catch (...) {
        result = AddFeedResult{AddFeedOutcome::NotLoaded, "unexpected failure", 0};
    }
    return result;
}

}  // namespace rindle::feeds

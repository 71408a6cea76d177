#pragma once
// The add-feed job: downloads a feed, refuses an address the catalogue already holds, writes
// the stored copy and appends the feed record. Runs on a worker thread (or in rindlectl); it
// gets a copy of its request and hands back an outcome.
#include <functional>
#include <string>
#include <string_view>

#include "platform/date_time_text.h"
#include "platform/prompter.h"
#include "store/catalogue.h"

namespace rindle::feeds {

struct AddFeedRequest {
    enum class DirectoryBy {
        Title,  // look `directoryTitle` up among the top-level directories (1000 when none)
        Id,     // write `directoryId` into ID_DIR unchanged
    };
    std::string name;       // the new TITLE unless useTitle
    bool useTitle = false;  // take the feed's own title instead of `name`
    std::string address;    // loaded, compared and stored unchanged
    DirectoryBy directoryBy = DirectoryBy::Title;
    std::string directoryTitle;
    std::string directoryId;  // decimal text
};

enum class AddFeedOutcome { Ok, Exists, NotLoaded };

// "Ok", "exists", "Not loaded": the result texts the add-feed dialog shows.
std::string_view outcomeText(AddFeedOutcome outcome);

struct AddFeedResult {
    AddFeedOutcome outcome = AddFeedOutcome::NotLoaded;
    std::string reason;  // why, when NotLoaded
    long long id = 0;    // the new feed's ID, when Ok
};

// The directory ID used when no top-level directory has the requested title.
inline constexpr int kNoDirectoryId = 1000;

struct AddFeedEnvironment {
    store::Catalogue& catalogue;  // its feed and directory tables open
    platform::Prompter& prompter;
    platform::Clock clock = platform::systemClock();
    // Called on the job's thread once the tables are settled ("Ok" and "exists"), while the
    // job still holds its lock: the window saves the expansion state and reloads the tree here.
    std::function<void(const AddFeedResult&)> onSettled;
};

// Runs the whole job under addFeedJobMutex(). Nothing is written to the tables unless the
// outcome is Ok; failures are outcomes, never exceptions.
AddFeedResult runAddFeedJob(AddFeedRequest request, AddFeedEnvironment& environment);

// The ID of the directory for a request by title: the last top-level record with exactly
// that title, or kNoDirectoryId.
long long directoryIdByTitle(dbf::Table& directories, std::string_view title);

}  // namespace rindle::feeds

#pragma once
// Process-wide locks of the feed jobs. The window keeps at most one job of each kind in its
// slot, but a job the user detached (stop button) keeps running in the background; these
// locks keep such a job from overlapping a newer one.
#include <mutex>

namespace rindle::feeds {

// Held by an add-feed job for its whole run (the job takes it itself): two add jobs never
// share the tables and the document service at once, nor pick the same new ID.
std::mutex& addFeedJobMutex();

// Held while a stored copy is rewritten: every rewrite goes through the one temporary file
// Feeds/temp.bak, whichever job runs it.
std::mutex& storedCopyRewriteMutex();

}  // namespace rindle::feeds

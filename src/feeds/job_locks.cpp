/*
 * Function-local statics: each mutex is created once, on first use, for the whole process.
 */
#include "feeds/job_locks.h"

namespace rindle::feeds {

std::mutex& addFeedJobMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& storedCopyRewriteMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace rindle::feeds
